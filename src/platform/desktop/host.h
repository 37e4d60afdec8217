#pragma once
// The desktop host: the Qt application, the device services of the window half, the window and
// the frame loop. The application's main makes one, assembles the Runtime on its device and runs.
//
//   desktop::Host host(argc, argv, facts);
//   RuntimeOptions options{.device = host.Device(), ...};
//   Runtime runtime(options);
//   return host.Run(runtime, windowSize);
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/desktop/qt_services.h"
#include "platform/device/device.h"
#include "platform/device/messages.h"

namespace lark {
class Runtime;
}

namespace lark::desktop {

class Host {
public:
    Host(int& argc, char** argv, SystemFacts facts);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The services this host provides; others are added by whoever provides them.
    device::Device& Device() { return device_; }
    QtPictures& Pictures() { return *pictures_; }

    // Shows the window now (at windowSize, or a size that fits the monitor), filled with `blank`
    // until the runtime's first frame is drawn, so that the user sees the program while the rest of
    // it is made. Run then uses this window.
    void ShowWindow(std::optional<Vec2> windowSize, Colour blank);
    // Opens the window unless it is shown already and runs frames at the runtime's target rate
    // until it quits or SIGTERM / SIGINT arrive. Returns the exit status.
    int Run(Runtime& runtime, std::optional<Vec2> windowSize);
    // The window's volume keys go to handler (one step up +1, down -1), which answers whether it
    // took the key; a key not taken is left to the system.
    void SetVolumeKeys(std::function<bool(int)> handler);
    // Restores and raises the window; callable from any thread (a second Lark asks for it).
    void Raise();
    // How often the window was painted during the last Run.
    int Paints() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<QtPictures> pictures_;
    device::Device device_;
};

}  // namespace lark::desktop
