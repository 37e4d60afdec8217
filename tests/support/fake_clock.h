#pragma once
// A clock that only moves when told. Workers that sleep on it wake when the test (or the driver)
// advances it, so a night passes in seconds. The driver counts the sleepers to know when the
// workers have settled.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/core/date_time.h"
#include "platform/device/clock.h"

namespace lark::testing {

class FakeClock final : public device::Clock {
public:
    // 2026-06-01 00:00 UTC unless set otherwise.
    FakeClock();

    WallTime Now() const override;
    Duration Monotonic() const override;
    bool SleepFor(Duration duration, std::stop_token stop) override;

    void Advance(Duration duration);
    // Moves the wall clock (the user changed the time); the monotonic clock keeps going.
    void SetNow(WallTime now);
    void SetUtc(const DateTime& utc) { SetNow(utc.AsUtcInstant()); }
    // Threads sleeping on this clock now.
    int Sleepers() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable_any moved_;
    WallTime wall_;
    Duration monotonic_{};
    // The wake times of the threads sleeping now. One whose time has come counts as awake at once,
    // before it runs, so that the driver waits for it to go on.
    std::multiset<Duration> sleepers_;
};

}  // namespace lark::testing
