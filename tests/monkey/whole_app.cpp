/*
 * Starts, ends and restarts the program on a fake device and reads its state in between. The
 * constructor wires the fakes into the device once; Boot then builds a new driver over them, so
 * the store, scheduler and folders carry over from run to run while the driver does not. Faults
 * set on the network apply to web requests and speech downloads alike. Reading the scene, the log
 * or the census needs a Boot first, since these go through the current driver.
 */
#include "whole_app.h"

#include <malloc.h>
#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include "alarms/scheduling/ring_time.h"
#include "alarms/store/alarm_store.h"
#include "app/application.h"
#include "app/assembly.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

// The sanitizer's own count of the bytes the program holds, when it runs under one; without one
// the name stays unresolved.
#pragma weak __sanitizer_get_current_allocated_bytes

namespace lark::monkey {
namespace {

const fs::path kPacked = LARK_PACKED_DIR;
// Nothing listens on this address: a request to it fails as an unreachable server does.
constexpr const char* kUnreachable = "http://unreachable.invalid/";
// The button that is always on the home screen: while a touch reaches it, nothing covers home.
constexpr const char* kHomeMenuButton = "Canvas/Controls/MenuButton";

fs::path MakeFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes that run side by side apart, and the counter keeps
    // several instances in one process apart.
    const fs::path made = fs::temp_directory_path() /
                          ("lark-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(made);
    fs::create_directories(made / "data");
    return made;
}

// Counts the object itself and then its children by recursion, so one call per scene root covers
// the whole tree, inactive objects included as far as Child hands them out.
void CountBelow(const SceneObject& object, Census& census) {
    ++census.sceneObjects;
    census.components += object.ComponentCount();
    for (std::size_t k = 0; k < object.ChildCount(); ++k) {
        CountBelow(object.Child(k), census);
    }
}

// A folder that does not exist gives 0, because the error ends the loop before its first step.
std::size_t FilesBelow(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        count += it->is_directory() ? 0 : 1;
    }
    return count;
}

}  // namespace

std::shared_ptr<device::WebRequest> FaultyWeb::Start(device::WebRequestOptions options) {
    bool fail = offline.load();
    // Takes one unit of failNext for a request that is to fail. A lost exchange reloads left and
    // tries again, so two threads cannot spend the same unit: with failNext at 1, one of two
    // simultaneous requests fails. While offline the count stays as it is.
    for (int left = failNext.load(); !fail && left > 0;) {
        fail = failNext.compare_exchange_weak(left, left - 1);
    }
    if (fail) {
        options.url = kUnreachable;
    }
    return inner_.Start(std::move(options));
}

// root is declared before the players, so the folder exists by the time their paths are built from
// it.
WholeApp::WholeApp(std::uint32_t seed)
    : root(MakeFolder()),
      wavPlayer(device.messages, (root / "data").string()),
      speech(device.messages, root / "speech"),
      seed_(seed) {
    device.system.dataFolder = (root / "data").string();
    device.system.cacheFolder = (root / "cache").string();
    device.system.version = LARK_VERSION;
    device.system.platform = "Android";
    device.system.developmentBuild = false;
    device.realWeb = &web;
    device.alarmScheduler = &scheduler;
    device.wavPlayer = &wavPlayer;
    device.keyguard = &keyguard;
    device.speechEngine = &speech;
}

WholeApp::~WholeApp() {
    // The program has to end before its folder is deleted; the members' own destruction would come
    // too late for that.
    app_.reset();
    std::error_code error;
    fs::remove_all(root, error);
}

bool WholeApp::PackedTreeBuilt() {
    return fs::exists(kPacked / "server" / "dummy.txt");
}

bool WholeApp::Boot(double timeoutSeconds) {
    // With a seed of 1 the first boot runs on 1 and the first restart on 2, so a whole sequence of
    // boots can be repeated.
    app_ = std::make_unique<testing::Driver>(device, app::SceneTable(), seed_ + boots_++);
    app_->RunWorkersBetweenFrames();
    ui::EventSystem::Of(app_->Engine()).SetDrawingSkipped(skipDrawing);
    app::ConfigureRuntime(app_->Engine(), kPacked / "shipped");
    app::ConnectSubsystems(
        {"file://" + (kPacked / "server").string(), "monkey-password", kPacked / "shipped"});
    // A returning user: the boot goes straight to the home screen.
    foundation::SaveData::UserSettings::SetUserName("たろう");
    app_->Start(app::kFirstScene);
    // The limit counts frames and not real time: at a target rate of 30, 120 seconds are 3600
    // frames.
    const auto frames = static_cast<long>(timeoutSeconds * app_->Engine().TargetFrameRate());
    for (long k = 0; k < frames && SceneName() != kHome; ++k) {
        // Nothing else ends a voice or a download on the fakes, so a boot step that waits for one
        // could not go on without these calls.
        FinishVoices();
        FinishDownloads();
        app_->Frame();
    }
    return SceneName() == kHome;
}

