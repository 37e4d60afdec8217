// The window that the program shows before the rest of it is made: closed in that time, the run
// ends at once rather than going on with no window to show. Its volume keys go where they are routed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/desktop/host.h"
#include "platform/scene/runtime.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

// The window is closed before the runtime even exists, so the host has to remember the close until
// Run is called and can act on it.
TEST(EarlyWindow, ClosedBeforeTheRunStartsEndsTheRun) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lark-early-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int argc = 1;
    char name[] = "test_early_window";
    char* argv[] = {name, nullptr};
    {
        constexpr Vec2 kSize{270, 480};
        // The host lives in an inner block so that it is destroyed before its data folder is
        // removed.
        desktop::Host host(argc, argv, {folder.string(), (folder / "cache").string(), "0", true});
        host.ShowWindow(kSize, ui::theme::kNight);
        // Stops the test when there is no window, since front() needs a list that is not empty.
        ASSERT_EQ(QGuiApplication::topLevelWindows().size(), 1);
        QGuiApplication::topLevelWindows().front()->close();
        auto runtime = app::MakeRuntime(host.Device(), 1);
        runtime->RegisterScene("Empty", [](Scene&) { ui::Screen("Canvas").Build(nullptr); });
        runtime->Start("Empty");
        // Closing the window is an ordinary end, so the status is 0 and not an error.
        EXPECT_EQ(host.Run(*runtime, kSize), 0);
        EXPECT_TRUE(runtime->HasQuit());
        constexpr std::uint64_t kFramesToQuit = 2;
        EXPECT_LE(runtime->Time().frame, kFramesToQuit) << "the run went on without its window";
    }
    std::filesystem::remove_all(folder);
}

TEST(EarlyWindow, VolumeKeysGoToTheirHandlerAndOnesItRefusesAreLeftToTheSystem) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lark-volume-keys-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int argc = 1;
    char name[] = "test_early_window";
    char* argv[] = {name, nullptr};
    {
        desktop::Host host(argc, argv, {folder.string(), (folder / "cache").string(), "0", true});
        host.ShowWindow(Vec2{270, 480}, ui::theme::kNight);
        ASSERT_EQ(QGuiApplication::topLevelWindows().size(), 1);
        QWindow* window = QGuiApplication::topLevelWindows().front();
        // sendEvent delivers the event before it returns, so the answer can be read at once. A
        // QKeyEvent starts out accepted; false therefore means that the window actively ignored
        // it.
        const auto press = [window](Qt::Key key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
            return event.isAccepted();
        };
        EXPECT_FALSE(press(Qt::Key_VolumeUp)) << "with nobody routing them the keys are the system's";
        std::vector<int> steps;
        // The handler holds this by reference, so changing it later changes its answer without
        // setting a new handler.
        bool routed = true;
        host.SetVolumeKeys([&](int step) {
            steps.push_back(step);
            return routed;
        });
        EXPECT_TRUE(press(Qt::Key_VolumeUp));
        EXPECT_TRUE(press(Qt::Key_VolumeDown));
        routed = false;
        EXPECT_FALSE(press(Qt::Key_VolumeDown));
        // Volume up is 1 and down is -1. The last press is here although it was refused, because
        // the handler is asked first; the press made before there was a handler is not.
        EXPECT_EQ(steps, (std::vector<int>{1, -1, -1}));
        // The handler refers to steps and routed, which are declared after the host and so
        // destroyed before it. Clearing it keeps the host from holding references to variables
        // that are gone.
        host.SetVolumeKeys({});
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lark
