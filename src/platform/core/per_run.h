#pragma once
// Class-wide state that lasts one run of the application:
//   static inline PerRun<bool> menuActive{false};
// Every PerRun returns to its initial value when a Runtime ends, so a test can start the
// application again in the same process and find it clean. Main thread only.
#include <functional>
#include <utility>

namespace lark {

namespace per_run {
// Registers a reset for the life of the process; called by PerRun itself.
void Register(std::function<void()> reset);
// Restores every PerRun to its initial value. The Runtime calls this when it ends.
void ResetAll();
}  // namespace per_run

template <class T>
class PerRun {
public:
    template <class... Args>
    explicit PerRun(Args&&... args) : initial_(std::forward<Args>(args)...), value_(initial_) {
        per_run::Register([this] { value_ = initial_; });
    }
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    T& Get() { return value_; }
    const T& Get() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& operator*() { return value_; }
    template <class U>
    PerRun& operator=(U&& value) {
        value_ = std::forward<U>(value);
        return *this;
    }

private:
    const T initial_;
    T value_;
};

}  // namespace lark
