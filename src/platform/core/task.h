#pragma once
// The result of work on a worker thread. A Task is a shared handle: the worker fills it, the main
// thread polls it or a routine awaits it (co_await task), which resumes in the first frame after
// the work is done and rethrows what the work threw.
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace lark {

struct TaskStateBase {
    virtual ~TaskStateBase() = default;
    bool IsDone() const {
        std::lock_guard lock(mutex);
        return done;
    }
    bool IsFaulted() const {
        std::lock_guard lock(mutex);
        return done && error != nullptr;
    }
    void Fail(std::exception_ptr e) {
        std::lock_guard lock(mutex);
        error = std::move(e);
        done = true;
    }

    mutable std::mutex mutex;
    bool done = false;
    std::exception_ptr error;
};

template <class T>
struct TaskState : TaskStateBase {
    void Succeed(T v) {
        std::lock_guard lock(mutex);
        value.emplace(std::move(v));
        done = true;
    }
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {
    void Succeed() {
        std::lock_guard lock(mutex);
        done = true;
    }
};

template <class T>
class Task {
public:
    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

    bool Valid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->IsDone(); }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }

    // The result of a finished task; rethrows its error. Call only when IsDone().
    decltype(auto) Result() const {
        std::lock_guard lock(state_->mutex);
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*state_->value);
        }
    }

    const std::shared_ptr<TaskState<T>>& State() const { return state_; }

private:
    std::shared_ptr<TaskState<T>> state_;
};

// A task that is already finished with a value (or, for void, just finished).
template <class T>
Task<T> CompletedTask(T value) {
    auto state = std::make_shared<TaskState<T>>();
    state->Succeed(std::move(value));
    return Task<T>(state);
}
inline Task<void> CompletedTask() {
    auto state = std::make_shared<TaskState<void>>();
    state->Succeed();
    return Task<void>(state);
}

}  // namespace lark
