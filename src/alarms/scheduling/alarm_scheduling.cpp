/*
 * Works out how many seconds each active alarm has to wait and hands that wait to the system
 * scheduler, but only when nothing sooner is already pending there. ScheduleAllAlarms clears the
 * numbered slots and then sends each stored alarm through SetWhenAlarmWillRing, which compares its
 * waits with the scheduler's current answer. GetRepeatAlarmLength stands apart from that path and
 * counts in days.
 */
#include <fmt/format.h>

#include "alarms/editor/alarm_settings.h"
#include "alarms/scheduling/alarm_info.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "alarms/scheduling/ring_time.h"
#include "alarms/store/alarm_store.h"
#include "foundation/debug/debug.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"

namespace lark::alarms {

namespace {

using foundation::Debug;

// The file is a diagnosis for the home screen; failing to write it must not cost the ring.
void WriteInfo(int alarmID, int seconds) {
    try {
        Alarm_Info::WriteAlarmInfo(alarmID, seconds);
    } catch (const std::exception& error) {
        Debug::LogError(
            fmt::format("Alarm_Settings.SetWhenAlarmWillRing - the timing file was not written | ID : "
                        "{} | reason : {}",
                        alarmID, error.what()));
    }
}

}  // namespace

void Alarm_Settings::ScheduleAllAlarms() {
    // Clears by slot number, not by the stored list, so a ring whose alarm is no longer stored
    // goes too. The try sits inside the loop: one failed cancel is logged and the other slots are
    // still cleared.
    for (int id = 0; id < static_cast<int>(foundation::SaveData::Alarm::MAX_ALARM_NUMBER); ++id) {
        try {
            HostToMyAlarmManager::CancelAlarm(id);
        } catch (const std::exception& error) {
            Debug::LogError(fmt::format("Alarm_Settings.ScheduleAllAlarms - {} | ID : {}", error.what(), id));
        }
    }
    // A copy: nothing below changes the list, but a caller's reference must not dangle either way.
    const std::vector<AlarmInstance> alarms = foundation::SaveData::Alarm::LoadAll();
    for (const AlarmInstance& alarm : alarms) {
        try {
            SetWhenAlarmWillRing(alarm);
        } catch (const std::exception& error) {
            Debug::LogError(
                fmt::format("Alarm_Settings.ScheduleAllAlarms - {} | ID : {}", error.what(), alarm.ID));
        }
    }
}

void Alarm_Settings::SetWhenAlarmWillRing(const AlarmInstance& alarm) {
    // Comes before the isActive check, so switching an alarm off and passing it here is enough to
    // remove its ring.
    HostToMyAlarmManager::CancelAlarm(alarm.ID);
    if (!alarm.isActive) {
        return;
    }
    const auto& device = Runtime::Current().Device();
    const Instant now = device.clock->Now();
    const device::TimeZone& zone = *device.timeZone;
    // Read after this alarm's own cancel, so its old ring does not compete with the new one. A
    // failed query gives kNoAlarm, which is INT_MAX, and no regular wait can exceed that.
    int next = HostToMyAlarmManager::GetNextAlarm();

    if (auto snooze = RingTime::SnoozeRing(alarm, zone, now)) {
        const int wait = RingTime::WaitSeconds(*snooze, now);
        WriteInfo(alarm.ID, wait);
        if (wait < next) {
            HostToMyAlarmManager::SetAlarm(alarm.ID, wait);
            // Asked again so that the regular ring has to beat the snooze as well: once the
            // scheduler answers 300 for the snooze, a regular wait of 36000 is not set over it.
            next = HostToMyAlarmManager::GetNextAlarm();
        }
    }
    const int wait = RingTime::WaitSeconds(RingTime::NextRegularRing(alarm, zone, now), now);
    WriteInfo(alarm.ID, wait);
    // On equal waits the regular ring is set, while a snooze has to be strictly sooner.
    if (wait <= next) {
        HostToMyAlarmManager::SetAlarm(alarm.ID, wait);
    }
}

// index and length carry the best day found so far from call to call, so length has to start above
// 7 for a first candidate to be taken in every case. With now 5 and next 1 the candidate is 1 - 5
// + 7 = 3, which replaces a length of 4 but not an equal 3.
void Alarm_Settings::GetRepeatAlarmLength(int& index, int& length, int next, int now, int i,
                                          const AlarmInstance& alarmInstance) {
    bool passedToday = false;
    if (next == now) {
        const auto& device = Runtime::Current().Device();
        const Instant instant = device.clock->Now();
        DateTime today = device.timeZone->ToLocal(instant).Date();
        today.hour = alarmInstance.hour;
        today.minute = alarmInstance.minute;
        // Strictly later: at the exact instant of the alarm the day still counts 0, and after it
        // 7.
        passedToday = instant > RingTime::FirstInstantOf(*device.timeZone, today);
    }
    const int candidate = RingTime::DaysAhead(next, now, passedToday);
    if (candidate < length) {
        length = candidate;
        index = i;
    }
}

}  // namespace lark::alarms
