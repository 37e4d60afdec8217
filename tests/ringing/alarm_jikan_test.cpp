// A ring from the scheduler's message to the home screen: the music at once, the slot lines once
// each in slot order, snooze and wake-up with what they store and register.
#include <fmt/format.h>

#include "alarms/timer/timer.h"
#include "content/dialogs/content_widgets.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/utilities/small_utilities.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "ringing_fixture.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::ringing::testing {
namespace {

using Phase = alarms::AlarmMessageManager::Phase;

// Starts each test with the app running on an empty screen and the character's lines already in
// memory, so that a ring finds them without a download.
class AlarmJikan : public RingingTest {
protected:
    void SetUp() override {
        StartApp();
        LoadCharacterLines();
    }
    // A button that does not exist counts as not shown, just like one switched off itself or
    // through a parent.
    bool Shown(const char* button) {
        SceneObject* object = app->Find(std::string("Canvas/Controls/") + button);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Runs until the bubble shows this line; gives the fake seconds it took.
    double UntilSaid(const std::string& line, double timeout = 20) {
        // Time is read from the fake clock, so the result does not depend on the machine's speed.
        // It counts from this call, not from the moment the last line began.
        const Instant from = device.clock.Now();
        EXPECT_TRUE(app->RunUntil([&] { return Subtitle() == line; }, timeout)) << "never said " << line;
        return std::chrono::duration<double>(device.clock.Now() - from).count();
    }
    int AlarmStream() { return device.streamVolume.GetVolume(device::AudioStream::Alarm); }
};

TEST_F(AlarmJikan, ARingPlaysAtOnceSaysTheSlotLinesInOrderAndSnoozeRegistersTheSnooze) {
    // Slots 1, 2 and 4 set, 3 and 5 empty; slots 1 and 4 name the same voice set's line.
    RingAt(WithSlots(Alarm(0, 7, 0), {{1, 0}, {2, 1}, {4, 0}}), "2026-12-28 06:59:59");
    // RingAt has run just two frames since the scene appeared, so the music cannot have waited for
    // a voice line.
    EXPECT_TRUE(wavPlayer.bgmPlaying) << "the music starts with the screen";
    EXPECT_FLOAT_EQ(wavPlayer.bgmVolume, alarms::AlarmMessageManager::kMusicVolume);
    EXPECT_TRUE(device.activity.keepScreenOn);
    EXPECT_FALSE(alarms::LarkAlarmReceiver::alarmReceived);
    EXPECT_TRUE(Shown("Wakeup"));
    EXPECT_TRUE(Shown("Snooze"));
    EXPECT_FALSE(Shown("NoSnoozeWakeup"));
    // The music stream is held at 0 during a ring.
    EXPECT_EQ(device.streamVolume.GetVolume(device::AudioStream::Music), 0);
    ASSERT_NE(stage::ZoomDrag::live2dCam(), nullptr);
    // The size 0.8 and the height -0.25 are the values the fixture gives its character for alarms.
    EXPECT_FLOAT_EQ(stage::ZoomDrag::live2dCam()->orthographicSize, 0.8f) << "the character's alarm framing";
    EXPECT_FLOAT_EQ(stage::ZoomDrag::camPos().y, -0.25f);

    UntilSaid("al1", 3);
    // Each line waits its clip plus 2 s per phrase: 1.5 + 2, then 3 + 2.
    EXPECT_NEAR(UntilSaid("al2"), 3.5, 0.2);
    // UntilSaid counts only from its own call, so the second that passes here is added back below:
    // about 4 + 1 = 5.
    app->RunFor(1);
    EXPECT_NEAR(UntilSaid("al1") + 1, 5.0, 0.2);
    // The empty slots 3 and 5 add no part, while slots 1 and 4 keep one each although they name
    // the same line.
    ASSERT_EQ(Screen().AlarmSpeakParts.size(), 3u);
    // The count is taken once the last line has begun. The 15 seconds that follow are far longer
    // than that line's 3.5, so a second pass through the slots would show up as more plays.
    const std::size_t wavPlays = wavPlayer.plays.size();
    EXPECT_GE(wavPlays, 3u) << "every clip is played by the WAV player too";
    app->RunFor(15);
    EXPECT_EQ(wavPlayer.plays.size(), wavPlays) << "each line is said once";
    EXPECT_TRUE(wavPlayer.bgmPlaying) << "the music goes on";

    app->Back();
    app->Frames(3);
    EXPECT_EQ(SceneName(), "AlarmJikan") << "the back key does nothing here";

    // The clock is moved to half a minute past the alarm to tell two rules apart: the snooze
    // counts five minutes from the tap, giving 07:05:30, and not from the alarm's own time, which
    // would give 07:05:00.
    SetLocal("2026-12-28 07:00:30");
    app->Tap("Canvas/Controls/Snooze");
    app->Frame();
    EXPECT_FALSE(wavPlayer.bgmPlaying);
    EXPECT_FALSE(Shown("Wakeup"));
    // The snooze is registered under the alarm's own id and is the only ring.
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{0, "2026-12-28 07:05:30"}}));
    const auto stored = Store::Load(0);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isSnoozing);
    EXPECT_TRUE(stored->wasSnoozed);
    // The snooze line is still said after the buttons have gone, and the home screen follows it.
    UntilSaid("snooze1", 3);
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    EXPECT_FALSE(device.activity.keepScreenOn);

    // The snooze ring offers no second snooze; waking switches the one-shot alarm off.
    ASSERT_TRUE(app->RunUntil([&] { return scheduler.DeliverDue() > 0; }, 6 * 60));
    // The six minutes allowed above cover the five of the snooze, and the ring comes back through
    // the scheduler like the first one.
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
    app->Frames(2);
    EXPECT_TRUE(Shown("NoSnoozeWakeup"));
    EXPECT_FALSE(Shown("Snooze"));
    app->Tap("Canvas/Controls/NoSnoozeWakeup");
    app->Frame();
    EXPECT_FALSE(wavPlayer.bgmPlaying);
    // With no weekday set there is no next ring. The alarm stays in the store, but switched off
    // and with both snooze flags cleared.
    EXPECT_TRUE(scheduler.Rings().empty());
    EXPECT_FALSE(Store::Load(0)->isActive);
    EXPECT_FALSE(Store::Load(0)->isSnoozing);
    EXPECT_FALSE(Store::Load(0)->wasSnoozed);
    // A wake-up goes through the greeting, the date and the encouragement in this order, and only
    // then goes home.
    UntilSaid("ohayo1", 3);
    UntilSaid("date1");
    UntilSaid("ganba1");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 10));
    // The folder itself must still exist, since is_empty throws for a missing path.
    EXPECT_TRUE(fs::is_empty(folder / "private" / "TEMPWAV")) << "the screen leaves no WAV files";
}

