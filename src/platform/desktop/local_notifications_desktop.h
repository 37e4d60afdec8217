#pragma once
// The desktop rings through the alarm scheduler, as Android does; local notifications are the iOS
// path and do nothing here.
#include "platform/device/local_notifications.h"

namespace lark::desktop {

class DesktopLocalNotifications : public device::LocalNotifications {
public:
    void UserRequest() override {}
    void AddAlarm(std::string_view, int, int, int, int, int, std::string_view, std::string_view,
                  std::string_view, std::string_view) override {}
    void AddAlarm2(std::string_view, int, int, std::string_view, std::string_view, std::string_view,
                   std::string_view) override {}
    void DeleteAll() override {}
    bool GetWakeUpFromNotice() override { return false; }
    void ResetWakeUpFromNotice() override {}
    bool GetForegroundNotice() override { return false; }
    void ResetForegroundNotice() override {}
};

}  // namespace lark::desktop
