// The wake-up: the system's message reaches "AlarmReceiver" and opens "AlarmJikan" with a copy of
// the stored alarm; the receiver also keeps the rings registered when the home screen loads.
#include "alarm_fixture.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/scheduling/alarm_info.h"
#include "content/bundles/asset_bundle_manager.h"

namespace lark::alarms::testing {
namespace {

// Follows a wake-up from the device's message to the ringing screen. Send posts what the system
// would: an object name, a method name and a JSON text with the alarm's ID. The receiver looks the
// alarm up in Store, hands a copy to AlarmJikanManager and opens "AlarmJikan"; that handed-over
// alarm is shared state which the ringing screen and Snooze work from. Other tests load
// "HomeScene" or switch the character, and check which rings and stored alarms result.
class WakeUp : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        StartApp();
    }
    void Send(const std::string& message) {
        device.messages.Post({"AlarmReceiver", "OnAlarmReceive", message});
    }
};

TEST_F(WakeUp, ADueRingOpensTheRingingScreenWithACopyOfTheAlarm) {
    SetLocal("2026-12-28 06:59:58");
    AlarmInstance alarm = Alarm(2, 7, 0);
    alarm.alarmVoiceSlot1_itemID = "c001.alarm.voice";
    ASSERT_TRUE(Store::Save(alarm));
    Alarm_Settings::ScheduleAllAlarms();

    // The ring is 2 s away at 06:59:58, so after 3 s it is due and can be delivered.
    app->RunFor(3);
    EXPECT_EQ(scheduler.DeliverDue(), 1);
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
    EXPECT_TRUE(LarkAlarmReceiver::alarmReceived);
    ASSERT_TRUE(AlarmJikanManager::alarmInstance().has_value());
    EXPECT_EQ(AlarmJikanManager::alarmInstance()->ID, 2);
    EXPECT_EQ(AlarmJikanManager::alarmInstance()->alarmVoiceSlot1_itemID, "c001.alarm.voice");
    // The stored alarm is left alone until the ringing screen saves it.
    EXPECT_EQ(*Store::Load(2), Store::LoadAll()[0]);
}

TEST_F(WakeUp, AWakeUpForAMissingAlarmHandsOverNoAlarm) {
    // An alarm left from before is planted here, so the test shows that a failed lookup clears it
    // instead of letting alarm 1 ring.
    AlarmJikanManager::SetAlarmInstance(Alarm(1, 6, 0));
    Send(R"({"alarmID":3,"remainingDuration":0})");
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
    EXPECT_FALSE(AlarmJikanManager::alarmInstance().has_value());
    EXPECT_TRUE(app->Logged("Failed to load alarm with ID : 3"));
}

TEST_F(WakeUp, ASnoozeAcrossAClockChangeRingsAfterItsMinutes) {
    // New York: the clocks go back at 02:00 summer time on 2027-11-07 and forward at 02:00 on
    // 2027-03-14. Each snooze is taken at 01:58 on the clock, for five minutes.
    RuleTimeZone newYork = RuleTimeZone::Named("NewYork");
    device.timeZoneOverride = &newYork;
    // The app from SetUp was started without the override, so it is replaced by one that starts in
    // New York time.
    app.reset();
    StartApp();
    struct Case {
        const char* nowUtc;
        const char* storedLocal;
    };
    // In November 05:58 UTC is 01:58 at UTC-4; five minutes later, past the change at 06:00 UTC,
    // the clock shows 01:03 at UTC-5. In March 06:58 UTC is 01:58 at UTC-5, and 07:03 UTC is 03:03
    // at UTC-4.
    for (const Case c : {Case{"2027-11-07 05:58:00", "2027-11-07 01:03:00"},
                         Case{"2027-03-14 06:58:00", "2027-03-14 03:03:00"}}) {
        SCOPED_TRACE(c.nowUtc);
        device.clock.SetNow(ParseDateTime(c.nowUtc).AsUtcInstant());
        AlarmInstance alarm = Alarm(0, 1, 50);
        ASSERT_TRUE(Store::Save(alarm));
        AlarmJikanManager::SetAlarmInstance(AlarmInstance::CopyOf(alarm));
        AlarmJikanManager::Snooze();

        const AlarmInstance stored = *Store::Load(0);
        EXPECT_TRUE(stored.isSnoozing);
        EXPECT_EQ(stored.SnoozeDate().ToString(), c.storedLocal);
        // The stored local time is not enough: 01:03 occurs twice on the November night. The
        // registered instant must lie five real minutes ahead, compared in whole seconds.
        EXPECT_EQ(scheduler.RingOf(0),
                  std::chrono::floor<std::chrono::seconds>(device.clock.Now()) + std::chrono::minutes(5));
    }
}

TEST_F(WakeUp, AMessageThatIsNoWakeUpIsLoggedAndIgnored) {
    Send("not json");
    app->Frames(3);
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "Empty");
    EXPECT_FALSE(LarkAlarmReceiver::alarmReceived);
}

