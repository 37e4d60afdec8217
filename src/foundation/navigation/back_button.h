#pragma once
// The back key closes whatever was opened last. Dialogs, panels and screens push their close
// handler when they open and pop it when they close; the key runs the handler on top. A handler is
// known by its method ("lark::foundation::ErrorMessage.Close"), not by its object, so a handler
// pushed again while on top replaces itself.
//
// Dialogs all share one close method, so they push with their own object as the owner: an owned
// entry replaces and pops only entries of the same key and the same owner, and dialogs stacked
// over each other close one per press, top first.
//
// Lives on its own object for the whole run, made on first use.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/method.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::foundation {

class BackButton final : public Component {
public:
    static constexpr float kWaitTimeBeforeAbleToPressBack = 0.33333f;

    static BackButton& Instance();
    // Null when the stack does not exist yet.
    static BackButton* Existing() { return instance_.Get().Get(); }

    bool isBlockingBackButton = false;
    float WaitTimeBeforeAbleToPressBack = kWaitTimeBeforeAbleToPressBack;

    void Push(Callback<> backAction);
    // As Push and PoppinParty, but the entry belongs to owner: only entries of the same key and
    // owner are replaced or popped.
    void Push(Callback<> backAction, const void* owner);
    void PoppinParty(const Callback<>& backAction, const void* owner);
    // Pops the top entry and any directly below it with the same key; runs nothing.
    void PoppinParty();
    // Pops entries while the top one is this handler's; runs nothing.
    void PoppinParty(const Callback<>& backAction);
    void ClearStack();

    // The keys, top first.
    std::vector<std::string> Keys() const;
    std::size_t Count() const { return backButtonAction_.size(); }

    // Other subsystems block the key while they show something that must be answered (the
    // download window, the version question). A condition is asked every frame.
    static void AddBlockingCondition(std::string name, std::function<bool()> blocking);
    static void RemoveBlockingCondition(const std::string& name);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string key;
        Callback<> action;
        const void* owner = nullptr;
    };
    bool Blocked() const;
    void PopWhileOnTop(const std::string& key, const void* owner);

    std::vector<Entry> backButtonAction_;  // the top is the back
    float delay_ = 0;

    static inline PerRun<Ref<BackButton>> instance_{};
    static inline PerRun<std::vector<std::pair<std::string, std::function<bool()>>>> blockers_{};
};

// Shows the back-key stack, top first, in the first text on its object: a developer overlay.
class BackButtonDebugger final : public Component {
protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::string shown_;
    bool primary_ = false;
    static inline PerRun<bool> exists_{false};
};

}  // namespace lark::foundation
