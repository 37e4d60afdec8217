// Minimised, Lark draws nothing and runs a frame only now and then, yet waits keep time and a ring
// that arrives from another thread still reaches the application while the window stays minimised.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "app/application.h"
#include "platform/desktop/host.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

struct Seen {
    bool minimised = false;
    bool rangWhileMinimised = false;
    int framesMinimised = 0;
    double shortestMinimisedFrame = 1e9;
};

class Probe : public Component {
public:
    Seen* seen = nullptr;
    std::jthread ringer;

protected:
    void OnCreate() override {
        ReceiveMessage("OnAlarmReceive", [this](const std::string&) {
            seen->rangWhileMinimised = OwnerRuntime().Paused();
            OwnerRuntime().Quit();
        });
    }

    void OnUpdate() override {
        constexpr std::uint64_t kShownFrames = 3;
        constexpr int kMinimisedFramesBeforeRing = 2;
        Runtime& runtime = OwnerRuntime();
        if (runtime.Time().frame == kShownFrames) {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                window->showMinimized();
            }
            return;
        }
        if (!runtime.Paused()) {
            return;
        }
        if (seen->minimised) {
            ++seen->framesMinimised;
            seen->shortestMinimisedFrame =
                std::min(seen->shortestMinimisedFrame, runtime.Time().unscaledDelta);
        }
        seen->minimised = true;
        if (seen->framesMinimised == kMinimisedFramesBeforeRing && !ringer.joinable()) {
            // As the scheduler's ring arrives: posted from another thread.
            ringer = std::jthread([&runtime] { runtime.Post({"Probe", "OnAlarmReceive", "1"}); });
        }
    }
};

TEST(MinimisedWindow, RunsSeldomAndStillRings) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lark-minimised-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int argc = 1;
    char name[] = "test_minimised";
    char* argv[] = {name, nullptr};
    Seen seen;
    {
        desktop::Host host(argc, argv, {folder.string(), (folder / "cache").string(), "0", true});
        auto runtime = app::MakeRuntime(host.Device(), 1);
        runtime->RegisterScene("Probe", [&](Scene& scene) {
            ui::Screen("Canvas").Build(nullptr);
            scene.CreateObject("Probe").AddComponent<Probe>().seen = &seen;
        });
        runtime->Start("Probe");
        constexpr float kWindowWidth = 270;
        constexpr float kWindowHeight = 480;
        EXPECT_EQ(host.Run(*runtime, Vec2{kWindowWidth, kWindowHeight}), 0);
    }
    ASSERT_TRUE(seen.minimised) << "the platform did not minimise the window";
    EXPECT_TRUE(seen.rangWhileMinimised);
    // Frames come late on a loaded machine, never early: a minimised frame follows the one before
    // by most of a second, not by a frame of the moving screen, and scaled time (what a routine's
    // wait counts) moves on by all of it.
    constexpr double kMinimisedFrameAtLeast = 0.5;
    EXPECT_GE(seen.shortestMinimisedFrame, kMinimisedFrameAtLeast);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lark
