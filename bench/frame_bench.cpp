// The two figures of the frame loop:
//   MovingLayers: 25 moving picture layers over a background with 10 buttons and 3 paragraphs,
//     a whole frame (engine step, draw list, painting at 540 x 960): at most 3 ms of CPU.
//   IdleObjects: a frame of 1,000 objects whose components have nothing to do: under 0.1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench_host.h"
#include "platform/desktop/host.h"
#include "platform/desktop/offscreen.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace lark {
namespace {

// Fills the grid of five by five that Sway lays out; a 26th layer would start a sixth row, off the
// centre.
constexpr int kLayers = 25;
constexpr int kButtons = 10;
constexpr int kParagraphs = 3;
constexpr int kIdleObjects = 1000;

// Each layer gets a picture of its own, so no two share their source text. 37 has no common factor
// with 360, so the hues do not repeat within 360 layers: k = 10 gives 370 % 360 = 10.
std::string Layer(int k) {
    const int hue = (k * 37) % 360;
    return "<svg xmlns='http://www.w3.org/2000/svg' width='220' height='320'>"
           "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>"
           "<stop offset='0' stop-color='hsl(" +
           std::to_string(hue) +
           ",70%,70%)'/>"
           "<stop offset='1' stop-color='hsl(" +
           std::to_string(hue) +
           ",60%,40%)'/></linearGradient></defs>"
           "<ellipse cx='110' cy='160' rx='100' ry='150' fill='url(#g)'/>"
           "<path d='M40 100 Q110 10 180 100' stroke='white' stroke-width='12' fill='none'/></svg>";
}

const std::string kBackground =
    "<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='1920'>"
    "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>"
    "<stop offset='0' stop-color='#1A1A4B'/><stop offset='1' stop-color='#3D3C62'/></linearGradient></defs>"
    "<rect width='1080' height='1920' fill='url(#sky)'/><circle cx='820' cy='300' r='120' "
    "fill='#F7F3D6'/></svg>";

// A view, not a copy: it holds only while s lives unchanged. In Bytes(Layer(k)) the string is a
// temporary that lasts to the end of the full expression, so the result must not be kept in a
// variable.
std::span<const std::byte> Bytes(const std::string& s) {
    return std::as_bytes(std::span(s.data(), s.size()));
}

// Moves its layer along a small loop, as a character's parts sway.
class Sway : public Component {
public:
    // Sets both the layer's place in the grid and its phase. It is assigned straight after
    // AddComponent.
    int index = 0;

protected:
    void OnUpdate() override {
        // Each layer runs 0.3 s ahead of the one before, so they do not move in step.
        const double t = OwnerRuntime().Time().time + index * 0.3;
        auto& rect = ui::RectOf(Object());
        // Five layers a row, about the middle of the screen.
        const int column = index % 5 - 2;
        // For index 7, column is 7 % 5 - 2 = 0 and row is 7 / 5 - 2 = -1, so the layer circles
        // about (0, -200), up to 200 to each side and 150 up and down.
        const int row = index / 5 - 2;
        rect.anchoredPosition = {static_cast<float>(std::cos(t) * 200 + column * 150),
                                 static_cast<float>(std::sin(t * 1.3) * 150 + row * 200)};
        rect.rotation = static_cast<float>(std::sin(t) * 10);
    }
};

// Overrides nothing, so what is measured is the engine's own cost of carrying the object.
class Idle : public Component {};

// Owns the pictures that the nodes are built from. Each is held by pointer so that its address
// stays the same when the vector grows. It must outlive the runtime whose scene shows them.
struct Assets {
    std::vector<std::unique_ptr<Picture>> pictures;
};

void BuildStage(Scene& scene, Assets& assets) {
    device::Pictures& pictures = bench::TheHost().Pictures();
    assets.pictures.push_back(std::make_unique<Picture>("background", pictures, Bytes(kBackground)));
    ui::Node canvas = ui::Screen("Canvas");
    ui::Node background = ui::PictureNode("Background", *assets.pictures.back());
    background.At(ui::Anchor::Fill);
    canvas.Add(std::move(background));
    for (int k = 0; k < kLayers; ++k) {
        assets.pictures.push_back(std::make_unique<Picture>("layer", pictures, Bytes(Layer(k))));
        ui::Node layer = ui::PictureNode("Layer" + std::to_string(k), *assets.pictures.back());
        // k is captured by value, so the function gives the right index even when it runs after
        // the loop has moved on.
        layer.With([k](SceneObject& object) { object.AddComponent<Sway>().index = k; });
        canvas.Add(std::move(layer));
    }
    for (int k = 0; k < kButtons; ++k) {
        // Two buttons a row, left then right: k = 5 gives row 2 at x = 240, y = 440.
        const int row = k / 2;
        canvas.Add(ui::PrimaryButton("ボタン " + std::to_string(k))
                       .At(ui::Anchor::Bottom, {(k % 2 == 0 ? -240.0f : 240.0f), 100.0f + 170 * row}));
    }
    for (int k = 0; k < kParagraphs; ++k) {
        canvas.Add(ui::Label("おはよう！きょうは とても いい てんきだね。アラームは 七時に なっているよ。"
                             "Let's have a good day together.")
                       .At(ui::Anchor::Top, {0, -100.0f - 260 * k}));
    }
    canvas.Build(nullptr);
    (void)scene;
}

// With paint false the frame still builds its draw list and hands it to the presenter, and only
// the painting is left out. The difference between the two runs is the cost of painting.
void MovingLayers(benchmark::State& state, bool paint) {
    desktop::Host& host = bench::TheHost();
    // Declared before the runtime, so it is destroyed after it.
    Assets assets;
    RuntimeOptions options;
    options.device = host.Device();
    options.scenes = {{"Stage", [&assets](Scene& scene) { BuildStage(scene, assets); }}};
    Runtime runtime(std::move(options));
    ui::InstallUi(runtime);
    desktop::OffscreenSurface surface(540, 960, host.Pictures());
    bool presented = false;
    ui::EventSystem::Of(runtime).SetPresenter([&](const ui::DrawList& list) {
        if (paint) {
            surface.Paint(list);
        }
        presented = true;
    });
    runtime.Start("Stage");
    // Takes the work of the first frame out of the measurement.
    runtime.Frame();
    for (auto _ : state) {
        presented = false;
        runtime.Frame();
        benchmark::DoNotOptimize(presented);
    }
    // Says that the last frame reached the presenter. It is 1 in the run without painting too,
    // since the flag is set either way.
    state.counters["painted"] = presented ? 1 : 0;
    // The presenter refers to surface and presented, which are destroyed before the runtime, so it
    // is taken off first.
    ui::EventSystem::Of(runtime).SetPresenter({});
}
// Counts the CPU time of the whole process, so work done on other threads is included.
BENCHMARK_CAPTURE(MovingLayers, painted, true)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// The engine's share of the same frame: everything but the painting.
BENCHMARK_CAPTURE(MovingLayers, engine_only, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void IdleObjects(benchmark::State& state) {
    desktop::Host& host = bench::TheHost();
    RuntimeOptions options;
    options.device = host.Device();
    options.scenes = {{"Idle", [](Scene& scene) {
                           for (int k = 0; k < kIdleObjects; ++k) {
                               scene.CreateObject("Object" + std::to_string(k)).AddComponent<Idle>();
                           }
                       }}};
    Runtime runtime(std::move(options));
    ui::InstallUi(runtime);
    runtime.Start("Idle");
    // As above, the first frame is left out of the figure.
    runtime.Frame();
    for (auto _ : state) {
        runtime.Frame();
    }
}
BENCHMARK(IdleObjects)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lark
