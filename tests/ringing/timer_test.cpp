// The countdown timer: its announcement schedule, and the screen driven by taps through setting,
// starting, stopping, running out and going back.
#include "alarms/timer/timer.h"
#include "foundation/navigation/back_button.h"
#include "ringing_fixture.h"

namespace lark::ringing::testing {
namespace {

using alarms::Timer_Instance;
using Line = Timer_Instance::Line;

// The announcements of a countdown from `preset` seconds, one tick per displayed second.
std::vector<std::pair<int, Line>> Schedule(int preset) {
    // Walks the pairs of last and shown value that a countdown without stalls passes through. For
    // 7 these are (7, 6), (6, 5) and so on to (2, 1): the preset is never a shown value, and 0 is
    // left out.
    std::vector<std::pair<int, Line>> said;
    for (int shown = preset - 1, last = preset; shown >= 1; last = shown--) {
        if (Line line = Timer_Instance::LineFor(last, shown); line != Line::None) {
            said.emplace_back(shown, line);
        }
    }
    return said;
}

TEST(TimerSchedule, AnnouncesAtTheMarksButNeverTheStartingValue) {
    using S = std::vector<std::pair<int, Line>>;
    // A mark counts when the display arrives at it. From 601 the first tick shows 600 and
    // announces it, while from 300 the mark at 300 is the starting value and stays silent.
    const std::map<int, S> cases = {
        {25 * 60,
         {{1200, Line::Minutes},
          {600, Line::Minutes},
          {300, Line::Minutes},
          {60, Line::Minutes},
          {5, Line::Counting}}},
        {601, {{600, Line::Minutes}, {300, Line::Minutes}, {60, Line::Minutes}, {5, Line::Counting}}},
        {300, {{60, Line::Minutes}, {5, Line::Counting}}},
        // Exactly a minute: only the counting line, which must still come.
        {60, {{5, Line::Counting}}},
        {7, {{5, Line::Counting}}},
    };
    for (const auto& [preset, expected] : cases) {
        EXPECT_EQ(Schedule(preset), expected) << preset << " s";
    }
    const S twoHours = Schedule(2 * 3600);
    // An assertion, because the fixed indices below would read past the end of a shorter schedule.
    ASSERT_GE(twoHours.size(), 7u);
    EXPECT_EQ(twoHours.front(), std::pair(6600, Line::Hours)) << "silent until 1:50:00";
    EXPECT_EQ(twoHours[5], std::pair(3600, Line::Hours));
    // The line changes from hours to minutes below 3600: the sixth announcement still names hours,
    // the seventh, at 50 minutes, names minutes.
    EXPECT_EQ(twoHours[6], std::pair(3000, Line::Minutes));
}

TEST(TimerSchedule, AMarkSkippedByAStallIsAnnouncedAtTheNextTick) {
    // LineFor has to look at the whole span between the two values, not at equality: 603 to 590
    // jumps over 600, 9 to 3 over 5, and 62 to 58 over 60. A span that ends at 0 gives None even
    // though it also jumps over 5.
    EXPECT_EQ(Timer_Instance::LineFor(603, 590), Line::Minutes);
    EXPECT_EQ(Timer_Instance::LineFor(9, 3), Line::Counting);
    EXPECT_EQ(Timer_Instance::LineFor(62, 58), Line::Minutes);
    EXPECT_EQ(Timer_Instance::LineFor(7, 0), Line::None) << "the end is no announcement";
}

TEST(TimerCounting, TheBracketedPartsComeOnceEachInOrder) {
    // Text outside the brackets is dropped, and so is the second [5] at the end.
    EXPECT_EQ(alarms::Timer_SpeakParts::CountingParts("ご[5]よん[4][3]に[2][1]！[5]"),
              (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_TRUE(alarms::Timer_SpeakParts::CountingParts("no brackets").empty());
}

// Leaves opening to each test, since one of them runs without voice lines.
class TimerScreen : public RingingTest {
protected:
    // The lines are loaded before the screen opens, because the screen speaks on entry: the bubble
    // shows "tset" right after Open. The bracketed text of "tstop" supplies the digits of the
    // final count.
    void Open(bool withLines = true) {
        StartApp();
        if (withLines) {
            LoadLines(kFunctionBundle, "c001.f.voice",
                      {{"tset", "タイマーセット", 1},
                       {"tstart", "タイマー開始", 1},
                       {"thour", "タイマー_hour", 1},
                       {"tmin", "タイマー_min", 1},
                       {"tstop", "タイマー終了", 5.5, false, "[5]ご[4]よん[3]さん[2]に[1]いち"}},
                      true);
        }
        OpenFromHome("Timer");
    }
    // Dereferences the instance unchecked, so call it only while the Timer scene is open.
    alarms::Timer& Screen() { return *alarms::Timer::instance(); }
    std::string Digits() { return Screen().text->Shown(); }
    bool Shown(const std::string& path) {
        SceneObject* object = app->Find("Canvas/" + path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Goes through the setting panel as a user would, except that the drums are set by code. It
    // does not check that OK was accepted: with a preset that is too short the panel stays open. A
    // failed assertion in here leaves only this helper, not the calling test.
    void SetDrums(int h, int m, int s) {
        // A button takes one click a second.
        app->RunFor(1.1);
        app->Tap("Canvas/Main/Setting");
        app->Frame();
        ASSERT_TRUE(Shown("TimerSetting"));
        Screen().timerSetting->SetScrollerNumber(h, m, s);
        app->Frames(2);
        app->Tap("Canvas/TimerSetting/Panel/OK");
        app->Frame();
    }
    // Everything the bubble showed from now on, in order, while running for this long.
    std::vector<std::string> BubbleFor(double seconds) {
        std::vector<std::string> seen;
        // The deadline is on the device's clock, which moves with the frames run below.
        const Instant until =
            device.clock.Now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (device.clock.Now() < until) {
            app->Frame();
            // Samples the bubble once a frame and keeps changes only. Empty moments are skipped,
            // so the same text shown twice with nothing else in between counts once.
            if (const std::string now = Subtitle(); !now.empty() && (seen.empty() || seen.back() != now)) {
                seen.push_back(now);
            }
        }
        return seen;
    }
};

TEST_F(TimerScreen, ASetCountdownAnnouncesCountsDownInTheBubbleAndEndsWithTheJingle) {
    Open();
    EXPECT_EQ(BubbleFor(0.5), std::vector<std::string>{"tset"});
    SetDrums(0, 0, 6);
    EXPECT_TRUE(Shown("Error7Seconds")) << "6 s is too short";
    app->Tap("Canvas/Error7Seconds/Panel/OK");
    app->Frame();
    // The setting panel is still open after the refusal, so the drums are set again in place. 70 s
    // is long enough to pass the one-minute mark as well as the final count.
    Screen().timerSetting->SetScrollerNumber(0, 1, 10);
    // This same OK took a click moments ago and would not take another within the second.
    app->RunFor(1.1);
    app->Tap("Canvas/TimerSetting/Panel/OK");
    app->Frame();
    EXPECT_FALSE(Shown("TimerSetting"));
    EXPECT_EQ(Digits(), "00:01:10");
    EXPECT_EQ(alarms::Timer_Setting::scrollValue.Get(), (alarms::TimerPreset{0, 1, 10}));

    EXPECT_EQ(BubbleFor(1.1), std::vector<std::string>{"tstart"}) << "the confirmation names the preset";
    app->Tap("Canvas/Main/Start");
    app->Frame();
    EXPECT_TRUE(Shown("Stop"));
    EXPECT_FALSE(Shown("Main/Start"));
    EXPECT_FALSE(Shown("Header/Back"));
    // While the countdown runs, both ways back are shut: the button in the header is hidden and
    // the system's back button is blocked.
    EXPECT_TRUE(foundation::BackButton::Instance().isBlockingBackButton);
    EXPECT_EQ(device.preferences.GetInt("THROW_NOTIFICATION", 0), 1);
    // 70 s to run out, then the grace period before the screen returns to idle, and a second to
    // spare.
    const auto seen = BubbleFor(70 + alarms::Timer::kEndGraceSeconds + 1);
    // "tmin" comes at 60 s, the digits come from the bracketed line, and the closing "tset"
    // belongs to the return to idle.
    EXPECT_EQ(seen, (std::vector<std::string>{"tmin", "5", "4", "3", "2", "1", "tset"}));
    EXPECT_EQ(Jingles(), 1);
    EXPECT_EQ(Digits(), "00:00:00");
    EXPECT_EQ(Timer_Instance::instance(), nullptr);
    EXPECT_TRUE(Shown("Main/Start")) << "back to idle";
    EXPECT_FALSE(foundation::BackButton::Instance().isBlockingBackButton);
}

TEST_F(TimerScreen, StoppingKeepsTheRemainingTimeAsThePresetAndStartContinuesFromIt) {
    Open();
    SetDrums(0, 12, 40);
    app->Tap("Canvas/Main/Start");
    app->RunFor(6.2);
    app->Tap("Canvas/Stop");
    app->Frame();
    // 12:40 is 760 s. Less about 6.2 s that leaves some 753.8 s, and the fraction is dropped: 753
    // s, or 12:33.
    EXPECT_EQ(alarms::Timer_Setting::scrollValue.Get(), (alarms::TimerPreset{0, 12, 33}));
    EXPECT_EQ(Digits(), "00:12:33");
    EXPECT_EQ(Timer_Instance::instance(), nullptr);
    app->RunFor(1.1);
    app->Tap("Canvas/Main/Start");
    app->RunFor(0.5);
    // The new run starts from the whole 753 s, so half a second later 752 is shown. Had the
    // fraction been kept, about 753.3 s would be left and the display would still read 12:33.
    EXPECT_EQ(Digits(), "00:12:32");

    // Stopping during the counting line plays no jingle.
    app->RunFor(1.1);
    app->Tap("Canvas/Stop");
    SetDrums(0, 0, 8);
    app->RunFor(1.1);
    app->Tap("Canvas/Main/Start");
    // About 4 s of 8 are left, which is past the mark at 5 s, so the count is under way.
    app->RunFor(4);
    app->Tap("Canvas/Stop");
    // Longer than the rest of the countdown, so a run that had not really stopped would reach its
    // jingle.
    app->RunFor(8);
    EXPECT_EQ(Jingles(), 0);

    // The back button zeroes the preset for the next visit.
    app->RunFor(1.1);
    app->Tap("Canvas/Header/Back");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 3));
    foundation::StackSceneManager::SceneChange("Timer");
    ASSERT_TRUE(app->RunUntilScene("Timer", 3));
    // The visit before ended with time left on a stopped countdown, so zeros here can only come
    // from the way back.
    app->Frame();
    EXPECT_EQ(Digits(), "00:00:00");
}

TEST_F(TimerScreen, WithoutLinesAndAcrossAStallTheEndStillPlaysTheJingle) {
    Open(false);
    SetDrums(0, 1, 0);
    app->RunFor(1.1);
    app->Tap("Canvas/Main/Start");
    app->RunFor(2);
    // The frames stop for longer than the rest of the countdown.
    app->Skip(80);
    // About 58 s were left and 80 have gone by. These few frames have to notice the end, play the
    // jingle once and bring the screen back to idle.
    app->Frames(3);
    EXPECT_EQ(Jingles(), 1);
    EXPECT_EQ(Digits(), "00:00:00");
    EXPECT_TRUE(Shown("Main/Start"));
}

}  // namespace
}  // namespace lark::ringing::testing
