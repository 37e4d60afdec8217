#pragma once
// Local notifications, the alarm path of iOS. Where a system has none, every call does nothing and
// both flags read false.
#include <string_view>

namespace lark::device {

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    // Asks the user to allow notifications.
    virtual void UserRequest() = 0;
    // A weekly notification at that local time. dayOfWeek is a mask: Sunday 1, Monday 2, Tuesday 4,
    // Wednesday 8, Thursday 16, Friday 32, Saturday 64.
    virtual void AddAlarm(std::string_view key, int hour, int minute, int second, int dayOfWeek,
                          int snoozeTime, std::string_view title, std::string_view body,
                          std::string_view fileName, std::string_view extension) = 0;
    // A notification seconds + offset from now.
    virtual void AddAlarm2(std::string_view key, int seconds, int offset, std::string_view title,
                           std::string_view body, std::string_view fileName, std::string_view extension) = 0;
    virtual void DeleteAll() = 0;
    // Whether Lark was opened from a notification, and whether one came while Lark was in front.
    virtual bool GetWakeUpFromNotice() = 0;
    virtual void ResetWakeUpFromNotice() = 0;
    virtual bool GetForegroundNotice() = 0;
    virtual void ResetForegroundNotice() = 0;
};

}  // namespace lark::device
