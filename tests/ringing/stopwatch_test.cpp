// The stopwatch driven by taps: start, stop, resume, clear, the stored flags, the milestones and
// what the line tags read of it.
#include "alarms/stopwatch/stopwatch.h"
#include "alarms/timer/timer.h"
#include "ringing_fixture.h"
#include "voice/tags/line_facts.h"

namespace lark::ringing::testing {
namespace {

using Serifu = alarms::Stopwatch_SpeakParts::Speaker::Serifu;

// Records the generated line texts in said. SetUp loads the lines before it opens the screen, and
// it subscribes last, so nothing generated while the screen opens is in said.
class StopwatchScreen : public RingingTest {
protected:
    void SetUp() override {
        StartApp();
        LoadLines(kFunctionBundle, "c001.f.voice",
                  {{"swstart", "ストップウォッチ開始", 0.5},
                   {"swstop", "ストップウォッチ終了", 0.5},
                   {"sw10", "ストップウォッチ_10sec", 0.5},
                   {"sw1m", "ストップウォッチ_1min", 0.5},
                   {"sw1h", "ストップウォッチ_1h", 0.5}},
                  true);
        OpenFromHome("Stopwatch");
        lineSubscription = voice::SpeakPartPlayer::AddOnGeneratedListener(
            [this](const std::string& text) { said.push_back(text); });
    }
    // The listener holds this, so it has to go before the fixture does.
    void TearDown() override { voice::SpeakPartPlayer::RemoveOnGeneratedListener(lineSubscription); }

    std::string Display() { return alarms::StopwatchManager::instance()->text->Shown(); }
    // The display in seconds; a tap and its frame add a frame or two to every span.
    double Seconds() {
        // A field that sscanf can't read stays 0. A display of "00:01:12.3" gives 0, 1, 12 and 3,
        // which makes 72.3.
        int h = 0, m = 0, s = 0, tenths = 0;
        std::sscanf(Display().c_str(), "%d:%d:%d.%d", &h, &m, &s, &tenths);
        return h * 3600 + m * 60 + s + tenths / 10.0;
    }
    bool Shown(const std::string& name) {
        SceneObject* object = app->Find("Canvas/" + name);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The wait counts: a running stopwatch moves on by 1.1 s before the tap lands.
    void Press(const std::string& name) {
        app->RunFor(1.1);  // a button takes one click a second
        app->Tap("Canvas/" + name);
        app->Frame();
    }
    // The fallback of -1 keeps a key that was never written apart from a stored 0.
    int Stored(const char* key) { return device.preferences.GetInt(key, -1); }

    std::vector<std::string> said;
    SubscriptionId lineSubscription = 0;
};

TEST_F(StopwatchScreen, StopResumesWhereItStoppedAndClearStartsAgainFromZero) {
    EXPECT_TRUE(Shown("Start2"));
    EXPECT_FALSE(Shown("Clear"));
    Press("Start2");
    EXPECT_TRUE(Shown("Stop"));
    EXPECT_FALSE(Shown("Header/Back"));
    app->RunFor(5.3);
    // Tapped directly, because Press would add its 1.1 s to the span measured below.
    app->Tap("Canvas/Stop");
    app->Frame();
    const double stopped = Seconds();
    EXPECT_NEAR(stopped, 5.3, 0.15);
    EXPECT_TRUE(Shown("Start") && Shown("Clear") && Shown("Header/Back"));
    EXPECT_FALSE(Shown("Start2"));
    // The two flags lie under each other's names.
    EXPECT_EQ(Stored("IS_STOPWATCH_RUNNING"), 1);
    EXPECT_EQ(Stored("IS_STOPWATCH_CLEARED"), 0);
    ASSERT_TRUE(voice::Facts().StopwatchShown());
    // Whole hours, minutes and seconds: about 5.3 s reads as 0, 0, 5, with the tenths dropped.
    EXPECT_EQ(*voice::Facts().StopwatchShown(), (std::array{0, 0, 5}));

    Press("Start");
    app->RunFor(0.3);
    // Press let 1.1 s go by while the watch stood still. Had the pause been counted, the display
    // would be far outside the tolerance of 0.15.
    EXPECT_NEAR(Seconds(), stopped + 0.3, 0.15) << "the run continues";
    Press("Stop");
    Press("Clear");
    EXPECT_EQ(Display(), "00:00:00.0");
    Press("Start");
    app->RunFor(0.5);
    EXPECT_NEAR(Seconds(), 0.5, 0.15);
}

TEST_F(StopwatchScreen, AStoppedRunIsNotResumedOnTheNextVisit) {
    Press("Start2");
    app->RunFor(3);
    Press("Stop");
    Press("Header/Back");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 3));
    foundation::StackSceneManager::SceneChange("Stopwatch");
    ASSERT_TRUE(app->RunUntilScene("Stopwatch", 3));
    // The time of the old run is still stored, yet the next start has to begin at zero. A resumed
    // run would show over 4 s here.
    EXPECT_NE(device.preferences.GetString("STOPWATCH_ELAPSED_TIME", ""), "");
    Press("Start2");
    app->RunFor(0.5);
    EXPECT_NEAR(Seconds(), 0.5, 0.15);
}

TEST_F(StopwatchScreen, MilestonesAreSaidOnceAndNotForASecondSpentPaused) {
    auto& lines = *alarms::Stopwatch_SpeakParts::instance();
    lines.speakers = {{10, Serifu::Second},
                      {10, Serifu::Minute},
                      {20, Serifu::Minute},
                      {60, Serifu::Minute},
                      {3600, Serifu::Hour}};
    Press("Start2");
    // Drops what the start itself announced, so that said holds only what comes after it.
    said.clear();
    app->RunFor(12);
    EXPECT_EQ(said, std::vector<std::string>{"sw10"}) << "only the first of two milestones at 10 s";
    // The frames stop across the 20 s mark: it is not said.
    app->Skip(9);
    app->RunFor(42);
    // The clock reads 12 + 9 = 21 s after the skip and about 63 s now. The marks at 20 s and 60 s
    // share one line, so a late 20 s announcement would show up as a second "sw1m".
    EXPECT_EQ(said, (std::vector<std::string>{"sw10", "sw1m"}));
    // A day later the hours start again at 00 and the run goes on.
    app->Skip(24 * 3600);
    app->Frame();
    // About 63 s plus 24 hours would be 24:01:03, and the hours wrap to 00.
    EXPECT_TRUE(Display().starts_with("00:01:")) << Display();
    EXPECT_TRUE(Shown("Stop"));
}

TEST_F(StopwatchScreen, TheLineTagsReadTheTimerPresetAndItsRemainingTime) {
    alarms::Timer_Setting::scrollValue = alarms::TimerPreset{1, 2, 3};
    EXPECT_EQ(voice::Facts().TimerSetting(), (std::array{1, 2, 3}));
    EXPECT_FALSE(voice::Facts().TimerRemainingSeconds()) << "no countdown runs";
}

}  // namespace
}  // namespace lark::ringing::testing
