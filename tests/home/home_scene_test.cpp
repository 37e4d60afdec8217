// What every entry to the home screen does: the alarms are registered again, the tap and subtitle
// listeners exist once, the clock shows the local time, and nothing is left behind by leaving.
#include "alarms/store/alarm_store.h"
#include "home_fixture.h"
#include "stage/home/home_clock.h"
#include "stage/live2d/live2d_tap.h"
#include "stage/serifu/home_serifu_box.h"
#include "support/fake_alarm_scheduler.h"
#include "voice/playback/voice_speak.h"

namespace lark::stage::home::testing {
namespace {

class HomeScene : public HomeTest {
protected:
    lark::testing::FakeAlarmScheduler scheduler{device.clock, device.messages};
};

TEST_F(HomeScene, EveryLoadRegistersTheAlarmsAgain) {
    device.alarmScheduler = &scheduler;
    StartApp();
    alarms::AlarmInstance alarm(7, 30, 5, true);
    alarm.ID = 0;
    ASSERT_TRUE(foundation::SaveData::Alarm::Save(alarm));
    ASSERT_TRUE(scheduler.Rings().empty());
    GoHome();
    EXPECT_EQ(scheduler.Rings().size(), 1u);
    // A system that lost its registrations gets them back on the next home screen.
    scheduler.CancelAlarm(0);
    ASSERT_TRUE(scheduler.Rings().empty());
    app->Engine().LoadScene("Blank");
    app->Frame();
    GoHome();
    EXPECT_EQ(scheduler.Rings().size(), 1u);
}

TEST_F(HomeScene, ReenteringKeepsOneTapListenerAndTheSubtitlesReachTheNewBubble) {
    StartApp();
    GoHome();
    // The voice player raises this when a line's audio begins; the bubble and the talk engine
    // listen while the home screen stands.
    const std::size_t listening = voice::VoiceSpeak::OnBeginPlayAudioClip->Count();
    app->Engine().LoadScene("Blank");
    app->Frames(2);
    EXPECT_EQ(Live2DTap::ListenerCount(), 0u) << "leaving removes the tap listener";
    GoHome();
    EXPECT_EQ(Live2DTap::ListenerCount(), 1u);
    EXPECT_EQ(voice::VoiceSpeak::OnBeginPlayAudioClip->Count(), listening);
    voice::VoiceSpeak::OnBeginPlayAudioClip->Raise("おはよう！");
    app->Frame();
    EXPECT_EQ(Home_SerifuBox::Instance()->text(), "おはよう！");
}

TEST_F(HomeScene, TheClockShowsTheLocalTimeAndDateInTheMenuLanguage) {
    struct Case {
        DateTime at;
        bool english;
        const char* time;
        const char* date;
    };
    const Case cases[] = {{{2026, 12, 29, 7, 5}, false, "7:05", "12月29日（火）"},
                          {{2026, 12, 29, 23, 59}, true, "23:59", "Tue, Dec 29"},
                          {{2027, 1, 3, 0, 0}, true, "0:00", "Sun, Jan 3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(HomeClock::TimeText(c.at), c.time);
        EXPECT_EQ(HomeClock::DateText(c.at, c.english), c.date);
    }
}

}  // namespace
}  // namespace lark::stage::home::testing
