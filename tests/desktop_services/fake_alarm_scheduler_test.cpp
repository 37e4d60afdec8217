// The fake scheduler behaves as the daemon does, since the alarm journeys rely on it: one ring per
// id from the start of the current second, delivered rings kept but not counted as next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fake_alarm_scheduler.h"
#include "support/fake_clock.h"

namespace lark::testing {
namespace {

using namespace std::chrono_literals;

TEST(FakeAlarmSchedulerTest, RingsOncePerIdAndKeepsDeliveredRingsUntilCancelled) {
    FakeClock clock;
    clock.Advance(500ms);  // mid-second: waits count from the start of the second
    device::MessageQueue messages;
    FakeAlarmScheduler scheduler(clock, messages);
    EXPECT_EQ(scheduler.GetNextAlarm(), device::kNoAlarm);

    scheduler.SetAlarm(1, 300);
    scheduler.SetAlarm(1, 60);  // replaces
    scheduler.SetAlarm(3, 120);
    EXPECT_EQ(scheduler.GetNextAlarm(), 60);
    EXPECT_EQ(scheduler.Rings().size(), 2u);

    clock.Advance(59s);
    EXPECT_EQ(scheduler.DeliverDue(), 0);
    clock.Advance(1s);
    EXPECT_EQ(scheduler.DeliverDue(), 1);
    auto delivered = messages.TakeAll();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].object, "AlarmReceiver");
    EXPECT_EQ(delivered[0].method, "OnAlarmReceive");
    EXPECT_EQ(nlohmann::json::parse(delivered[0].argument)["alarmID"], 1);

    EXPECT_EQ(scheduler.GetNextAlarm(), 60) << "a delivered ring is not the next one";
    EXPECT_TRUE(scheduler.RingOf(1)) << "a delivered ring stays until it is answered";
    EXPECT_EQ(scheduler.DeliverDue(), 0);
    scheduler.CancelAlarm(1);
    scheduler.CancelAlarm(1);
    EXPECT_FALSE(scheduler.RingOf(1));

    scheduler.SetFail(true);
    EXPECT_THROW(scheduler.SetAlarm(2, 10), NativeError);
    EXPECT_THROW(scheduler.CancelAlarm(3), NativeError);
}

}  // namespace
}  // namespace lark::testing
