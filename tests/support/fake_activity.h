#pragma once
// The main activity as any phone: Android 10 or not, with or without the overlay permission.
#include <optional>
#include <string>

#include "platform/device/activity.h"
#include "platform/device/messages.h"

namespace lark::testing {

class FakeActivity : public device::Activity {
public:
    explicit FakeActivity(device::MessageSink& messages) : messages_(messages) {}

    bool IsAndroidOsQ() override { return androidQ; }
    bool CanDrawOverlays() override { return canDrawOverlays; }
    void RequestOverlayPermission(std::string_view callbackTarget) override;
    void AddKeepScreenOn() override { keepScreenOn = true; }
    void ClearKeepScreenOn() override { keepScreenOn = false; }

    // The user's answer on the permission screen: posts the result to the requested target.
    void AnswerOverlayPermission(bool granted);

    bool androidQ = false;
    bool canDrawOverlays = true;
    bool keepScreenOn = false;
    std::optional<std::string> pendingPermissionTarget;
    int permissionRequests = 0;

private:
    device::MessageSink& messages_;
};

}  // namespace lark::testing