TEST_F(AlarmJikan, ARepeatingAlarmWithoutSnoozeStaysOnAndAMutedAlarmStreamIsLifted) {
    // A muted alarm stream would make the ring silent, so the test starts from 0 to see it raised.
    // The music level of 0.6 is 9 of 15 steps and must come back later.
    device.streamVolume.SetVolume(device::AudioStream::Alarm, 0);
    device.streamVolume.SetVolume(device::AudioStream::Music, 0.6f);
    // A snooze of 0 minutes means the alarm offers none, so only the NoSnoozeWakeup button is
    // shown.
    AlarmInstance daily = Alarm(1, 7, 0, 0);
    // 28 December 2026 is a Monday, so the alarm rings that day and has Tuesday as its next one.
    daily.isMonday = daily.isTuesday = true;
    RingAt(daily, "2026-12-28 06:59:59");
    // 30 % of 15 is 4.5, which has to be rounded up to a whole step.
    EXPECT_EQ(AlarmStream(), 5) << "30 % of 15";
    EXPECT_TRUE(Shown("NoSnoozeWakeup"));
    EXPECT_FALSE(Shown("Snooze"));
    // While the alarm rings, the phone's volume keys act on the alarm stream; the end of the test
    // sees them given back.
    EXPECT_TRUE(device.streamVolume.IsPhysicalVolumeButtonAlarmStream());

    // A pause gives the user's music volume back and pauses the music; resuming undoes both.
    app->Engine().SetPaused(true);
    app->Frame();
    EXPECT_EQ(device.streamVolume.GetVolume(device::AudioStream::Music), 9);
    EXPECT_FALSE(wavPlayer.bgmPlaying);
    app->Engine().SetPaused(false);
    app->Frames(2);
    EXPECT_EQ(device.streamVolume.GetVolume(device::AudioStream::Music), 0);
    EXPECT_TRUE(wavPlayer.bgmPlaying);

    app->Tap("Canvas/Controls/NoSnoozeWakeup");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 20));
    EXPECT_TRUE(Store::Load(1)->isActive);
    // Waking from a repeating alarm leaves it on and registers the next chosen weekday at the
    // alarm's own time.
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{1, "2026-12-29 07:00:00"}}));
    EXPECT_EQ(AlarmStream(), 5) << "the lifted alarm stream stays";
    // The music stream returns to the user's 9, though it was put to 0 twice: at the ring and
    // again on resuming.
    EXPECT_EQ(device.streamVolume.GetVolume(device::AudioStream::Music), 9);
    EXPECT_FALSE(device.streamVolume.IsPhysicalVolumeButtonAlarmStream());
}

