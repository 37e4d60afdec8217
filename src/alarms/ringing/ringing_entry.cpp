#include "alarms/ringing/ringing_entry.h"

#include "alarms/ringing/alarm_jikan_layout.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/sleep/oyasumi_mode_layout.h"
#include "alarms/stopwatch/stopwatch.h"
#include "alarms/stopwatch/stopwatch_layout.h"
#include "alarms/timer/timer.h"
#include "alarms/timer/timer_layout.h"
#include "platform/core/per_run.h"
#include "voice/tags/line_facts.h"

namespace lark::alarms::ringing {

namespace {

// What the lines read of the timer, the stopwatch and the ringing alarm; everything else comes
// from the facts installed before these.
class AlarmFacts final : public voice::LineFacts {
public:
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

    std::array<int, 3> TimerSetting() override {
        const TimerPreset preset = Timer_Setting::scrollValue;
        return {preset.x, preset.y, preset.z};
    }
    std::optional<double> TimerRemainingSeconds() override {
        if (Timer_Instance::instance() == nullptr) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(Timer_Instance::GetRemainingTime()).count();
    }
    std::optional<std::array<int, 3>> StopwatchShown() override {
        StopwatchManager* screen = StopwatchManager::instance();
        if (screen == nullptr || !screen->text) {
            return std::nullopt;
        }
        return std::array{screen->text->Hours(), screen->text->Minutes(), screen->text->Seconds()};
    }
    int RepeatAlarmMinutes() override {
        const auto& alarm = AlarmJikanManager::alarmInstance();
        return alarm ? alarm->snoozeTime : 0;
    }

private:
    voice::LineFacts& base_;
};

PerRun<std::shared_ptr<AlarmFacts>> facts{};

}  // namespace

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
        AlarmJikanManager::SetAlarmInstance(alarm);
        BuildAlarmJikanScene(scene);
    });
}

void Install() {
    if (facts->get() != nullptr) {
        return;
    }
    facts = std::make_shared<AlarmFacts>(voice::Facts());
    voice::SetFacts(facts->get());
}

}  // namespace lark::alarms::ringing
