#pragma once
// The whole program on the fake device, as a returning user starts it: the real table of scenes,
// the subsystems connected as the desktop program connects them, the packed content tree served
// over file addresses through a network that can be switched off or made to fail, and the
// scheduler and data folders that outlive a run, so that the program can be ended and started
// again on the same data.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_keyguard.h"
#include "support/fake_speech_engine.h"
#include "support/fake_wav_player.h"

namespace lark::monkey {

namespace fs = std::filesystem;

// Passes requests to the fake web unless the network is off or the next requests are to fail;
// a failed request fails as an unreachable server does.
class FaultyWeb final : public device::Web {
public:
    explicit FaultyWeb(device::Web& inner) : inner_(inner) {}
    std::shared_ptr<device::WebRequest> Start(device::WebRequestOptions options) override;

    std::atomic<bool> offline{false};
    std::atomic<int> failNext{0};

private:
    device::Web& inner_;
};

// What a long run watches for growth, read at the same point of a day.
struct Census {
    std::size_t heapBytes = 0;
    std::size_t sceneObjects = 0;
    std::size_t components = 0;
    std::size_t routines = 0;
    std::int64_t listeners = 0;
    std::size_t openFiles = 0;
    std::size_t dataFiles = 0;
    std::size_t audioSources = 0;
    std::size_t storedKeys = 0;
};

class WholeApp {
public:
    static constexpr const char* kHome = "HomeScene";
    static constexpr const char* kRinging = "AlarmJikan";
    static constexpr std::chrono::hours kTokyo{9};

    // Each boot seeds the engine's random source from `seed` and the number of boots before it.
    explicit WholeApp(std::uint32_t seed = 1);
    ~WholeApp();
    WholeApp(const WholeApp&) = delete;
    WholeApp& operator=(const WholeApp&) = delete;

    static bool PackedTreeBuilt();

    static constexpr double kBootTimeout = 120;

    // Starts the program and runs it until the home screen is up; false when it is not up within
    // the time (a dialog may be waiting for the user).
    bool Boot(double timeoutSeconds = kBootTimeout);
    // Ends the run and boots again on the same store, folders and scheduler.
    bool Restart(double timeoutSeconds = kBootTimeout);
    testing::Driver& App() { return *app_; }
    std::string SceneName() const;

    // Local time in Tokyo, the fake device's zone.
    DateTime LocalNow() const;
    void SetLocal(const DateTime& local);
    static std::string LocalText(Instant instant);

    // The soonest ring of the switched-on alarms of the current character, read from the store.
    std::optional<std::chrono::sys_seconds> SoonestStoredRing() const;
    // Lets the voice the WAV player was asked to play end, as the device would.
    void FinishVoices();
    // Plays each speech-data download the engine was asked for to its end, as the engine would:
    // it fails while the network is off or failing.
    void FinishDownloads();
    // The home screen is up and its controls take a touch (no window or dialog covers them).
    bool AtHome();

    // Forgets what the fakes and the driver recorded, which the program does not hold, and the
    // program's own bounded record of its last lines: a long run would otherwise grow by them.
    void ForgetRecordings();
    Census Count() const;
    // The run's log, for failure messages.
    std::string Log() const;

    fs::path root;
    testing::FakeDevice device;
    testing::FakeAlarmScheduler scheduler{device.clock, device.messages};
    testing::FakeWavPlayer wavPlayer;
    testing::FakeKeyguard keyguard;
    testing::FakeSpeechEngine speech;
    FaultyWeb web{device.web};
    // Boots with drawing skipped: a caller that looks at the screen draws the frames it looks at.
    bool skipDrawing = false;

private:
    std::unique_ptr<testing::Driver> app_;
    std::uint32_t seed_;
    std::uint32_t boots_ = 0;
    std::size_t downloadsFinished_ = 0;
};

}  // namespace lark::monkey
