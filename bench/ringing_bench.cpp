// From a ring's wake-up message to the alarm music actually sounding in the mixer, with Lark
// open: the frames run at their rate, the message lands just after one, the ringing screen loads,
// decodes and writes the music and the mixer plays its first samples. The budget is 0.2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "alarms/ringing/alarm_receiver.h"
#include "alarms/ringing/ringing_entry.h"
#include "alarms/store/alarm_store.h"
#include "bench_host.h"
#include "platform/assets/resources.h"
#include "platform/desktop/audio_services.h"
#include "platform/desktop/host.h"
#include "platform/desktop/preferences_sqlite.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"

namespace {

using namespace lark;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::milliseconds(33);
constexpr int kFrameLimit = 300;

fs::path ShippedFolder() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "share" / "lark" /
           "shipped";
}

void BM_RingToFirstSound(benchmark::State& state) {
    // Sound without a sound card: the mixer still runs and plays.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path scratch = fs::temp_directory_path() / "lark-bench-ringing";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    // The process's one Qt application, with this run's own folders.
    desktop::Host& host = bench::TheHost();
    desktop::DesktopSystem system(
        {(scratch / "data").string(), (scratch / "cache").string(), "bench", false});
    device::Device device = host.Device();
    device.system = &system;
    desktop::MediaServices media(*device.messages, *device.clock, nullptr,
                                 {scratch / "data", scratch / "phrases"});
    media.Install(device);
    desktop::SqlitePreferences preferences(scratch / "prefs.db");
    device.preferences = &preferences;

    RuntimeOptions options;
    options.device = device;
    alarms::ringing::AddScenes(options.scenes);
    options.scenes.emplace("Empty", [](Scene&) {});
    options.scenes.emplace("HomeScene", [](Scene&) {});
    Runtime runtime(std::move(options));
    ui::InstallUi(runtime);
    assets::Resources::Of(runtime).SetRoot(ShippedFolder());
    runtime.Start("Empty");
    alarms::ringing::Install();
    SceneObject& receiverObject = runtime.CreateObject("AlarmReceiver");
    receiverObject.AddComponent<alarms::AlarmReceiver>();
    receiverObject.AddComponent<alarms::LarkAlarmReceiver>();
    alarms::AlarmInstance alarm(7, 0, 5, true);
    foundation::SaveData::Alarm::Save(alarm);
    runtime.Frame();

    const device::SourceId music = media.wavPlayer.MusicSource();
    double worst = 0;
    double first = 0;
    for (auto _ : state) {
        const auto ringAt = Clock::now();
        device.messages->Post({"AlarmReceiver", "OnAlarmReceive", R"({"alarmID":0,"remainingDuration":0})"});
        int frames = 0;
        while (media.audio.Time(music) <= 0 && frames++ < kFrameLimit) {
            std::this_thread::sleep_until(ringAt + kFrame * frames);
            runtime.Frame();
        }
        while (media.audio.Time(music) <= 0 && Clock::now() - ringAt < kFrame * kFrameLimit) {
            std::this_thread::yield();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - ringAt).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        if (first == 0) {
            first = seconds;
        }
        // Back to a quiet screen for the next ring.
        runtime.LoadScene("Empty");
        for (int k = 0; k < 3; ++k) {
            runtime.Frame();
        }
    }
    state.counters["worst_s"] = worst;
    state.counters["first_s"] = first;
    state.counters["budget_s"] = 0.2;
}
BENCHMARK(BM_RingToFirstSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
