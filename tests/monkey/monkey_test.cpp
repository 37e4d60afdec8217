// The seeded monkey over the whole program. A short run of a few seeds is part of every test run;
// LARK_MONKEY_SEED and LARK_MONKEY_ACTIONS run one seed for as long as one likes:
//   LARK_MONKEY_SEED=7 LARK_MONKEY_ACTIONS=1000000 test_monkey --gtest_filter='*MonkeyRun*'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alarms/editor/alarm_settings.h"
#include "alarms/store/alarm_store.h"
#include "monkey.h"

namespace lark::monkey {
namespace {

namespace Store = foundation::SaveData::Alarm;

constexpr long kShortRunActions = 500;
const std::vector<std::uint32_t> kShortRunSeeds = {1, 2, 3, 4};
constexpr long kProgressEvery = 1000;
// Seed 5 passes, in these actions, a restart, rings, failing requests and seven screens.
constexpr std::uint32_t kReplaySeed = 5;
constexpr long kReplayActions = 150;

std::optional<long> FromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::strtol(text, nullptr, 10);
}

// Alarms of a returning user: a daily one, a one-shot with a snooze and one switched off.
void GivenAlarms() {
    alarms::AlarmInstance daily(7, 0, 0, true, true, true, true, true, true, true, true);
    daily.ID = 0;
    alarms::AlarmInstance once(6, 30, 5, true);
    once.ID = 1;
    alarms::AlarmInstance off(22, 15, 10, false);
    off.ID = 2;
    for (const auto& alarm : {daily, once, off}) {
        ASSERT_TRUE(Store::Save(alarm));
    }
    alarms::Alarm_Settings::ScheduleAllAlarms();
}

void RunMonkey(std::uint32_t seed, long actions, std::ostream* trace = nullptr) {
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    WholeApp app(seed);
    ASSERT_TRUE(app.Boot()) << app.Log();
    GivenAlarms();
    Monkey monkey(app, seed, trace);
    const auto began = std::chrono::steady_clock::now();
    const auto report = [&] {
        std::string seen;
        for (const auto& [scene, count] : monkey.ScenesSeen()) {
            seen += " " + scene + " " + std::to_string(count);
        }
        std::printf("seed %u: actions by scene:%s\n", seed, seen.c_str());
    };
    while (monkey.Actions() < actions) {
        if (!monkey.Step()) {
            report();
            return;
        }
        if (monkey.Actions() % kProgressEvery == 0) {
            const auto spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("seed %u: %ld actions in %.0f s, %ld frames, %ld restarts\n", seed, monkey.Actions(),
                        spent, monkey.Frames(), monkey.Restarts());
            report();
            std::fflush(stdout);
        }
        // A long run keeps only what was recorded lately.
        if (monkey.Actions() % Monkey::kEscapeEvery == 0) {
            app.ForgetRecordings();
        }
    }
    report();
}

// Each seed is its own test, so that the short run's seeds run side by side.
class MonkeyRun : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeyRun, SeededActionsKeepEveryScreenLeavableAndEveryAlarmRegistered) {
    if (!WholeApp::PackedTreeBuilt()) {
        GTEST_SKIP() << "the packed content tree is not built";
    }
    const auto seed = FromEnvironment("LARK_MONKEY_SEED");
    if (seed && GetParam() != kShortRunSeeds.front()) {
        GTEST_SKIP() << "one seed was asked for";
    }
    std::ofstream trace;
    if (const char* path = std::getenv("LARK_MONKEY_TRACE"); path != nullptr && *path != '\0') {
        trace.open(path);
    }
    RunMonkey(seed ? static_cast<std::uint32_t>(*seed) : GetParam(),
              FromEnvironment("LARK_MONKEY_ACTIONS").value_or(kShortRunActions),
              trace.is_open() ? &trace : nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShortRun, MonkeyRun, ::testing::ValuesIn(kShortRunSeeds));

// A failure names its seed; the seed must bring back the same run, frame for frame, or the
// failure cannot be looked at again.
TEST(MonkeyReplay, OneSeedReplaysTheSameActionsFramesAndScreens) {
    if (!WholeApp::PackedTreeBuilt()) {
        GTEST_SKIP() << "the packed content tree is not built";
    }
    const auto traced = [] {
        std::ostringstream trace;
        RunMonkey(kReplaySeed, kReplayActions, &trace);
        return trace.str();
    };
    const std::string first = traced();
    const std::string second = traced();
    ASSERT_FALSE(first.empty());
    std::istringstream a(first);
    std::istringstream b(second);
    std::string lineA;
    std::string lineB;
    for (int line = 1; std::getline(a, lineA); ++line) {
        ASSERT_TRUE(std::getline(b, lineB)) << "the replay ended before line " << line << ": " << lineA;
        ASSERT_EQ(lineB, lineA) << "the runs part at line " << line;
    }
    EXPECT_FALSE(std::getline(b, lineB)) << "the replay went on: " << lineB;
}

}  // namespace
}  // namespace lark::monkey
