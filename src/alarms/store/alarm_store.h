#pragma once
// The alarms of the current character: at most five, ids 0 to 4, each stored as JSON under the
// character's id + "AlarmInstance" + id. One shared list in memory, sorted by time of day, is what
// every screen reads and changes; after a change the caller schedules all alarms again
// (Alarm_Settings::ScheduleAllAlarms).
//
// Main thread only, except LoadAlarmBundleForCurrentCharacer, which any thread may call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alarms/store/alarm_instance.h"

namespace lark::foundation::SaveData::Alarm {

using alarms::AlarmInstance;

inline constexpr unsigned MAX_ALARM_NUMBER = 5;
inline constexpr const char* KEY_ALARM_INSTANCE = "AlarmInstance";

// The bare key of an alarm, "AlarmInstance3"; the stored key carries the character id before it.
std::string KeyOf(int alarmID);

// The shared list, filled from the store on first use. Stored records that cannot be read, or whose
// id or time is out of range, are logged and left out; the other alarms work.
std::vector<AlarmInstance>& LoadAll();
// The list as it is, or nothing when it has not been loaded (or was dropped).
const std::optional<std::vector<AlarmInstance>>& alarmInstances();
// The stored record, or nothing when there is none or it cannot be used.
std::optional<AlarmInstance> Load(int alarmID);
std::optional<AlarmInstance> Load(const AlarmInstance& alarm);

int GetAlarmNumber();
// The lowest id no alarm holds, or -1 when all five are taken.
int GetFreeSlotID();
// Whether another alarm than excludeAlarmID rings at that hour and minute.
bool CheckHourMinuteEquality(int hour, int minute, int excludeAlarmID);

// Stores the record and puts it in the list in place of any with its id.
bool Save(const AlarmInstance& alarm);
bool Save(const AlarmInstance* alarm);
// Removes the record from the store and the list; false when it was not stored.
bool Delete(const AlarmInstance& alarm);
// Drops the list; the next LoadAll reads the store again.
void Clear();

// Schedules every alarm again, unloads the named bundles and calls onBundleLoaded.
void ResetAlarm(const std::vector<std::string>& bundleNames, std::function<void()> onBundleLoaded);

// After a character switch: releases the bundles of the previous character's alarms, reloads the
// list for the current character, passes each bundle its alarms name through the bundle loader once
// (so that it is cached), schedules the alarms and runs onBundleLoaded on the main thread. Returns
// at once. A bundle that does not arrive within kBundleWaitSeconds counts as loaded, and a failing
// step is logged and still ends in scheduling and onBundleLoaded, so the switch always finishes.
inline constexpr double kBundleWaitSeconds = 10;
void LoadAlarmBundleForCurrentCharacer(std::function<void()> onBundleLoaded);
// The voice and script bundle names of the alarms in the list, each once, in slot order.
std::vector<std::string> AlarmBundleNames();
// Unloads the bundles named by the alarms of the list.
void UnLoadAlarmBundle();

}  // namespace lark::foundation::SaveData::Alarm
