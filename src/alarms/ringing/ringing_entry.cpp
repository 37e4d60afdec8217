/*
 * Registers the builders of the ringing, sleep, timer and stopwatch screens by scene name,
 * together with gallery variants that show them in a chosen state. The gallery variants load the
 * first character's shipped bundles before they build, and some then operate the screen once it
 * has started. Install puts a layer over the voice lines' facts that answers questions about the
 * timer, the stopwatch and the ringing alarm from their current state and hands the others on. It
 * has to run after the underlying facts are set, because it takes hold of them once.
 */
#include "alarms/ringing/ringing_entry.h"

#include "alarms/ringing/alarm_jikan_layout.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/sleep/oyasumi_mode.h"
#include "alarms/sleep/oyasumi_mode_layout.h"
#include "alarms/stopwatch/stopwatch.h"
#include "alarms/stopwatch/stopwatch_layout.h"
#include "alarms/timer/timer.h"
#include "alarms/timer/timer_layout.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/s3.h"
#include "foundation/gallery/open_on_start.h"
#include "platform/assets/bundle_archive.h"
#include "platform/assets/resources.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "voice/lines/use_description_set.h"
#include "voice/tags/line_facts.h"

namespace lark::alarms::ringing {

namespace {

// What the lines read of the timer, the stopwatch and the ringing alarm; everything else comes
// from the facts installed before these.
class AlarmFacts final : public voice::LineFacts {
public:
    // Only a reference is kept, so the underlying facts must outlive this object.
    explicit AlarmFacts(voice::LineFacts& base) : base_(base) {}

    std::string UserName() override { return base_.UserName(); }
    std::string Suffix() override { return base_.Suffix(); }
    int Age() override { return base_.Age(); }
    voice::Birthday UserBirthday() override { return base_.UserBirthday(); }
    int ElapsedDay() override { return base_.ElapsedDay(); }
    voice::JimakuHyouji Subtitles() override { return base_.Subtitles(); }
    voice::MenuLanguage Menu() override { return base_.Menu(); }
    void ApplyAccent(const std::string& userName, const std::string& suffix, int accentIndex) override {
        base_.ApplyAccent(userName, suffix, accentIndex);
    }
    std::string JapaneseSuffix(const std::string& englishSuffix) override {
        return base_.JapaneseSuffix(englishSuffix);
    }
    std::string ActiveCostume() override { return base_.ActiveCostume(); }
    std::string CultureName() override { return base_.CultureName(); }

    // Read from the static setting, so it has an answer even when no timer screen is open.
    std::array<int, 3> TimerSetting() override {
        const TimerPreset preset = Timer_Setting::scrollValue;
        return {preset.x, preset.y, preset.z};
    }
    // Nothing means that there is no timer, which differs from a timer with 0 seconds left. The
    // conversion keeps fractions: 1500 ms gives 1.5.
    std::optional<double> TimerRemainingSeconds() override {
        if (Timer_Instance::instance() == nullptr) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(Timer_Instance::GetRemainingTime()).count();
    }
    // Takes the figures from the screen's text object, so a line says what is displayed. Nothing
    // is answered while the screen or its text is missing.
    std::optional<std::array<int, 3>> StopwatchShown() override {
        StopwatchManager* screen = StopwatchManager::instance();
        if (screen == nullptr || !screen->text) {
            return std::nullopt;
        }
        return std::array{screen->text->Hours(), screen->text->Minutes(), screen->text->Seconds()};
    }
    // 0 stands for no alarm handed over as well as for a snooze time of 0.
    int RepeatAlarmMinutes() override {
        const auto& alarm = AlarmJikanManager::alarmInstance();
        return alarm ? alarm->snoozeTime : 0;
    }

private:
    voice::LineFacts& base_;
};

// Owns the layer for the run; SetFacts is given only the bare pointer.
PerRun<std::shared_ptr<AlarmFacts>> facts{};

// Gallery pages start on their screen at once: the first character's shipped costume and lines are
// loaded first, as the start-up would have loaded them.
void LoadShippedCharacter() {
    constexpr const char* kFirstCharacter = "c001";
    content::CharacterAsset::SetCharacter(kFirstCharacter);
    const auto character = content::CharacterAsset::CurrentCharacter();
    if (!character) {
        return;
    }
    // The costume is made active and then read back, so the bundle loaded below is the one the
    // stage considers active.
    stage::Live2DMain::SetActiveLive2DCostume(character->DefaultLive2DBundleName());
    const std::string costume = stage::Live2DMain::ActiveLive2DCostume();
    const std::string function = character->FunctionBundleName();
    for (const std::string& name :
         {costume, function, content::AssetBundleManager::GetBundleNameScript(function)}) {
        // Bundles loaded by an earlier page are not added a second time.
        if (name.empty() || content::AssetBundleManager::IsBundleLoaded(name)) {
            continue;
        }
        // Looks among the files shipped with the app, under the platform's folder; a bundle that
        // is not there is skipped and the next one tried.
        const auto file = assets::Resources::Of(Engine()).StreamingFile(
            "AssetBundles/" + content::S3::PlatformString() + "/" + name);
        if (!file) {
            continue;
        }
        // The try block is inside the loop, so one unreadable bundle does not keep the others from
        // loading.
        try {
            auto bundle =
                std::make_shared<const assets::BundleArchive>(assets::BundleArchive::ReadFile(*file));
            content::AssetBundleManager::AddLoadedBundle(bundle);
            voice::UseDescriptionSet::AddSpeakPartToUseDescDic(bundle);
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): see below
            // A page without its character still shows the screen.
        }
    }
}

// Wraps a builder: the character is loaded when the scene is built, not when it is registered.
SceneBuilder WithCharacter(SceneBuilder build) {
    return [build](Scene& scene) {
        LoadShippedCharacter();
        build(scene);
    };
}

// `open` is handed over only after the build, since it looks for screen objects that do not exist
// before.
SceneBuilder WithOpened(SceneBuilder build, std::function<void()> open) {
    return [build, open](Scene& scene) {
        LoadShippedCharacter();
        build(scene);
        foundation::OpenOnceStarted(scene, open);
    };
}

}  // namespace

