#include "foundation/threading/main_thread_helper.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/scene/runtime.h"

namespace lark::foundation {
namespace {

// The queue outlives any one dispatcher, so that a worker posting while the dispatcher goes away
// touches nothing freed; the pointer tells whether anyone will take the actions.
std::mutex queueMutex;
std::deque<std::function<void()>> actionsFromOutsideMainThread;
std::atomic<MainThreadHelper*> instance{nullptr};
std::atomic<std::thread::id> mainThreadID{};

}  // namespace

MainThreadHelper* MainThreadHelper::Instance() {
    return instance.load();
}

bool MainThreadHelper::IsMainThread() {
    return std::this_thread::get_id() == mainThreadID.load();
}

void MainThreadHelper::RequestCallbackFromMainThread(std::function<void()> callback) {
    std::lock_guard lock(queueMutex);
    actionsFromOutsideMainThread.push_back(std::move(callback));
}

bool MainThreadHelper::Post(std::function<void()> callback) {
    std::lock_guard lock(queueMutex);
    if (instance.load() == nullptr) {
        return false;
    }
    actionsFromOutsideMainThread.push_back(std::move(callback));
    return true;
}

void MainThreadHelper::OnCreate() {
    if (instance.load() != nullptr) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    primary_ = true;
    mainThreadID.store(std::this_thread::get_id());
    instance.store(this);
}

void MainThreadHelper::OnUpdate() {
    if (!primary_) {
        return;
    }
    std::function<void()> action;
    {
        std::lock_guard lock(queueMutex);
        if (actionsFromOutsideMainThread.empty()) {
            return;
        }
        action = std::move(actionsFromOutsideMainThread.front());
        actionsFromOutsideMainThread.pop_front();
    }
    if (!action) {
        return;
    }
    try {
        action();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the queue must go on past a failed action
        // Dropped as the dispatcher always has: the poster learns of it by its own means.
    }
}

void MainThreadHelper::OnDestroy() {
    if (!primary_) {
        return;
    }
    std::lock_guard lock(queueMutex);
    instance.store(nullptr);
    actionsFromOutsideMainThread.clear();
}

}  // namespace lark::foundation
