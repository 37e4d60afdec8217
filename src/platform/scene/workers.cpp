/*
 * Runs queued jobs on a fixed set of threads and cancels those not yet started when the pool ends.
 * Loop puts the clock and stop token into a thread-local context, through which worker::SleepFor
 * reaches them from inside a job.
 */
#include "platform/scene/workers.h"

namespace lark {
namespace {

struct WorkerContext {
    device::Clock* clock = nullptr;
    std::stop_token stop;
};
thread_local WorkerContext context;

}  // namespace

WorkerPool::WorkerPool(device::Clock& clock, int threads) : clock_(clock) {
    for (int k = 0; k < threads; ++k) {
        // The thread's own token is ignored in favour of the shared stop_, so one request reaches
        // all loops.
        threads_.emplace_back([this](std::stop_token) { Loop(stop_.get_token()); });
    }
}

WorkerPool::~WorkerPool() {
    Cancel();
}

void WorkerPool::Enqueue(std::function<void()> run, std::function<void()> cancel) {
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_) {
            queue_.push_back({std::move(run), std::move(cancel)});
            wake_.notify_one();
            return;
        }
    }
    // Runs after the lock is released, so the callback can use the pool without blocking on
    // mutex_.
    cancel();
}

void WorkerPool::Loop(std::stop_token stop) {
    context.clock = &clock_;
    context.stop = stop;
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [&] { return !queue_.empty() && !held_; });
            // A stop also ends the wait with the predicate false; without this check an empty
            // queue would be popped.
            if (queue_.empty() || held_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        job.run();
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        wake_.notify_all();
    }
}

void WorkerPool::Cancel() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        dropped.swap(queue_);
    }
    // Stop comes before the join below, so that idle loops wake and leave.
    stop_.request_stop();
    wake_.notify_all();
    for (Job& job : dropped) {
        job.cancel();
    }
    threads_.clear();  // joins: running work sees its sleeps end and returns
}

void WorkerPool::SetHeld(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

std::size_t WorkerPool::Outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

std::size_t WorkerPool::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

namespace worker {

bool SleepFor(std::chrono::nanoseconds duration) {
    // Threads that never entered Loop have no clock, and return at once without sleeping.
    if (context.clock == nullptr) {
        return false;
    }
    if (context.stop.stop_requested()) {
        return false;
    }
    return context.clock->SleepFor(duration, context.stop);
}

}  // namespace worker
}  // namespace lark