// emplace leaves an existing entry alone, so the first builder registered under a name stays.
void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes.emplace("AlarmJikan", BuildAlarmJikanScene);
    scenes.emplace("OyasumiMode", BuildOyasumiModeScene);
    scenes.emplace("Timer", BuildTimerScene);
    scenes.emplace("Stopwatch", BuildStopwatchScene);
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool) {
    // The ringing screen as a ring opens it: an alarm with a snooze handed over.
    scenes.emplace("AlarmJikan_Ringing", [](Scene& scene) {
        AlarmInstance alarm(7, 0, 5, true);
        alarm.ID = 0;
        // Set before the build, so the alarm is in place when the screen's objects are made.
        AlarmJikanManager::SetAlarmInstance(alarm);
        LoadShippedCharacter();
        BuildAlarmJikanScene(scene);
    });
    scenes.emplace("OyasumiMode_Sleeping", WithCharacter(BuildOyasumiModeScene));
    scenes.emplace("Timer_Idle", WithCharacter(BuildTimerScene));
    scenes.emplace("Stopwatch_Idle", WithCharacter(BuildStopwatchScene));
    scenes.emplace("Timer_Setting", WithOpened(BuildTimerScene, [] {
                       // The value is set before the click, so the handler already finds it.
                       Timer_Setting::scrollValue = TimerPreset{0, 3, 0};
                       if (Timer* timer = Timer::instance()) {
                           timer->OnClick_Setting();
                       }
                   }));
    scenes.emplace("Timer_Minimum", WithOpened(BuildTimerScene, [] {
                       if (Timer* timer = Timer::instance(); timer && timer->error7Seconds) {
                           timer->error7Seconds->Open();
                       }
                   }));
    scenes.emplace("Timer_Running", WithOpened(BuildTimerScene, [] {
                       Timer_Setting::scrollValue = TimerPreset{0, 25, 0};
                       if (Timer* timer = Timer::instance()) {
                           timer->OnClick_Start();
                       }
                   }));
    scenes.emplace("OyasumiMode_Question", WithOpened(BuildOyasumiModeScene, [] {
                       if (auto* mode = Engine().FindObjectOfType<OyasumiMode>()) {
                           mode->SetActiveButtonOkita(true);
                           mode->SetActiveButtonMadaNeru(true);
                       }
                   }));
}

void Install() {
    // A second call must do nothing. It would wrap the present layer in a new one, and the
    // assignment would then free the old layer while the new one still refers to it.
    if (facts->get() != nullptr) {
        return;
    }
    facts = std::make_shared<AlarmFacts>(voice::Facts());
    voice::SetFacts(facts->get());
}

}  // namespace lark::alarms::ringing