TEST_F(AlarmJikan, ARingOverACoveredScreenCanStillBeAnswered) {
    // The download window and a screen switch's cover, kept across loads, each taking every touch.
    for (const auto& [name, order] :
         {std::pair{"DownloadWindow", content::widgets::kWindowSortingOrder},
          std::pair{"Teleporter", foundation::Teleporter<foundation::RaycastBlocker>::kSortingOrder}}) {
        // The covers use the sorting orders of the real windows, so the tap on Snooze lands only
        // if the ringing controls come out on top of both.
        SceneObject& cover = foundation::build::OverlayCanvas(app->Engine().CreateObject(name), order);
        foundation::build::RoundedPanel(foundation::build::Fill(cover, "Shade"), kBlack, 0);
        // Without this the covers would go with the old scene when the ringing screen loads, and
        // nothing would be in the way.
        app->Engine().KeepAcrossLoads(cover);
    }
    // These three locks are shared by the whole app and are not tied to a scene. A ring that comes
    // while they are set has to lift them, or the tap on Snooze would do nothing.
    foundation::RaycastBlocker::Instance().SetRaycastBlock(true);
    foundation::LarkButton::SetAllInteractable(false);
    foundation::BackButton::Instance().isBlockingBackButton = true;
    RingAt(Alarm(0, 7, 0), "2026-12-28 06:59:59");
    app->Tap("Canvas/Controls/Snooze");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 10));
    // The locks must also stay lifted on the home screen, which would otherwise take no touches.
    EXPECT_FALSE(foundation::RaycastBlocker::Instance().IsRaycastBlock());
    EXPECT_TRUE(foundation::LarkButton::AllInteractable());
}

TEST_F(AlarmJikan, ARingOverEachOfTheseScreensMidUseCanBeSnoozedAndTheHomeScreenWorksAfter) {
    // Each pair is a screen and the button that puts it in use; an empty path means there is
    // nothing to press.
    const std::vector<std::pair<std::string, std::string>> screens = {{"Timer", "Canvas/Main/Start"},
                                                                      {"Stopwatch", "Canvas/Start2"},
                                                                      {"OyasumiMode", ""},
                                                                      {"HomeScene", ""}};
    int minute = 0;
    for (const auto& [screen, press] : screens) {
        SCOPED_TRACE(screen);
        OpenFromHome(screen);
        if (screen == "Timer") {
            // The timer is given a length before Start is tapped, so that it has something to
            // count down.
            alarms::Timer_Setting::scrollValue = alarms::TimerPreset{0, 30, 0};
        }
        if (!press.empty()) {
            app->RunFor(1.1);
            app->Tap(press);
            app->Frames(3);
        }
        // Each round rings one minute later than the last, so the clock only moves forward. The
        // first has minute 1: an alarm at 07:01, reached from 07:00:59.
        ++minute;
        RingAt(Alarm(0, 7, minute), fmt::format("2026-12-28 07:{:02}:59", minute - 1));
        EXPECT_TRUE(wavPlayer.bgmPlaying);
        app->Tap("Canvas/Controls/Snooze");
        ASSERT_TRUE(app->RunUntilScene("HomeScene", 10));
        // Timer, stopwatch and sleep mode may each have left the back key or the buttons locked
        // when the ring cut in, so both are looked at after every round.
        EXPECT_FALSE(foundation::BackButton::Instance().isBlockingBackButton);
        EXPECT_TRUE(foundation::LarkButton::AllInteractable());
    }
}

