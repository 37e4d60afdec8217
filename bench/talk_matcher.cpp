// The intent lookup runs once per recognised candidate while the user waits for the reply: a
// character's whole table must be searched in a few milliseconds. Expected: 5 ms or less a lookup
// among 2,000 patterns, even with some runaway patterns among them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/desktop/regex_engine.h"
#include "stage/talk/dfc.h"

namespace {

using namespace lark::stage::talk;

constexpr int kPatterns = 2000;
constexpr int kPhrasesPerIntent = 8;
constexpr int kRunawayPatterns = 20;

// Patterns like the shipped ones: alternations, wildcards, anchors, Japanese and English.
std::string PatternNumber(int k) {
    static const std::vector<std::string> shapes = {
        "おはよう{}",     "(起こして|目覚まし).*{}", "^{}.*(時|分)$",      "good morning {}",
        "what.*time.*{}", "(天気|てんき){}",         "{}(タイマー|timer)", "[0-9]+時{}",
    };
    const auto& shape = shapes[static_cast<std::size_t>(k) % shapes.size()];
    const auto at = shape.find("{}");
    return shape.substr(0, at) + "語" + std::to_string(k) + shape.substr(at + 2);
}

DFC BuildTable(const lark::device::Regex& regex, bool runaway) {
    std::vector<Intent> intents;
    for (int k = 0; k < kPatterns; k += kPhrasesPerIntent) {
        std::vector<Phrase> phrases;
        for (int p = k; p < k + kPhrasesPerIntent; ++p) {
            phrases.push_back({runaway && p < kRunawayPatterns ? "(\\w+)+\\d" : PatternNumber(p), {}, {}});
        }
        Intent intent("intent" + std::to_string(k), phrases);
        intent.yuusenJuni = (k % 3) * 0.5;
        intents.push_back(intent);
    }
    return DFC(regex, {}, intents);
}

void LookUp(benchmark::State& state, bool runaway) {
    const auto regex = lark::desktop::NewRegexEngine();
    const DFC dfc = BuildTable(*regex, runaway);
    const std::vector<std::string> texts = {"明日の朝七時に起こしてくれる", "good morning how are you today",
                                            "今日の天気はどうかな教えて", "タイマーを三分にセットして"};
    std::size_t k = 0;
    for (auto _ : state) {
        DFC::LookUpResult result;
        bool best = false;
        std::string intent;
        std::int32_t score = 0;
        benchmark::DoNotOptimize(dfc.LookUp(texts[k++ % texts.size()], result, best, intent, score));
    }
}

void TalkLookUpAmong2000Patterns(benchmark::State& state) {
    LookUp(state, false);
}
void TalkLookUpAmong2000PatternsWithRunaways(benchmark::State& state) {
    LookUp(state, true);
}

}  // namespace

BENCHMARK(TalkLookUpAmong2000Patterns)->Unit(benchmark::kMillisecond);
BENCHMARK(TalkLookUpAmong2000PatternsWithRunaways)->Unit(benchmark::kMillisecond);
