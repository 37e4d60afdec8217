/*
 * Answers what voice lines ask about the user from the stored settings, unless another source has
 * been installed. Facts() chooses the source anew on each call, so a replacement set through
 * SetFacts() takes effect at the next call. A reference obtained earlier still points to the
 * previous source.
 */
#include "voice/tags/line_facts.h"

#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "voice/speech/user_lex.h"

namespace lark::voice {

namespace {

// The stored profile and settings. Timer and stopwatch are not on show here.
class ApplicationFacts final : public LineFacts {
public:
    std::string UserName() override { return foundation::SaveData::UserSettings::UserName(); }
    std::string Suffix() override { return foundation::SaveData::UserSettings::Suffix(); }
    int Age() override { return foundation::SaveData::UserSettings::Age(); }
    Birthday UserBirthday() override {
        namespace user = foundation::SaveData::UserSettings;
        return {user::Birthday_Year(), user::Birthday_Month(), user::Birthday_Day()};
    }
    int ElapsedDay() override { return foundation::SaveData::UserSettings::ElapsedDay(); }
    JimakuHyouji Subtitles() override {
        const int value = foundation::SaveData::UserSettings::LanguageSetting::JimakuHyouji();
        // 1 selects English and 2 selects none; any other stored number, 0 included, counts as
        // Japanese.
        return value == 1 ? JimakuHyouji::Eigo : value == 2 ? JimakuHyouji::Nashi : JimakuHyouji::Nihongo;
    }
    MenuLanguage Menu() override {
        return foundation::SaveData::UserSettings::LanguageSetting::menuHyouji() == 1
                   ? MenuLanguage::English
                   : MenuLanguage::Japanese;
    }
    // Zeros mean that no duration is chosen, while the two empty optionals below mean that nothing
    // is on show. Callers treat the two cases differently.
    std::array<int, 3> TimerSetting() override { return {0, 0, 0}; }
    std::optional<double> TimerRemainingSeconds() override { return std::nullopt; }
    std::optional<std::array<int, 3>> StopwatchShown() override { return std::nullopt; }
    void ApplyAccent(const std::string& userName, const std::string& suffix, int accentIndex) override {
        if (Engine().Device().userDictionary == nullptr) {
            return;
        }
        // The stored index goes along with the requested one because callers may pass
        // kSavedAccent, which is a marker and not an index.
        voice::ApplyAccent(userName, suffix, accentIndex, foundation::SaveData::UserSettings::AccentIndex());
    }
    std::string ActiveCostume() override { return stage::Live2DMain::ActiveLive2DCostume(); }
};

ApplicationFacts application;
// Null means that the stored settings answer; the pointer does not own what it points to.
PerRun<LineFacts*> installed{nullptr};

}  // namespace

std::string LineFacts::JapaneseSuffix(const std::string& englishSuffix) {
    return foundation::SaveData::UserSettings::JapaneseSuffix(englishSuffix);
}

LineFacts& Facts() {
    return installed.Get() ? *installed.Get() : application;
}

void SetFacts(LineFacts* facts) {
    installed = facts;
}

}  // namespace lark::voice
