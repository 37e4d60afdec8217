#pragma once
// The real clock: wall time from the system, monotonic time from the steady clock.
#include <chrono>

#include "platform/device/clock.h"

namespace lark::desktop {

class SystemClock final : public device::Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
    Duration Monotonic() const override { return std::chrono::steady_clock::now() - start_; }
    bool SleepFor(Duration duration, std::stop_token stop) override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace lark::desktop