bool WholeApp::Restart(double timeoutSeconds) {
    app_->End();
    // Boot would build the new driver before letting go of the old one; the reset keeps two from
    // living at once.
    app_.reset();
    return Boot(timeoutSeconds);
}

std::string WholeApp::SceneName() const {
    return app_->Engine().ActiveScene().Name();
}

DateTime WholeApp::LocalNow() const {
    // The clock runs in UTC, so 22:00 there reads as 07:00 of the next day here. SetLocal
    // subtracts the same nine hours.
    return DateTime::FromUtcInstant(device.clock.Now() + kTokyo);
}

void WholeApp::SetLocal(const DateTime& local) {
    device.clock.SetNow(local.AsUtcInstant() - kTokyo);
}

std::string WholeApp::LocalText(Instant instant) {
    return DateTime::FromUtcInstant(instant + kTokyo).ToString();
}

std::optional<std::chrono::sys_seconds> WholeApp::SoonestStoredRing() const {
    namespace Store = foundation::SaveData::Alarm;
    const Instant now = device.clock.Now();
    std::optional<Instant> soonest;
    for (int id = 0; id < static_cast<int>(Store::MAX_ALARM_NUMBER); ++id) {
        const auto alarm = Store::Load(id);
        if (!alarm || !alarm->isActive) {
            continue;
        }
        // A pending snooze counts when it comes before the regular ring: a snooze at 07:05 wins
        // over the next regular ring at 07:00 tomorrow.
        Instant ring = alarms::RingTime::NextRegularRing(*alarm, device.timeZone, now);
        if (const auto snooze = alarms::RingTime::SnoozeRing(*alarm, device.timeZone, now)) {
            ring = std::min(ring, *snooze);
        }
        soonest = soonest ? std::min(*soonest, ring) : ring;
    }
    if (!soonest) {
        return std::nullopt;
    }
    // Fractions are cut off, so a ring at 07:00:00.9 is given as 07:00:00.
    return std::chrono::floor<std::chrono::seconds>(*soonest);
}

void WholeApp::FinishVoices() {
    if (wavPlayer.voicePlaying) {
        wavPlayer.FinishPlay();
    }
}

void WholeApp::FinishDownloads() {
    // The index runs along speech.downloads and survives a restart. ForgetRecordings must leave
    // that list alone, or the index would stand past its end and later downloads would stay
    // unfinished.
    for (; downloadsFinished_ < speech.downloads.size(); ++downloadsFinished_) {
        bool fail = web.offline.load();
        for (int left = web.failNext.load(); !fail && left > 0;) {
            fail = web.failNext.compare_exchange_weak(left, left - 1);
        }
        speech.FinishDownload(!fail);
    }
}

bool WholeApp::AtHome() {
    if (SceneName() != kHome) {
        return false;
    }
    SceneObject* menu = app_->Find(kHomeMenuButton);
    auto* rect =
        menu != nullptr && menu->ActiveInHierarchy() ? menu->GetComponent<ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // A touch at the button's centre may land on a child such as its label, which counts as
    // reaching the button.
    SceneObject* hit = ui::EventSystem::Of(app_->Engine()).HitTest(ui::ScreenCentre(*rect));
    return hit != nullptr && (hit == menu || hit->IsDescendantOf(*menu));
}

void WholeApp::ForgetRecordings() {
    app_->ForgetLog();
    device.web.ClearCalls();
    device.analytics.events.clear();
    speech.requests.clear();
    wavPlayer.plays.clear();
    // The program keeps its last lines for the developer tools, up to a fixed count that a month
    // does not reach; emptied, it does not hide other growth while it fills.
    foundation::Debug::ClearKeptLog();
}

Census WholeApp::Count() const {
    Census census;
    // An unresolved weak function has a null address, so the test picks the allocator's own figure
    // when no sanitizer is linked in.
    census.heapBytes = __sanitizer_get_current_allocated_bytes != nullptr
                           ? __sanitizer_get_current_allocated_bytes()
                           : mallinfo2().uordblks;
    for (const Scene* scene : {&app_->Engine().ActiveScene(), &app_->Engine().PersistentScene()}) {
        for (std::size_t k = 0; k < scene->RootCount(); ++k) {
            CountBelow(scene->Root(k), census);
        }
    }
    census.routines = app_->Engine().RoutineCount();
    census.listeners = listeners::LiveCount();
    std::error_code error;
    // Reading this folder opens a descriptor that is counted too. It adds the same one to each
    // census, so comparisons hold.
    for (auto it = fs::directory_iterator("/proc/self/fd", error); !error && it != fs::end(it);
         it.increment(error)) {
        ++census.openFiles;
    }
    census.dataFiles = FilesBelow(root / "data");
    census.audioSources = device.audio.SourceCount();
    census.storedKeys = device.preferences.Committed().size();
    return census;
}

std::string WholeApp::Log() const {
    std::string lines;
    // Each line starts with its own line break, so the result can be appended directly to a
    // failure message.
    for (const std::string& line : app_->LogLines()) {
        lines += "\n  " + line;
    }
    return lines;
}

}  // namespace lark::monkey
