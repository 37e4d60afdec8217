// A switch between two characters whose content is already on the device, from the decision in
// the selection screen to the home screen rebuilt for the new character and the screen closed: at
// most 0.5 s. Runs the assembled program on the fake device against the packed content tree; the
// fake clock moves one frame per frame, so "wall" is the work itself and "frames" what a 30 Hz
// window adds on top of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/application.h"
#include "app/assembly.h"
#include "closet/selection/character_selection.h"
#include "content/characters/character_asset.h"
#include "platform/desktop/settings_file.h"
#include "platform/ui/widgets.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_speech_engine.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDecide = "CharacterSelection/Canvas/Decide";
constexpr const char* kQuestionYes = "CharacterSelection/Canvas/Question/Yes";
constexpr const char* kSizeYes = "CharacterSelection/Canvas/DownloadSize/Yes";
constexpr const char* kChangeYes = "CharacterSelection/ChangeCharacterConfirmationMessage/Window/Panel/Yes";
constexpr const char* kProfileLater =
    "Canvas/LetUserDecideWhetherToInsertUserInformationOrNotMessage/Panel/No";
constexpr double kButtonPause = 1.1;

// One installation of Lark that has been through its first run and has both characters cached.
class Installation {
public:
    Installation() : root_(fs::temp_directory_path() / ("lark-switch-bench-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        device_.system.dataFolder = (root_ / "data").string();
        device_.system.cacheFolder = (root_ / "cache").string();
        device_.system.version = LARK_VERSION;
        device_.alarmScheduler = &alarms_;
        device_.speechEngine = &engine_;
        auto scenes = app::SceneTable();
        scenes["AlarmJikan"] = [](Scene&) { ui::Screen("Canvas").Build(nullptr); };
        app_ = std::make_unique<testing::Driver>(device_, scenes);
        app::ConfigureRuntime(app_->Engine(), kPacked() / "shipped");
        const auto settings = desktop::LoadSettings({}, LARK_SHIPPED_SETTINGS, root_ / "none.conf");
        app::ConnectSubsystems({"file://" + (kPacked() / "server").string(), settings.speechDataPassword,
                                kPacked() / "shipped"});
        app_->Start(app::kFirstScene);
        TapWhenShown(kDecide);
        TapWhenShown(kQuestionYes);
        TapWhenShown(kSizeYes);
        TapWhenShown(kProfileLater);
        app_->RunUntilScene("HomeScene");
        // Once to the other character and back, so that both are wholly on the device.
        Switch("c002");
        Switch("c001");
    }
    ~Installation() {
        app_->End();
        app_.reset();
        std::error_code error;
        fs::remove_all(root_, error);
    }

    static fs::path kPacked() { return LARK_PACKED_DIR; }
    static bool Ready() { return fs::exists(kPacked() / "server" / "dummy.txt"); }

    std::string Current() const {
        const auto current = content::CharacterAsset::CurrentCharacter();
        return current ? current->characterID : std::string();
    }

    // Opens the selection over the home screen and confirms the character, up to its change dialog.
    void PrepareSwitch(const std::string& id) {
        closet::CharacterSelectionTeleporter::InstantiateTeleporter(nullptr);
        TapWhenShown("CharacterSelection/Canvas/Strip/Scroll/Content/Icon-" + id);
        TapWhenShown(kDecide);
        TapWhenShown(kQuestionYes);
        Until([&] { return Shown(kChangeYes); });
        app_->RunFor(kButtonPause);
    }

    // The switch itself: the change dialog's Yes until the screen has closed on the new character.
    int FinishSwitch(const std::string& id) {
        app_->Tap(kChangeYes);
        int frames = 1;
        while (Current() != id || closet::CharacterSelection::instance()->isActive()) {
            if (Shown(kSizeYes)) {
                app_->RunFor(kButtonPause);
                app_->Tap(kSizeYes);
            }
            Step();
            ++frames;
        }
        return frames;
    }

    void Switch(const std::string& id) {
        PrepareSwitch(id);
        FinishSwitch(id);
    }

private:
    bool Shown(const std::string& path) {
        SceneObject* object = app_->Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    void Step() {
        if (engine_.downloads.size() > finished_) {
            ++finished_;
            engine_.FinishDownload(true);
        }
        app_->Frame();
    }
    template <class F>
    void Until(F condition) {
        for (int frame = 0; frame < 3000 && !condition(); ++frame) {
            Step();
        }
    }
    void TapWhenShown(const std::string& path) {
        Until([&] { return Shown(path); });
        app_->RunFor(kButtonPause);
        app_->Tap(path);
    }

    fs::path root_;
    testing::FakeDevice device_;
    testing::FakeAlarmScheduler alarms_{device_.clock, device_.messages};
    testing::FakeSpeechEngine engine_{device_.messages, root_ / "speech"};
    std::unique_ptr<testing::Driver> app_;
    std::size_t finished_ = 0;
};

void CachedCharacterSwitch(benchmark::State& state) {
    if (!Installation::Ready()) {
        state.SkipWithError("the packed content tree is not built");
        return;
    }
    Installation lark;
    int frames = 0;
    int switches = 0;
    for (auto _ : state) {
        const std::string next = lark.Current() == "c001" ? "c002" : "c001";
        state.PauseTiming();
        lark.PrepareSwitch(next);
        state.ResumeTiming();
        frames += lark.FinishSwitch(next);
        ++switches;
    }
    state.counters["frames"] = static_cast<double>(frames) / switches;
    state.counters["window_s"] = static_cast<double>(frames) / switches / Runtime::kDefaultFrameRate;
}

BENCHMARK(CachedCharacterSwitch)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lark
