// The home screen's frame, as the window runs it when left alone: the real home screen with the
// shipped character, its clock and its controls, one frame of the idle rate at a time. A frame is
// the engine's step (the character's pose, the clock, layout), the draw list, and painting what
// changed into a 540 x 960 buffer, as the window does. At most 3 ms of CPU.
//
// The fake device keeps time and the network still; Qt measures the text and paints the pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "bench_host.h"
#include "content/content_settings.h"
#include "content/dialogs/download_dialogs.h"
#include "platform/desktop/host.h"
#include "platform/desktop/offscreen.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "settings/news/news_dialog.h"
#include "stage/home/home_gallery.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/puppet_model.h"
#include "support/fake_device.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The rate of a window left alone, and long enough for the screen's entrance to finish.
constexpr int kIdleFrameRate = 15;
constexpr int kSettleFrames = 6 * kIdleFrameRate;
constexpr int kDialogRounds = 3;
constexpr double kTargetMs = 3;

fs::path Packed() {
    return LARK_PACKED_DIR;
}

// The home screen of a returning user in a process of its own making: the fake device's clock,
// store and network, with the desktop's pictures and text.
class HomeScreen {
public:
    HomeScreen()
        : scratch_(fs::temp_directory_path() / ("lark-home-bench-" + std::to_string(getpid()))),
          host_(bench::TheHost()),
          surface_(kWidth, kHeight, host_.Pictures()) {
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "cache");
        fake_.system.dataFolder = scratch_.string();
        fake_.system.cacheFolder = (scratch_ / "cache").string();
        fake_.system.version = LARK_VERSION;
        device::Device device = fake_.Assemble();
        device.pictures = &host_.Pictures();
        device.text = host_.Device().text;
        device.regex = host_.Device().regex;
        const fs::path shipped = Packed() / "shipped";
        runtime_ = app::MakeRuntime(device, 1, shipped);
        content::Settings().shippedFolder = shipped;
        for (auto& [page, builder] : stage::home::GalleryPages(foundation::LanguageType::Japanese)) {
            if (page == "Home-Home") {
                runtime_->RegisterScene("HomeScene", std::move(builder));
            }
        }
        ui::EventSystem::Of(*runtime_).SetPresenter([this](const ui::DrawList& list) {
            // As the window: the changes against what the buffer holds, then the list kept.
            paintedPixels_ = surface_.PaintChanges(shown_, list);
            shown_ = list;
            ++presented_;
        });
        runtime_->Start("HomeScene");
        Settle();
        // What a returning user has answered before: the offer of content that this process has not
        // downloaded, and the unread news.
        for (int k = 0; k < kDialogRounds; ++k) {
            if (TapIn<content::DownloadAssetBundleDialog>("No") || TapIn<settings::NewsDialog>("OK")) {
                Settle();
            }
        }
    }
    ~HomeScreen() {
        ui::EventSystem::Of(*runtime_).SetPresenter({});
        runtime_.reset();
        std::error_code error;
        fs::remove_all(scratch_, error);
    }

    void Frame() {
        fake_.clock.Advance(std::chrono::microseconds(1'000'000 / kIdleFrameRate));
        runtime_->Frame();
    }
    void Settle() {
        for (int k = 0; k < kSettleFrames; ++k) {
            Frame();
        }
    }
    // Taps a button of the dialog of this kind when one is shown.
    template <class Dialog>
    bool TapIn(std::string_view button) {
        Dialog* dialog = runtime_->FindObjectOfType<Dialog>();
        SceneObject* target = dialog != nullptr ? dialog->Object().FindDescendant(button) : nullptr;
        if (target == nullptr || !target->ActiveInHierarchy()) {
            return false;
        }
        const Vec2 at = ui::ScreenCentre(ui::RectOf(*target));
        runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Down, 0, at});
        Frame();
        runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Up, 0, at});
        Frame();
        return true;
    }
    bool CharacterShown() const {
        const stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get();
        return presenter != nullptr && presenter->Model() != nullptr && presenter->Model()->Loaded();
    }
    int Presented() const { return presented_; }
    long long SvgRenders() const { return host_.Pictures().SvgRenders(); }
    long long EarlierRasterBytes() const { return host_.Pictures().EarlierRasterBytes(); }
    void Save(const std::string& path) const { surface_.SavePng(path); }
    // The share of the buffer's pixels that the last frame painted again.
    double PaintedShare() const { return static_cast<double>(paintedPixels_) / (kWidth * kHeight); }

private:
    fs::path scratch_;
    desktop::Host& host_;
    testing::FakeDevice fake_;
    desktop::OffscreenSurface surface_;
    std::unique_ptr<Runtime> runtime_;
    ui::DrawList shown_;
    int presented_ = 0;
    long paintedPixels_ = 0;
};

void HomeFrame(benchmark::State& state) {
    if (!fs::exists(Packed() / "shipped")) {
        state.SkipWithError("the packed content is not built");
        return;
    }
    HomeScreen home;
    if (!home.CharacterShown()) {
        state.SkipWithError("the home screen shows no character");
        return;
    }
    // The settled screen as the buffer holds it, to compare the looks before and after a change.
    if (const char* picture = std::getenv("LARK_HOME_FRAME_PNG")) {
        home.Save(picture);
    }
    const int before = home.Presented();
    const long long rendersBefore = home.SvgRenders();
    for (auto _ : state) {
        home.Frame();
    }
    // The SVG layers rasterised again a frame: a breathing, blinking character reuses its rasters.
    state.counters["svg_renders"] =
        static_cast<double>(home.SvgRenders() - rendersBefore) / static_cast<double>(state.iterations());
    // What the sizes kept for that cost in memory.
    state.counters["earlier_raster_kb"] = static_cast<double>(home.EarlierRasterBytes()) / 1024;
    // Every frame of a moving character must reach the buffer, or the figure measures too little.
    state.counters["presented"] = static_cast<double>(home.Presented() - before) / state.iterations();
    state.counters["painted_share"] = home.PaintedShare();
    state.counters["target_ms"] = kTargetMs;
}
BENCHMARK(HomeFrame)
    ->Name("HomeFrame/540x960/at_most_3ms")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lark