TEST_F(WakeUp, ASecondReceiverDestroysItselfAndTheFirstKeepsListening) {
    SceneObject& second = app->Engine().CreateObject("Another");
    second.AddComponent<AlarmReceiver>();
    app->Frames(2);
    EXPECT_EQ(app->Find("Another"), nullptr);
    // Ensure hands back the receiver already registered, not a new one.
    EXPECT_EQ(&AlarmReceiver::Ensure(), AlarmReceiver::instance->Get());

    ASSERT_TRUE(Store::Save(Alarm(0, 6, 0)));
    Send(R"({"alarmID":0,"remainingDuration":-1})");
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
    EXPECT_EQ(AlarmJikanManager::alarmInstance()->ID, 0);
}

TEST_F(WakeUp, LoadingTheHomeScreenRegistersTheAlarms) {
    ASSERT_TRUE(Store::Save(Alarm(0, 13, 0)));
    // Saving alone registers nothing, so the ring found below comes from loading the home screen.
    EXPECT_TRUE(scheduler.Rings().empty());
    app->Engine().LoadScene("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{0, "2026-12-28 13:00:00"}}));
}

TEST_F(WakeUp, WithoutTheOverlayPermissionPassedOneShotAlarmsAreSwitchedOff) {
    device.activity.androidQ = true;
    SetLocal("2026-12-28 12:50:00");
    ASSERT_TRUE(Store::Save(Alarm(0, 13, 0)));
    AlarmInstance daily = Alarm(1, 13, 0);
    // 2026-12-28 is a Monday, so after 13:00 this alarm's next ring is on Tuesday the 29th.
    daily.isMonday = daily.isTuesday = true;
    ASSERT_TRUE(Store::Save(Alarm(2, 12, 59)));
    ASSERT_TRUE(Store::Save(daily));
    Alarm_Settings::ScheduleAllAlarms();

    device.activity.canDrawOverlays = false;
    // 599 s after writing, the 13:00 alarm's file says 600: not yet passed; the 12:59 one has.
    SetLocal("2026-12-28 12:59:59");
    app->Engine().LoadScene("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    EXPECT_TRUE(Store::Load(0)->isActive);
    // The 12:59 alarm was 540 s away at 12:50:00 and 599 s have gone by, so it counts as passed.
    EXPECT_FALSE(Store::Load(2)->isActive);

    // That load wrote the files again: 13:00 was then 1 s away.
    SetLocal("2026-12-28 13:00:01");
    // Leaving for another scene first makes the home screen load anew, which is what triggers the
    // check.
    app->Engine().LoadScene("Empty");
    app->Frames(2);
    app->Engine().LoadScene("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    // The file now says 1 s and 2 s have passed, so the one-shot alarm is switched off; the
    // repeating one at the same time stays on.
    EXPECT_FALSE(Store::Load(0)->isActive);
    EXPECT_TRUE(Store::Load(1)->isActive);
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{1, "2026-12-29 13:00:00"}}));
}

TEST_F(WakeUp, ACharacterSwitchReschedulesTheNewCharactersAlarmsAndAlwaysFinishes) {
    ASSERT_TRUE(Store::Save(Alarm(0, 13, 0)));
    Alarm_Settings::ScheduleAllAlarms();
    characterId = "c002";
    AlarmInstance theirs = Alarm(3, 15, 0);
    theirs.alarmVoiceSlot1_itemID = "c002.alarm.set";
    theirs.alarmVoiceSlot2_itemID = "c002.alarm.set";
    // Written directly to the preferences, so that the reload has to find the alarm by itself
    // under c002's key.
    device.preferences.SetString("c002AlarmInstance3", ToJsonText(theirs));

    // The character switch starts the reload from a worker; it answers on the main thread.
    bool done = false;
    bool onMain = false;
    auto started = app->Engine().Workers().Run([&] {
        Store::LoadAlarmBundleForCurrentCharacer([&] {
            onMain = app->Engine().IsMainThread();
            done = true;
        });
    });
    // Nothing serves the bundle; the reload still finishes within its wait.
    ASSERT_TRUE(app->RunUntil([&] { return done; }, Store::kBundleWaitSeconds + 5));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(started.IsDone());
    // The 13:00 ring of c001 is gone although it was the sooner one, while its stored record
    // stays.
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{3, "2026-12-28 15:00:00"}}));
    ASSERT_EQ(Store::GetAlarmNumber(), 1);
    EXPECT_TRUE(device.preferences.HasKey("c001AlarmInstance0"));
    // Two slots use the same set, yet its voice and script bundles are named once.
    EXPECT_EQ(Store::AlarmBundleNames(),
              (std::vector<std::string>{"c002_alarm_set", "c002_alarm_set_script"}));
    EXPECT_FALSE(content::AssetBundleManager::IsBundleLoaded("c002_alarm_set"));
}

}  // namespace
}  // namespace lark::alarms::testing
