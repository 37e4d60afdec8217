#pragma once
// Routines: cooperative work that spans frames, written as C++20 coroutines.
//
//   Routine Home_SerifuBox::HideDelayRoutine(bool waitUntilScrollFinish) {
//       if (waitUntilScrollFinish) {
//           co_await While([this] { return IsShowingOrScrolling(); });
//       }
//       co_await Seconds(0.5f);
//       Hide(false);
//   }
//
// A routine runs to its first wait at once, when it is called. Started on a component
// (Component::StartRoutine) it belongs to that component and ends with it. Parameters go by value;
// a coroutine is never a capturing lambda, since the lambda's captures die before the routine does.
//
// Waits: NextFrame, EndOfFrame, Seconds (scaled time), RealSeconds, While / Until a condition,
// another Routine (co_await Nested(...)), a worker Task.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/task.h"

namespace lark {

class Routine;

// What the frame loop's routine pass reads to decide whether a routine may go on.
struct RoutineClock {
    std::uint64_t frame = 0;
    double scaledTime = 0;
    double realTime = 0;
    bool endOfFrame = false;  // true during the end-of-frame pass

    // The clock of the current thread's frame loop (the main thread's).
    static RoutineClock& Current();
};

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Scaled, Real, Condition, Nested, Task };
    RoutineWait() = default;
    RoutineWait(Kind k) : kind(k) {}
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // the frame in which the wait began
    double deadline = 0;
    std::function<bool()> keepWaiting;
    std::coroutine_handle<> nested;
    std::shared_ptr<TaskStateBase> task;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }
    // The error that ended the routine, if any.
    std::exception_ptr Error() const { return handle_ ? handle_.promise().error : nullptr; }
    // Lets the routine go on if its wait is over. Returns true once it has finished (or failed).
    // Only the frame loop calls this.
    bool Step();
    static bool StepHandle(Handle handle);
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    // co_await on a routine waits until it has finished and rethrows its error.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle awaiting);
    void await_resume() const {
        if (auto error = Error()) {
            std::rethrow_exception(error);
        }
    }

private:
    Handle handle_;
};

namespace routine_detail {
// Stamps the awaiting routine's wait with the current frame and time.
void Begin(Routine::Handle awaiting, RoutineWait wait);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) { Begin(awaiting, std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resumes in the next frame's routine pass.
inline routine_detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame}};
}
// Resumes after this frame's animators and layout, before drawing.
inline routine_detail::WaitAwaiter EndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame}};
}
// Resumes once this many seconds of scaled time have passed.
inline routine_detail::WaitAwaiter Seconds(double seconds) {
    RoutineWait wait{RoutineWait::Kind::Scaled};
    wait.deadline = seconds;
    return {std::move(wait)};
}
// Resumes once this many seconds of real time have passed, whatever the time scale.
inline routine_detail::WaitAwaiter RealSeconds(double seconds) {
    RoutineWait wait{RoutineWait::Kind::Real};
    wait.deadline = seconds;
    return {std::move(wait)};
}
// Waits while the condition holds, testing it once per routine pass, from the next one on.
inline routine_detail::WaitAwaiter While(std::function<bool()> condition) {
    RoutineWait wait{RoutineWait::Kind::Condition};
    wait.keepWaiting = std::move(condition);
    return {std::move(wait)};
}
// Waits until the condition holds.
inline routine_detail::WaitAwaiter Until(std::function<bool()> condition) {
    return While([condition = std::move(condition)] { return !condition(); });
}

template <class T>
struct TaskAwaiter {
    Task<T> task;
    bool await_ready() const noexcept { return task.IsDone(); }
    void await_suspend(Routine::Handle awaiting) {
        RoutineWait wait{RoutineWait::Kind::Task};
        wait.task = task.State();
        routine_detail::Begin(awaiting, std::move(wait));
    }
    decltype(auto) await_resume() const { return task.Result(); }
};
template <class T>
TaskAwaiter<T> operator co_await(Task<T> task) {
    return {std::move(task)};
}

}  // namespace lark
