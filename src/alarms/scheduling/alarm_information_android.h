#pragma once
// The development path: records the scheduler side keeps about each alarm and about the last
// system start. Every failure is swallowed; a reader answers "" and leaves `at` as it was.
#include <string>
#include <string_view>

#include "platform/core/date_time.h"
#include "platform/core/json.h"
#include "platform/scene/component.h"

namespace lark::alarms {

namespace AlarmInformation_Android {

struct AlarmDataJSON {
    int alarmID = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
LARK_JSON_RECORD(AlarmDataJSON, alarmID, year, month, day, hour, minute, second)

void Save(int alarmID, std::string_view value);
std::string Load(int alarmID, DateTime& at);
void Delete(int alarmID);
std::string LoadLastBootCompleted(DateTime& at);

}  // namespace AlarmInformation_Android

// Buttons for developers; nothing in the application calls them.
class Alarm_DebugClass_Android final : public Component {
public:
    void LoadAlarm(int alarmID);
    void GetLastBootDate();
    void GetNextAlarm();
};

}  // namespace lark::alarms
