#pragma once
// The main activity's calls that the alarms use: the system version test, the permission to draw
// over other applications and keeping the screen on.
#include <string_view>

namespace lark::device {

inline constexpr std::string_view kOverlayPermissionObject = "OverlaysPermissionDialog";
inline constexpr std::string_view kOverlayPermissionMethod = "OnOverlayPermissionResult";

class Activity {
public:
    virtual ~Activity() = default;
    // Whether the device runs Android 10, where the overlay permission matters.
    virtual bool IsAndroidOsQ() = 0;
    virtual bool CanDrawOverlays() = 0;
    // Opens the system's permission screen. The answer comes later as a message to the target,
    // written "Object#Method", with the argument "true" when granted and any other text otherwise.
    virtual void RequestOverlayPermission(std::string_view callbackTarget) = 0;
    // "Add" and "Clear": keep the screen on, and stop keeping it on. A flag, not a count.
    virtual void AddKeepScreenOn() = 0;
    virtual void ClearKeepScreenOn() = 0;
};

}  // namespace lark::device
