// The screen capture of the desktop host: the whole 1080 x 1920 screen as a PNG file, whatever the
// window's size, and a plain failure where no file can be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/desktop/host.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

// Each field starts as the opposite of what the test expects, so a capture that is never tried
// fails the test instead of passing by default.
struct Captures {
    bool beforeRun = true;
    bool intoFile = false;
    bool intoMissingFolder = true;
};

// Captures once the interface has been laid out and drawn, then ends the run.
class Capturer : public Component {
public:
    // Points at the test's own Captures. It has to be set before frame 3, when OnUpdate writes
    // through it.
    Captures* results = nullptr;
    std::filesystem::path folder;

protected:
    void OnUpdate() override {
        constexpr std::uint64_t kDrawnFrame = 3;
        if (OwnerRuntime().Time().frame < kDrawnFrame) {
            return;
        }
        ui::EventSystem& events = ui::EventSystem::Of(OwnerRuntime());
        results->intoFile = events.CaptureScreen((folder / "shot.png").string());
        results->intoMissingFolder = events.CaptureScreen((folder / "missing" / "shot.png").string());
        // Quit comes after both captures because it is what lets Host::Run return to the test,
        // which then reads the results.
        OwnerRuntime().Quit();
    }
};

TEST(ScreenCapture, WritesTheWholeScreenAndRefusesWhereItCannot) {
    char pattern[] = "/tmp/lark-capture-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern is a writable array and holds the
    // real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    int argc = 1;
    char name[] = "test_capture";
    char* argv[] = {name, nullptr};
    desktop::Host host(argc, argv, {folder.string(), (folder / "cache").string(), "0", true});
    auto runtime = app::MakeRuntime(host.Device(), 1);
    Captures results;
    // The lambda refers to results and folder, so both are declared before the scene is started.
    runtime->RegisterScene("Probe", [&](Scene& scene) {
        ui::Node canvas = ui::Screen("Canvas");
        canvas.Add(ui::Panel("Panel").At(ui::Anchor::Centre));
        canvas.Build(nullptr);
        auto& capturer = scene.CreateObject("Capturer").AddComponent<Capturer>();
        capturer.results = &results;
        capturer.folder = folder;
    });
    runtime->Start("Probe");
    // Without a window there is no screen to write.
    results.beforeRun = ui::EventSystem::Of(*runtime).CaptureScreen((folder / "early.png").string());

    // A quarter of the screen in each direction: 270 x 4 = 1080 and 480 x 4 = 1920. A capture of
    // the window's own pixels would therefore fail the size checks below.
    constexpr float kWindowWidth = 270;
    constexpr float kWindowHeight = 480;
    EXPECT_EQ(host.Run(*runtime, Vec2{kWindowWidth, kWindowHeight}), 0);

    EXPECT_FALSE(results.beforeRun);
    EXPECT_FALSE(std::filesystem::exists(folder / "early.png"));
    EXPECT_FALSE(results.intoMissingFolder);
    // An assertion that stops the test, since without the file there is nothing to decode.
    ASSERT_TRUE(results.intoFile);
    std::ifstream file(folder / "shot.png", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::byte> png(bytes.size());
    // The stream yields char while Decode is given std::byte, so the bytes are converted one by
    // one.
    std::transform(bytes.begin(), bytes.end(), png.begin(), [](char c) { return std::byte(c); });
    const device::PictureInfo info = host.Pictures().Decode(png);
    EXPECT_EQ(info.width, 1080);
    EXPECT_EQ(info.height, 1920);
    // The decoded picture is held under its id until released, which has to happen while the host
    // still exists.
    host.Pictures().Release(info.id);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lark
