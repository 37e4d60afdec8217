/*
 * Both kinds of alarm go into one list in order of arrival, and the notice flags are plain fields
 * that a test sets and the application reads and resets.
 */
#pragma once
// Local notifications: records each registration, as iOS would receive it.
#include <string>
#include <vector>

#include "platform/device/local_notifications.h"

namespace lark::testing {

// One record serves both calls, and weekly tells which made it; the fields of the other kind stay
// 0. The records are built by position, so a change in the order of fields must be followed in
// AddAlarm and AddAlarm2.
struct FakeNotification {
    std::string key;
    // addAlarm: the weekly time; addAlarm2: seconds and offset.
    int hour = 0, minute = 0, second = 0, dayOfWeek = 0, snoozeTime = 0;
    int seconds = 0, offset = 0;
    bool weekly = false;
    std::string title, body, fileName, extension;
};

class FakeLocalNotifications : public device::LocalNotifications {
public:
    void UserRequest() override { ++userRequests; }
    void AddAlarm(std::string_view key, int hour, int minute, int second, int dayOfWeek, int snoozeTime,
                  std::string_view title, std::string_view body, std::string_view fileName,
                  std::string_view extension) override {
        // The two zeros before true are seconds and offset. A key used twice gives two records, as
        // nothing is replaced.
        notifications.push_back({std::string(key), hour, minute, second, dayOfWeek, snoozeTime, 0, 0, true,
                                 std::string(title), std::string(body), std::string(fileName),
                                 std::string(extension)});
    }
    void AddAlarm2(std::string_view key, int seconds, int offset, std::string_view title,
                   std::string_view body, std::string_view fileName, std::string_view extension) override {
        notifications.push_back({std::string(key), 0, 0, 0, 0, 0, seconds, offset, false, std::string(title),
                                 std::string(body), std::string(fileName), std::string(extension)});
    }
    // Clears the records only; userRequests and the notice flags keep their values.
    void DeleteAll() override { notifications.clear(); }
    // Reading does not clear the flag, so it stays true until the reset call.
    bool GetWakeUpFromNotice() override { return wakeUpFromNotice; }
    void ResetWakeUpFromNotice() override { wakeUpFromNotice = false; }
    bool GetForegroundNotice() override { return foregroundNotice; }
    void ResetForegroundNotice() override { foregroundNotice = false; }

    std::vector<FakeNotification> notifications;
    int userRequests = 0;
    bool wakeUpFromNotice = false;
    bool foregroundNotice = false;
};

}  // namespace lark::testing
