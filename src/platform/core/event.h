#pragma once
// A plain multicast event for the platform's own notifications (scene loaded, value changed).
// A listener added while it is raised first hears the next raise; one removed while it is raised
// is not called again, not even later in that raise. A listener that throws is logged and the
// others still run.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace lark {

using SubscriptionId = std::uint64_t;

namespace listeners {
inline std::atomic<std::int64_t> live{0};
inline void Tally(std::size_t added) {
    live += static_cast<std::int64_t>(added);
}
inline void Untally(std::size_t removed) {
    live -= static_cast<std::int64_t>(removed);
}
// The listeners every event and keyed event of the process holds now: a count that grows over
// a long run is a listener someone forgot to remove.
inline std::int64_t LiveCount() {
    return live.load();
}
}  // namespace listeners

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event& other) : listeners_(other.listeners_), nextId_(other.nextId_) {
        listeners::Tally(listeners_.size());
    }
    Event(Event&& other) noexcept : listeners_(std::exchange(other.listeners_, {})), nextId_(other.nextId_) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            listeners::Untally(listeners_.size());
            listeners_ = other.listeners_;
            nextId_ = other.nextId_;
            listeners::Tally(listeners_.size());
        }
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            listeners::Untally(listeners_.size());
            listeners_ = std::exchange(other.listeners_, {});
            nextId_ = other.nextId_;
        }
        return *this;
    }
    ~Event() { listeners::Untally(listeners_.size()); }

    SubscriptionId Subscribe(std::function<void(Args...)> listener) {
        const SubscriptionId id = nextId_++;
        listeners_.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        listeners::Tally(1);
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        listeners::Untally(std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; }));
    }
    void Clear() {
        listeners::Untally(listeners_.size());
        listeners_.clear();
    }
    std::size_t Count() const { return listeners_.size(); }

    void Raise(Args... args) {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
            if (!stillThere) {
                continue;
            }
            try {
                (*entry.listener)(args...);
            } catch (const std::exception& error) {
                log::Caught("an event listener", error.what());
            } catch (...) {
                log::Caught("an event listener", "unknown error");
            }
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<std::function<void(Args...)>> listener;
    };
    std::vector<Entry> listeners_;
    SubscriptionId nextId_ = 1;
};

}  // namespace lark
