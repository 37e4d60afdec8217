#include "voice/tags/line_facts.h"

#include "platform/core/per_run.h"

namespace lark::voice {

namespace {

class QuietFacts final : public LineFacts {
public:
    std::string UserName() override { return {}; }
    std::string Suffix() override { return {}; }
    int Age() override { return 0; }
    Birthday UserBirthday() override { return {}; }
    int ElapsedDay() override { return 0; }
    JimakuHyouji Subtitles() override { return JimakuHyouji::Nihongo; }
    MenuLanguage Menu() override { return MenuLanguage::Japanese; }
    std::array<int, 3> TimerSetting() override { return {0, 0, 0}; }
    std::optional<double> TimerRemainingSeconds() override { return std::nullopt; }
    std::optional<std::array<int, 3>> StopwatchShown() override { return std::nullopt; }
    void ApplyAccent(const std::string&, const std::string&, int) override {}
};

QuietFacts quiet;
PerRun<LineFacts*> installed{nullptr};

}  // namespace

std::string LineFacts::JapaneseSuffix(const std::string& englishSuffix) {
    if (englishSuffix == "Kun") {
        return "くん";
    }
    if (englishSuffix == "Sama") {
        return "さま";
    }
    if (englishSuffix == "Chan") {
        return "ちゃん";
    }
    if (englishSuffix == "San") {
        return "さん";
    }
    return englishSuffix;
}

LineFacts& Facts() {
    return installed.Get() ? *installed.Get() : quiet;
}

void SetFacts(LineFacts* facts) {
    installed = facts;
}

}  // namespace lark::voice
