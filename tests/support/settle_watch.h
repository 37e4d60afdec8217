#pragma once
// How the driver tells a slow worker from a stuck one while it waits for the workers to settle.
// Wall time says nothing on a loaded machine, so the watch looks at the processor time the
// workers use: one that computes is slow and gets its time; the wait ends when the workers have
// used no processor time for a while (blocked outside the device clock: a lock, a wall-clock wait)
// or have used a large budget without settling (a loop that never sleeps).
#include <chrono>
#include <vector>

namespace lark::testing {

class SettleWatch {
public:
    using Duration = std::chrono::nanoseconds;
    enum class Verdict { Waiting, Blocked, Busy };

    static constexpr Duration kStillWindow = std::chrono::seconds(5);
    // Less than this in a whole window is a thread that does not run (the clock counts in ticks).
    static constexpr Duration kStillProcessor = std::chrono::milliseconds(20);
    static constexpr Duration kBusyBudget = std::chrono::seconds(60);

    // Called as the wait goes on, with the wall time waited and the workers' processor time used,
    // both since the wait began.
    Verdict Look(Duration waited, Duration used);

private:
    Duration windowStart_{};
    Duration usedAtWindowStart_{};
};

// The process's threads now.
std::vector<int> ThreadIds();
// The threads of `after` that `before` did not have.
std::vector<int> NewThreads(const std::vector<int>& before, const std::vector<int>& after);
// The processor time the threads have used so far; a thread that has ended counts nothing.
std::chrono::nanoseconds ProcessorTime(const std::vector<int>& threads);

}  // namespace lark::testing
