// The window that the program shows before the rest of it is made: closed in that time, the run
// ends at once rather than going on with no window to show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "platform/desktop/host.h"
#include "platform/scene/runtime.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

TEST(EarlyWindow, ClosedBeforeTheRunStartsEndsTheRun) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lark-early-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int argc = 1;
    char name[] = "test_early_window";
    char* argv[] = {name, nullptr};
    {
        constexpr Vec2 kSize{270, 480};
        desktop::Host host(argc, argv, {folder.string(), (folder / "cache").string(), "0", true});
        host.ShowWindow(kSize, ui::theme::kNight);
        ASSERT_EQ(QGuiApplication::topLevelWindows().size(), 1);
        QGuiApplication::topLevelWindows().front()->close();
        auto runtime = app::MakeRuntime(host.Device(), 1);
        runtime->RegisterScene("Empty", [](Scene&) { ui::Screen("Canvas").Build(nullptr); });
        runtime->Start("Empty");
        EXPECT_EQ(host.Run(*runtime, kSize), 0);
        EXPECT_TRUE(runtime->HasQuit());
        constexpr std::uint64_t kFramesToQuit = 2;
        EXPECT_LE(runtime->Time().frame, kFramesToQuit) << "the run went on without its window";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lark
