#pragma once
// Every clock reading and every sleep goes through the device clock, so that the fake device can
// run a whole night in seconds.
#include <chrono>
#include <stop_token>

namespace lark::device {

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;
    // The wall-clock instant, in UTC.
    virtual WallTime Now() const = 0;
    // Monotonic time since the clock was made; never goes back.
    virtual Duration Monotonic() const = 0;
    // Sleeps on the calling worker thread. Returns false when woken early by the stop token.
    virtual bool SleepFor(Duration duration, std::stop_token stop) = 0;
};

}  // namespace lark::device
