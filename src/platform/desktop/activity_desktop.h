#pragma once
// The main activity on a desktop: not Android 10, allowed to draw over other windows (a request
// is answered "true" at once), and keep-screen-on as an inhibition of the desktop's screen saver
// through org.freedesktop.ScreenSaver, where the desktop offers it.
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/device/activity.h"
#include "platform/device/messages.h"

namespace lark::desktop {

class DesktopActivity : public device::Activity {
public:
    explicit DesktopActivity(device::MessageSink& messages);
    ~DesktopActivity() override;

    bool IsAndroidOsQ() override { return false; }
    bool CanDrawOverlays() override { return true; }
    void RequestOverlayPermission(std::string_view callbackTarget) override;
    void AddKeepScreenOn() override;
    void ClearKeepScreenOn() override;

    bool KeepsScreenOn() const;

private:
    device::MessageSink& messages_;
    mutable std::mutex mutex_;
    bool keepScreenOn_ = false;
    std::optional<std::uint32_t> cookie_;
};

}  // namespace lark::desktop
