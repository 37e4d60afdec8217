#pragma once
// The wait last computed for each alarm, kept in a small file per alarm on Android 10 only, where
// the home screen uses them to find one-shot alarms that could not ring without the overlay
// permission. On other systems every operation does nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/core/json.h"

namespace lark::alarms {

struct Alarm_Info {
    int AlarmID = 0;
    // Whole seconds from AlarmSettedDate to the computed ring.
    int RemainingTimeSinceAlarmSetted = 0;
    // Local date and time of writing, "2026-12-29 07:30:00".
    std::string AlarmSettedDate;

    static std::string AlarmInfoPath();
    static std::string GetAlarmInfoFileName(int alarmID);

    // Throws std::runtime_error when the file cannot be written.
    static void WriteAlarmInfo(int alarmID, int remainingTimeSinceAlarmSetted);
    // Nothing on other systems or when the folder does not exist; files that cannot be read are
    // skipped.
    static std::optional<std::vector<Alarm_Info>> ReadAllAlarmInfo();
    static void Delete(int alarmID);
    static void DeleteAll();

    // The writing date, read back; nothing when it is no date.
    std::optional<DateTime> SettedDate() const;
};

LARK_JSON_RECORD(Alarm_Info, AlarmID, RemainingTimeSinceAlarmSetted, AlarmSettedDate)

}  // namespace lark::alarms