TEST_F(AlarmJikan, OnTheBirthdayOnlyTheFirstWakeUpOfTheDaySaysTheBirthdayLine) {
    // The birthday is the day on which the fixture's clock stands.
    foundation::SaveData::UserSettings::SetBirthday_Month(12);
    foundation::SaveData::UserSettings::SetBirthday_Day(28);
    AlarmInstance daily = Alarm(0, 7, 0, 0);
    daily.isMonday = true;
    RingAt(daily, "2026-12-28 06:59:59");
    app->Tap("Canvas/Controls/NoSnoozeWakeup");
    // The birthday line comes within the time in which the greeting is otherwise expected.
    UntilSaid("bday1", 3);
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    const auto last = foundation::SaveData::UserSettings::lastBirthday();
    ASSERT_TRUE(last);
    // The date is stored with its year, and this is what marks the line as said for the day.
    EXPECT_EQ((std::array{last->year, last->month, last->day}), (std::array{2026, 12, 28}));

    // A different alarm an hour later shows that the mark belongs to the day and not to the alarm:
    // its wake-up opens with the usual greeting.
    RingAt(Alarm(1, 8, 0, 0), "2026-12-28 07:59:59");
    app->Tap("Canvas/Controls/NoSnoozeWakeup");
    UntilSaid("ohayo1", 3);
}

TEST_F(AlarmJikan, ASlotLineMarkedToSkipTheGreetingStartsTheWakeUpWithTheDate) {
    // Index 2 is al3, the one line of the test voice set that is marked to skip the greeting.
    RingAt(WithSlots(Alarm(0, 7, 0), {{1, 2}}), "2026-12-28 06:59:59");
    UntilSaid("al3", 3);
    app->Tap("Canvas/Controls/Wakeup");
    // The short limit matters: the date has to come first, not after a greeting.
    UntilSaid("date1", 3);
    UntilSaid("ganba1");
}

// Runs the app with no lines in memory and an empty bundle cache, to show that a ring never
// depends on its voices.
class AlarmJikanWithoutContent : public RingingTest {
protected:
    void SetUp() override { StartApp(); }
};

TEST_F(AlarmJikanWithoutContent, WithNoLinesAndNoServerTheRingStillEndsAtHome) {
    // A voice set that is not loaded and cannot be fetched, an index beyond the list, no groups.
    AlarmInstance alarm = WithSlots(Alarm(0, 7, 0), {{1, 0}});
    // Slot 1 names the known test set, which this fixture does not load, and slot 2 a set that has
    // no bundle at all.
    alarm.alarmVoiceSlot2_itemID = "c001.missing.set";
    RingAt(alarm, "2026-12-28 06:59:59");
    EXPECT_TRUE(wavPlayer.bgmPlaying);
    // Three times the bundle wait is long enough to give up on both sets one after the other.
    app->RunFor(alarms::AlarmMessageManager::kBundleWaitSeconds * 3);
    EXPECT_TRUE(Screen().AlarmSpeakParts.empty());
    // The ring can still be answered although it has nothing to say.
    EXPECT_TRUE(Screen().ButtonShown(Screen().Snooze));
    app->Tap("Canvas/Controls/Wakeup");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    EXPECT_FALSE(Store::Load(0)->isActive);
}

TEST_F(AlarmJikanWithoutContent, AWakeUpForAMissingAlarmWakesAtOnceAndSavesNothing) {
    // Alarm 2 is stored as a bystander: the message below names alarm 4, and nothing about alarm 2
    // may change.
    ASSERT_TRUE(Store::Save(Alarm(2, 8, 0)));
    alarms::Alarm_Settings::ScheduleAllAlarms();
    // The message is posted straight to the receiver, because the scheduler has no ring for an
    // alarm that is not stored.
    device.messages.Post({"AlarmReceiver", "OnAlarmReceive", R"({"alarmID":4,"remainingDuration":0})"});
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
    app->Frame();
    // With no alarm to snooze or switch off, the screen goes straight to waking and offers no
    // button.
    EXPECT_EQ(Screen().phase(), Phase::Waking);
    EXPECT_FALSE(Screen().ButtonShown(Screen().Wakeup));
    EXPECT_FALSE(Screen().ButtonShown(Screen().NoSnoozeWakeup));
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    // No entry for alarm 4 has been made, and alarm 2 keeps its state and its ring.
    EXPECT_EQ(Store::GetAlarmNumber(), 1);
    EXPECT_TRUE(Store::Load(2)->isActive);
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{2, "2026-12-28 08:00:00"}}));
}

}  // namespace
}  // namespace lark::ringing::testing
