// The driver's wait for the workers, which every long run leans on: it must not take a full pool
// of sleeping workers or a slow worker on a loaded machine for a stuck one, and must still catch a
// stuck one.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/scene/workers.h"
#include "support/driver.h"
#include "support/settle_watch.h"

namespace lark::testing {
namespace {

using namespace std::chrono_literals;
using Verdict = SettleWatch::Verdict;

constexpr std::chrono::nanoseconds kLook = 250ms;

struct WatchCase {
    const char* what;
    // Processor time the workers use in each quarter second of wall time, by the time waited.
    std::function<std::chrono::nanoseconds(std::chrono::nanoseconds)> usePerLook;
    Verdict verdict;
    // When the verdict comes; for Waiting, how long it held.
    std::chrono::nanoseconds at;
};

TEST(SettleWatch, JudgesByTheProcessorTimeTheWorkersUseNotByTheWallClock) {
    constexpr auto kLongWait = 5min;
    const WatchCase cases[] = {
        {"a slow worker that gets a tenth of a core waits as long as it computes",
         [](auto) { return std::chrono::nanoseconds(25ms); }, Verdict::Waiting, kLongWait},
        {"a worker blocked from the start", [](auto) { return 0ns; }, Verdict::Blocked, 5s},
        {"a worker that computes and then blocks", [](auto waited) { return waited < 30s ? 100ms : 0ns; },
         Verdict::Blocked, 35s},
        {"a loop that never sleeps", [](auto) { return std::chrono::nanoseconds(kLook); }, Verdict::Busy,
         60s},
    };
    for (const WatchCase& each : cases) {
        SCOPED_TRACE(each.what);
        SettleWatch watch;
        std::chrono::nanoseconds used{};
        std::chrono::nanoseconds waited{};
        Verdict verdict = Verdict::Waiting;
        while (verdict == Verdict::Waiting && waited < kLongWait) {
            waited += kLook;
            used += each.usePerLook(waited);
            verdict = watch.Look(waited, used);
        }
        EXPECT_EQ(verdict, each.verdict);
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(waited),
                  std::chrono::duration_cast<std::chrono::seconds>(each.at));
    }
}

TEST(SettleWatch, ReadsTheProcessorTimeOfTheThreadsStartedSinceALook) {
    constexpr auto kSpun = 50ms;
    constexpr int kLooks = 3000;
    // A first thread makes whatever the runtime starts along with it (TSan's own thread), so that the
    // spinner is the only thread that comes after the look.
    std::thread([] {}).join();
    const auto before = ThreadIds();
    // Stopped by its owner however the test ends, so a failed assertion cannot leave it spinning.
    std::jthread spinner([](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
        }
    });
    const auto added = NewThreads(before, ThreadIds());
    ASSERT_EQ(added.size(), 1u);
    for (int k = 0; k < kLooks && ProcessorTime(added) < kSpun; ++k) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(ProcessorTime(added), kSpun);
    spinner.request_stop();
    spinner.join();
    EXPECT_EQ(ProcessorTime(added), 0ns) << "an ended thread counts nothing";
}

class Settling : public ::testing::Test {
protected:
    void SetUp() override { app.Start("S"); }

    FakeDevice device;
    Driver app{device, {{"S", [](Scene&) {}}}};
};

TEST_F(Settling, AFullPoolOfSleepingWorkersWithWorkQueuedIsSettled) {
    constexpr int kPool = 4;
    std::atomic<int> woke{0};
    for (int k = 0; k < kPool; ++k) {
        app.Engine().Workers().Run([&woke] {
            if (worker::SleepFor(2s)) {
                ++woke;
            }
        });
    }
    std::atomic<bool> queuedRan{false};
    app.Engine().Workers().Run([&queuedRan] { queuedRan = true; });
    app.RunFor(1);
    EXPECT_FALSE(queuedRan) << "the queued job waits for a worker";
    app.RunFor(1.5);
    EXPECT_EQ(woke, kPool);
    EXPECT_TRUE(queuedRan);
}

TEST_F(Settling, AWorkerBlockedOutsideTheDeviceClockFailsTheTest) {
    // The worker may wake only after the test has returned: what it waits on outlives the test.
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
    };
    auto gate = std::make_shared<Gate>();
    app.Engine().Workers().Run([gate] {
        std::unique_lock lock(gate->mutex);
        gate->released.wait(lock, [&gate] { return gate->release; });
    });
    // One failure, however many frames pass while it is stuck.
    EXPECT_NONFATAL_FAILURE(app.Frames(3), "blocked outside the device clock");
    {
        std::lock_guard lock(gate->mutex);
        gate->release = true;
    }
    gate->released.notify_all();
    app.Frame();
}

}  // namespace
}  // namespace lark::testing
