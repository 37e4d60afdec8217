#include "platform/desktop/system_clock.h"

#include <condition_variable>
#include <mutex>

namespace lark::desktop {

bool SystemClock::SleepFor(Duration duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // Only the stop token ends the wait early.
    return !never.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
}

}  // namespace lark::desktop
