/*
 * Holds a wall clock and a monotonic clock under one mutex. Advance moves both, SetNow only the
 * wall clock, and sleepers wait on the monotonic one, so changing the wall time does not end a
 * sleep.
 */
#include "support/fake_clock.h"

namespace lark::testing {

FakeClock::FakeClock() : wall_(DateTime{2026, 6, 1}.AsUtcInstant()) {}

FakeClock::WallTime FakeClock::Now() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

FakeClock::Duration FakeClock::Monotonic() const {
    std::lock_guard lock(mutex_);
    return monotonic_;
}

bool FakeClock::SleepFor(Duration duration, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    const Duration wake = monotonic_ + duration;
    const auto entry = sleepers_.insert(wake);
    const bool woke = moved_.wait(lock, stop, [&] { return monotonic_ >= wake; });
    sleepers_.erase(entry);
    moved_.notify_all();
    // False when a stop was requested, even if the wake time has also come.
    return woke && !stop.stop_requested();
}

void FakeClock::Advance(Duration duration) {
    {
        std::lock_guard lock(mutex_);
        monotonic_ += duration;
        wall_ += std::chrono::duration_cast<WallTime::duration>(duration);
    }
    moved_.notify_all();
}

void FakeClock::SetNow(WallTime now) {
    {
        std::lock_guard lock(mutex_);
        wall_ = now;
    }
    moved_.notify_all();
}

int FakeClock::Sleepers() const {
    std::lock_guard lock(mutex_);
    // Counts only wake times later than now: at 10 s, with wakes at 10 and 15, the answer is 1.
    return static_cast<int>(std::distance(sleepers_.upper_bound(monotonic_), sleepers_.end()));
}

}  // namespace lark::testing
