// Drives the real desktop window on a virtual X server with xdotool: a click reaches a button and
// typed Japanese text reaches the application, through the same path a user's input takes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/application.h"
#include "platform/desktop/host.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

// Collects what arrives: clicks on the button and committed text.
class Probe : public Component {
public:
    std::atomic<int> clicks{0};
    std::string typed;
    std::atomic<std::size_t> typedBytes{0};
    std::atomic<int> backPresses{0};

protected:
    void OnUpdate() override {
        if (OwnerRuntime().Input().BackPressed()) {
            ++backPresses;
        }
        auto& texts = OwnerRuntime().Input().Texts();
        while (!texts.empty()) {
            if (texts.front().kind == TextEvent::Kind::Commit) {
                typed += texts.front().text;
                typedBytes = typed.size();
            }
            texts.pop_front();
        }
    }
};

void BuildProbe(Scene& scene) {
    ui::Node canvas = ui::Screen("Canvas");
    canvas.Add(ui::PrimaryButton("Tap").Named("Button").At(ui::Anchor::Centre));
    SceneObject& root = canvas.Build(nullptr);
    auto& probe = scene.CreateObject("Probe").AddComponent<Probe>();
    root.Find("Button")->GetComponent<ui::Button>()->onClick.Subscribe([&probe] { ++probe.clicks; });
}

std::string Shell(const std::string& command) {
    std::array<char, 256> buffer{};
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    while (fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

TEST(Window, AClickAndTypedJapaneseTextArrive) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    int argc = 1;
    char name[] = "test_window";
    char* argv[] = {name, nullptr};
    char folder[] = "/tmp/lark-window-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string data = folder;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    desktop::Host host(argc, argv, {data, data + "/cache", "0", true});
    // As the program starts: the window is up before the runtime is made, and Run takes it over.
    host.ShowWindow(Vec2{kWidth, kHeight}, ui::theme::kNight);
    ASSERT_EQ(QGuiApplication::topLevelWindows().size(), 1);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().front()->isVisible());
    auto runtime = app::MakeRuntime(host.Device(), 1);
    runtime->RegisterScene("Probe", BuildProbe);
    runtime->Start("Probe");
    auto* probe = runtime->FindObjectOfType<Probe>();
    ASSERT_NE(probe, nullptr);

    // xdotool types a character missing from the keymap by lending it a spare key and handing the
    // key to the next character right after; a window on a busy machine that reads the key late sees
    // the next one. So each character is typed once the window has the one before. Under TSan the
    // window reads a lent key only after xdotool has handed it back, so there the text is one the
    // keymap holds; the kana's path is the same one, and the other builds type it.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LARK_WINDOW_TEST_UNDER_TSAN 1
#endif
#endif
#ifdef LARK_WINDOW_TEST_UNDER_TSAN
    const std::string japanese = "ohayou";
    constexpr std::size_t kCharacterBytes = 1;
#else
    const std::string japanese = "おはよう";
    constexpr std::size_t kCharacterBytes = 3;
#endif
    const std::string shot = data + "/screen.png";
    bool captured = false;
    std::thread user([&] {
        const std::string window = Shell("xdotool search --sync --onlyvisible --name '^Lark$' | head -n 1");
        const std::string id = window.substr(0, window.find('\n'));
        Shell("xdotool windowfocus --sync " + id + " 2>/dev/null");
        Shell("xdotool mousemove --window " + id + " " + std::to_string(kWidth / 2) + " " +
              std::to_string(kHeight / 2) + " click 1");
        // A key read only after xdotool has handed it back types nothing: that character is typed
        // again, a few times at most.
        constexpr int kTries = 4;
        constexpr int kLooksPerTry = 100;
        for (std::size_t typed = 0; typed < japanese.size(); typed += kCharacterBytes) {
            for (int attempt = 0; attempt < kTries && probe->typedBytes < typed + kCharacterBytes;
                 ++attempt) {
                Shell("xdotool type --window " + id + " '" + japanese.substr(typed, kCharacterBytes) + "'");
                for (int k = 0; k < kLooksPerTry && probe->typedBytes < typed + kCharacterBytes; ++k) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        }
        // Escape held past the keyboard's repeat delay.
        Shell("xdotool keydown --window " + id + " Escape sleep 1.5 keyup --window " + id + " Escape");
        // Let the last frames read the input (a loaded machine may take a while), then two seconds of
        // nothing happening, then end the run.
        for (int k = 0; k < 600 && (probe->clicks == 0 || probe->typedBytes < japanese.size()); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        runtime->PostToMain([&] {
            captured = ui::EventSystem::Of(*runtime).CaptureScreen(shot);
            runtime->Quit();
        });
    });
    std::size_t windows = 0;
    runtime->PostToMain([&] { windows = QGuiApplication::topLevelWindows().size(); });
    const int status = host.Run(*runtime, Vec2{kWidth, kHeight});
    user.join();
    EXPECT_EQ(windows, 1u) << "Run shows the window that was already up, not a second one";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(probe->typed, japanese);
    EXPECT_EQ(probe->backPresses, 1) << "a held Escape is one back press";
    EXPECT_TRUE(captured) << "the screen as shown is written to " << shot;
    // Frames ran all along, but only a change (the window's first show, the pressed button) paints.
    EXPECT_GT(runtime->Time().frame, 30u);
    std::printf("painted %d times in %llu frames\n", host.Paints(),
                static_cast<unsigned long long>(runtime->Time().frame));
    EXPECT_LE(host.Paints(), 8) << "painted " << host.Paints() << " times in " << runtime->Time().frame
                                << " frames";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace lark
