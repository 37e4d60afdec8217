#pragma once
// Worker tasks: real threads from one pool. Every sleep goes through the device clock (so a fake
// clock can run a night in seconds); at quit, sleeping workers are cancelled and queued work is
// dropped.
//
//   Task<int> task = Engine().Workers().Run([] { return Count(); });
//   ... co_await task;  or  if (task.IsDone()) ...
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/task.h"
#include "platform/device/clock.h"

namespace lark {

class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("the task was cancelled because the application quit") {}
};

class WorkerPool {
public:
    WorkerPool(device::Clock& clock, int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <class F>
    auto Run(F work) -> Task<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto state = std::make_shared<TaskState<R>>();
        Enqueue(
            [state, work = std::move(work)]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) {
                        work();
                        state->Succeed();
                    } else {
                        state->Succeed(work());
                    }
                } catch (...) {
                    state->Fail(std::current_exception());
                }
            },
            [state] { state->Fail(std::make_exception_ptr(TaskCancelled())); });
        return Task<R>(state);
    }

    // Stops every sleep, drops queued work and waits for running work to end.
    void Cancel();
    // While held, queued work waits and no worker takes it up. A test driver holds the pool while a
    // frame runs, so that work a frame starts is not done, or not yet done, by the machine's speed.
    void SetHeld(bool held);
    // Work queued or running.
    std::size_t Outstanding() const;
    // Work running now (not queued).
    std::size_t Running() const;
    device::Clock& Clock() const { return clock_; }

private:
    struct Job {
        std::function<void()> run;
        std::function<void()> cancel;
    };
    void Enqueue(std::function<void()> run, std::function<void()> cancel);
    void Loop(std::stop_token stop);

    device::Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> queue_;
    std::size_t running_ = 0;
    bool cancelled_ = false;
    bool held_ = false;
    std::stop_source stop_;
    std::vector<std::jthread> threads_;
};

namespace worker {
// Sleeps on a worker through the device clock. False when the application is quitting (the caller
// should stop). On the main thread it does not sleep and returns false.
bool SleepFor(std::chrono::nanoseconds duration);
}  // namespace worker

}  // namespace lark
