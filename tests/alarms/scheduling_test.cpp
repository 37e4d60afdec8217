// Registering rings: after a pass the soonest ring of all switched-on alarms is registered.
#include <filesystem>
#include <fstream>

#include "alarm_fixture.h"
#include "alarms/scheduling/alarm_info.h"

namespace lark::alarms::testing {
namespace {

// Exercises the scheduling pass from outside: a test saves alarms in Store, runs
// Alarm_Settings::ScheduleAllAlarms at a set local time, and reads the scheduler or the timing
// files back. A pass works from what is stored, so an alarm has to be saved before it. Where no
// time is set, the clock stands at 12:00:00, as the 3600 s to 13:00 below show.
class Scheduling : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        StartApp();
    }
    void SaveAndSchedule(const AlarmInstance& alarm) {
        // A failed ASSERT in a helper returns from the helper alone: the pass is skipped and the
        // test carries on.
        ASSERT_TRUE(Store::Save(alarm));
        Alarm_Settings::ScheduleAllAlarms();
    }
};

TEST_F(Scheduling, SwitchingOffTheRegisteredAlarmLeavesTheNextOneRegistered) {
    SetLocal("2026-12-28 22:00:00");
    ASSERT_TRUE(Store::Save(Alarm(0, 23, 0)));
    SaveAndSchedule(Alarm(1, 6, 0));
    EXPECT_EQ(scheduler.NextRing().has_value(), true);
    EXPECT_EQ(LocalText(*scheduler.NextRing()), "2026-12-28 23:00:00");

    // LoadAll sorts by time of day, so index 1 is the 23:00 alarm with ID 0, although it was saved
    // first.
    AlarmInstance off = AlarmInstance::CopyOf(Store::LoadAll()[1]);
    off.isActive = false;
    SaveAndSchedule(off);
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{1, "2026-12-29 06:00:00"}}));
}

TEST_F(Scheduling, MovingTheFirstAlarmLaterLeavesTheSecondToRingNext) {
    SetLocal("2026-12-28 05:00:00");
    ASSERT_TRUE(Store::Save(Alarm(0, 7, 0)));
    SaveAndSchedule(Alarm(1, 8, 0));
    // Same ID, new time: 09:00 replaces 07:00, so the ring held for 07:00 has to go or it would
    // still come next.
    SaveAndSchedule(Alarm(0, 9, 0));
    EXPECT_EQ(LocalText(*scheduler.NextRing()), "2026-12-28 08:00:00");
    EXPECT_EQ(Rings().at(1), "2026-12-28 08:00:00");
}

TEST_F(Scheduling, APendingSnoozeRingsBeforeTheRegularRing) {
    device.activity.androidQ = true;
    SetLocal("2026-12-28 07:01:00");
    AlarmInstance alarm = Alarm(2, 7, 0);
    alarm.isSnoozing = true;
    alarm.SetSnoozeDate(ParseDateTime("2026-12-28 07:05:00"));
    SaveAndSchedule(alarm);
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{2, "2026-12-28 07:05:00"}}));

    // The timing file holds the regular ring, written last.
    const auto records = Alarm_Info::ReadAllAlarmInfo();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 1u);
    // From 07:01 to 07:00 the next day is 86400 - 60 = 86340 s.
    EXPECT_EQ(records->front().RemainingTimeSinceAlarmSetted, 86340);

    // A snooze whose time passed while Lark was away rings at once.
    SetLocal("2026-12-28 07:30:00");
    Alarm_Settings::ScheduleAllAlarms();
    EXPECT_EQ(scheduler.DeliverDue(), 1);
}

TEST_F(Scheduling, ARingIsRegisteredOnlyWhenNotLaterThanTheOneHeld) {
    SetLocal("2026-12-28 06:55:00");
    scheduler.SetAlarm(4, 300);
    Alarm_Settings::SetWhenAlarmWillRing(Alarm(0, 7, 0));
    // The held ring is at 06:55:00 + 300 s = 07:00:00, a tie with the alarm, and a tie is
    // accepted.
    EXPECT_TRUE(scheduler.RingOf(0).has_value());
    SetLocal("2026-12-28 06:54:59");
    scheduler.SetAlarm(4, 300);
    Alarm_Settings::SetWhenAlarmWillRing(Alarm(1, 7, 0));
    // Now the held ring is at 06:59:59, one second before the alarm, so the alarm is turned away.
    EXPECT_FALSE(scheduler.RingOf(1).has_value());
}

TEST_F(Scheduling, ASwitchedOffAlarmIsOnlyWithdrawnAndKeepsItsFile) {
    device.activity.androidQ = true;
    SaveAndSchedule(Alarm(0, 13, 0));
    const auto file = std::filesystem::path(Alarm_Info::AlarmInfoPath()) / "alarminfo-0";
    ASSERT_TRUE(std::filesystem::exists(file));
    SaveAndSchedule(Alarm(0, 13, 0, false));
    EXPECT_TRUE(Rings().empty());
    EXPECT_EQ(Alarm_Info::ReadAllAlarmInfo()->front().RemainingTimeSinceAlarmSetted, 3600);
}

TEST_F(Scheduling, AFailingSchedulerOrFileCostsNoOtherRing) {
    ASSERT_TRUE(Store::Save(Alarm(0, 13, 0)));
    ASSERT_TRUE(Store::Save(Alarm(1, 14, 0)));
    scheduler.SetFail(true);
    EXPECT_NO_THROW(Alarm_Settings::ScheduleAllAlarms());
    scheduler.SetFail(false);

    // On Android 10 where the timing files cannot be written, the rings still are.
    device.activity.androidQ = true;
    std::filesystem::create_directories(folder / "private");
    // A plain file named alarm keeps a folder of that name from being made here, which is what
    // makes the writing fail.
    std::ofstream(folder / "private" / "alarm") << "in the way";
    Alarm_Settings::ScheduleAllAlarms();
    EXPECT_EQ(Rings(), (std::map<int, std::string>{{0, "2026-12-28 13:00:00"}}));
}

TEST(RepeatLength, FoldsDaysIntoTheSoonest) {
    // Without a runtime only days other than today can be folded; today needs the clock.
    AlarmInstance alarm;
    int index = -1;
    int length = INT_MAX;
    Alarm_Settings::GetRepeatAlarmLength(index, length, 3, 1, 0, alarm);
    EXPECT_EQ(length, 2);
    // From day 1 to day 0 wraps round the week to 6 days, which does not beat 2, so length and
    // index stay.
    Alarm_Settings::GetRepeatAlarmLength(index, length, 0, 1, 1, alarm);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(index, 0);
    Alarm_Settings::GetRepeatAlarmLength(index, length, 2, 1, 2, alarm);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace lark::alarms::testing
