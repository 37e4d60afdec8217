#pragma once
// Keyed events: how components notify each other. Unlike a plain multicast event, a listener is
// known by the method it runs ("lark::stage::MenuManager.OnClickClose"), so removing needs only a
// callback of the same method; adds and removes made while the event is raised wait until the
// raise is over, also when a listener raises the same event again; and a listener that throws is
// logged while the others still run.
//
//   EventManager<const CharacterAsset&, const CharacterAsset&> OnCharacterChanged;
//   OnCharacterChanged.AddListener(LARK_METHOD(this, Closet, OnCharacterChanged));
//
// Main thread only; workers reach it through MainThreadHelper.
#include <cstddef>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/debug/debug.h"
#include "platform/core/event.h"
#include "platform/core/method.h"

namespace lark::foundation {

template <class... Args>
class EventManager {
public:
    using Listener = Callback<Args...>;
    static constexpr std::string_view ADD_LISTENER = "ADD";
    static constexpr std::string_view REMOVE_LISTENER = "REMOVE";

    EventManager() = default;
    EventManager(const EventManager& other)
        : slots_(other.slots_), freeSlots_(other.freeSlots_), index_(other.index_), queue_(other.queue_) {
        listeners::Tally(index_.size());
    }
    EventManager& operator=(const EventManager& other) {
        if (this != &other) {
            listeners::Untally(index_.size());
            slots_ = other.slots_;
            freeSlots_ = other.freeSlots_;
            index_ = other.index_;
            queue_ = other.queue_;
            listeners::Tally(index_.size());
        }
        return *this;
    }
    ~EventManager() { listeners::Untally(index_.size()); }

    // A listener's key: the unique id's text and a point when one is given, then the method's
    // type and name. Absent for an empty callback.
    static std::optional<std::string> GetCallbackKey(const Listener& callback,
                                                     std::string_view uniqueID = {}) {
        if (!callback) {
            return std::nullopt;
        }
        std::string key;
        if (!uniqueID.empty()) {
            key.append(uniqueID).append(".");
        }
        return key + callback.Key();
    }

    void AddListener(const Listener& callback, std::string_view uniqueID = {}) {
        const auto key = GetCallbackKey(callback, uniqueID);
        if (!key || key->empty() || Contains(*key)) {
            Debug::Log("Already contain key. key : " + key.value_or(""));
            return;
        }
        if (invoking_ > 0) {
            queue_.push_back({std::string(ADD_LISTENER), *key, callback});
        } else {
            Store(*key, callback);
        }
    }
    template <class Id>
        requires std::is_integral_v<Id>
    void AddListener(const Listener& callback, Id uniqueID) {
        AddListener(callback, std::to_string(uniqueID));
    }

    void RemoveListener(const Listener& callback, std::string_view uniqueID = {}) {
        const auto key = GetCallbackKey(callback, uniqueID);
        if (!key || key->empty() || !Contains(*key)) {
            Debug::Log("Key not found!! key : " + key.value_or(""));
            return;
        }
        if (invoking_ > 0) {
            queue_.push_back({std::string(REMOVE_LISTENER), *key, {}});
        } else {
            Erase(*key);
        }
    }
    template <class Id>
        requires std::is_integral_v<Id>
    void RemoveListener(const Listener& callback, Id uniqueID) {
        RemoveListener(callback, std::to_string(uniqueID));
    }

    void RemoveAllListeners() {
        if (invoking_ > 0) {
            for (const auto& slot : slots_) {
                if (slot) {
                    queue_.push_back({std::string(REMOVE_LISTENER), slot->first, {}});
                }
            }
            return;
        }
        listeners::Untally(index_.size());
        slots_.clear();
        freeSlots_.clear();
        index_.clear();
    }

    void Invoke(Args... args) {
        if (invoking_ == 0) {
            ApplyQueue();
        }
        ++invoking_;
        // Nothing changes the slots while a raise is in progress: every change waits in the queue.
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            if (!slots_[k]) {
                continue;
            }
            const auto& [key, listener] = *slots_[k];
            try {
                listener(args...);
            } catch (const std::exception& error) {
                LogFailure(key, error.what());
            } catch (...) {
                LogFailure(key, "unknown error");
            }
        }
        --invoking_;
        if (invoking_ == 0) {
            ApplyQueue();
        }
    }

    bool Contains(const std::string& key) const { return index_.contains(key); }
    std::size_t Count() const { return index_.size(); }
    // The registered keys in the order in which a raise calls them.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& slot : slots_) {
            if (slot) {
                keys.push_back(slot->first);
            }
        }
        return keys;
    }

private:
    struct Edit {
        std::string operation;
        std::string key;
        Listener listener;
    };

    // A new entry takes the place of the entry removed last, as the registry has always done.
    void Store(const std::string& key, const Listener& listener) {
        std::size_t at = slots_.size();
        if (!freeSlots_.empty()) {
            at = freeSlots_.back();
            freeSlots_.pop_back();
            slots_[at].emplace(key, listener);
        } else {
            slots_.emplace_back(std::in_place, key, listener);
        }
        index_[key] = at;
        listeners::Tally(1);
    }
    void Erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return;
        }
        slots_[it->second].reset();
        freeSlots_.push_back(it->second);
        index_.erase(it);
        listeners::Untally(1);
    }
    void ApplyQueue() {
        while (!queue_.empty()) {
            Edit edit = std::move(queue_.front());
            queue_.pop_front();
            if (edit.operation == ADD_LISTENER) {
                if (!Contains(edit.key)) {
                    Store(edit.key, edit.listener);
                }
            } else if (edit.operation == REMOVE_LISTENER) {
                Erase(edit.key);
            }
        }
    }
    static void LogFailure(const std::string& key, std::string_view message) {
        Debug::Log("Key : " + key);
        Debug::Log("Message : " + std::string(message));
        Debug::Log("Stack Trace : unavailable");
    }

    std::vector<std::optional<std::pair<std::string, Listener>>> slots_;
    std::vector<std::size_t> freeSlots_;
    std::unordered_map<std::string, std::size_t> index_;
    std::deque<Edit> queue_;
    int invoking_ = 0;
};

}  // namespace lark::foundation
