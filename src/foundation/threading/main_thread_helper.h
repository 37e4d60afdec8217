#pragma once
// The one bridge from worker threads to the main thread: a worker hands over an action and the
// main thread runs it in a later frame, one action per frame. Also tells any code whether it runs
// on the main thread.
//
// It lives on an object that survives scene loads; a second one destroys its own object.
#include <functional>
#include <thread>

#include "platform/scene/component.h"

namespace lark::foundation {

class MainThreadHelper final : public Component {
public:
    // The dispatcher, or null until it is created (and after it is gone). Thread-safe.
    static MainThreadHelper* Instance();
    // True on the thread that created the first dispatcher. Thread-safe.
    static bool IsMainThread();

    // Thread-safe; returns at once. The action runs on the main thread in a later frame, never
    // inside this call. An action that throws is dropped without a word.
    void RequestCallbackFromMainThread(std::function<void()> callback);
    // Posts to the dispatcher when there is one; false when there is none.
    static bool Post(std::function<void()> callback);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool primary_ = false;
};

}  // namespace lark::foundation
