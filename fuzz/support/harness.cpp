/*
 * Builds the process-wide runtime that fuzz targets share. The constructor connects the fake
 * devices, names the current character before starting the empty "Fuzz" scene, then adds the
 * services that must outlive scene loads and runs one frame. Runtime() makes this once and returns
 * the same object on later calls.
 */
#include "support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "alarms/ringing/alarm_receiver.h"
#include "foundation/save_data/save_data.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/core/log.h"

namespace lark::fuzz {

namespace {

std::map<std::string, SceneBuilder> StandIns() {
    std::map<std::string, SceneBuilder> scenes;
    for (const char* name : {"Fuzz", "HomeScene", "AlarmJikan", "Closet"}) {
        scenes.emplace(name, [](Scene&) {});
    }
    return scenes;
}

// Returns the device so that the scheduler is attached inside the initialiser of app, before the
// driver is constructed on it.
testing::FakeDevice& WithScheduler(testing::FakeDevice& device, testing::FakeAlarmScheduler& scheduler) {
    device.alarmScheduler = &scheduler;
    return device;
}

}  // namespace

Harness::Harness()
    : app(WithScheduler(device, scheduler), StandIns()),
      folder(std::filesystem::temp_directory_path() / ("lark-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    foundation::SaveData::SetCurrentCharacterIdSource([] { return std::string("c001"); });
    app.Start("Fuzz");
    SceneObject& services = app.Engine().CreateObject("MainThreadHelper");
    services.AddComponent<foundation::MainThreadHelper>();
    app.Engine().KeepAcrossLoads(services);
    alarms::AlarmReceiver::Ensure();
    app.Frame();
    log::SetInfoEnabled(false);
    log::SetSink([](log::Level, std::string_view) {});
}

Harness& Runtime() {
    // Never torn down: the process may end in the middle of an input.
    static Harness* const harness = std::make_unique<Harness>().release();
    // The static initialiser registers the folder's removal once. The error_code overload keeps a
    // failed removal from throwing during exit.
    static const int removal = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(harness->folder, ignored);
    });
    (void)removal;
    return *harness;
}

}  // namespace lark::fuzz
