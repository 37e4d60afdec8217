/*
 * Keeps a stack of close handlers and runs the top one when the back key is pressed. Screens add
 * and remove entries through Push and PoppinParty, which compare keys, and owners where one is
 * given, from the top down and stop at the first mismatch. OnUpdate first lets the wait time and
 * the blocking conditions veto the key, then removes the top entry and calls it. The debugger
 * component reads the same stack and mirrors it in a text.
 */
#include "foundation/navigation/back_button.h"

#include "foundation/debug/debug.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace lark::foundation {

BackButton& BackButton::Instance() {
    if (BackButton* existing = Existing()) {
        return *existing;
    }
    Runtime& runtime = Engine();
    SceneObject& object = runtime.CreateObject("BackButton");
    runtime.KeepAcrossLoads(object);
    BackButton& stack = object.AddComponent<BackButton>();
    // OnCreate stores the same reference; storing it here as well means Existing() answers once
    // this returns, whenever OnCreate runs.
    instance_ = Ref<BackButton>(&stack);
    return stack;
}

void BackButton::OnCreate() {
    // Instance() may have recorded this very component already, so finding itself is not a
    // duplicate.
    if (Existing() != nullptr && Existing() != this) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance_ = Ref<BackButton>(this);
}

void BackButton::OnDestroy() {
    if (Existing() == this) {
        instance_ = Ref<BackButton>();
    }
}

void BackButton::Push(Callback<> backAction) {
    const std::string key = backAction.Key();
    // Owners are not compared here, so entries of this key go whoever owns them. Only the run at
    // the top is removed: with A below B, pushing A gives A, B, A, while pushing B leaves A, B.
    while (!backButtonAction_.empty() && backButtonAction_.back().key == key) {
        backButtonAction_.pop_back();
    }
    backButtonAction_.push_back({key, std::move(backAction)});
}

void BackButton::Push(Callback<> backAction, const void* owner) {
    std::string key = backAction.Key();
    // Has to come before the key is moved into the new entry. Two dialogs with the same key and
    // different owners give two entries; pushing the second again still leaves two.
    PopWhileOnTop(key, owner);
    backButtonAction_.push_back({std::move(key), std::move(backAction), owner});
}

void BackButton::PoppinParty(const Callback<>& backAction, const void* owner) {
    PopWhileOnTop(backAction.Key(), owner);
}

void BackButton::PopWhileOnTop(const std::string& key, const void* owner) {
    while (!backButtonAction_.empty() && backButtonAction_.back().key == key &&
           backButtonAction_.back().owner == owner) {
        backButtonAction_.pop_back();
    }
}

void BackButton::PoppinParty() {
    if (backButtonAction_.empty()) {
        return;
    }
    // A copy, because the entry that holds the string is destroyed in the loop. Owners are not
    // compared, so stacked entries with one key go together.
    const std::string key = backButtonAction_.back().key;
    while (!backButtonAction_.empty() && backButtonAction_.back().key == key) {
        backButtonAction_.pop_back();
    }
}

void BackButton::PoppinParty(const Callback<>& backAction) {
    const std::string key = backAction.Key();
    // If another handler is on top, nothing is removed and an entry further down stays.
    while (!backButtonAction_.empty() && backButtonAction_.back().key == key) {
        backButtonAction_.pop_back();
    }
}

void BackButton::ClearStack() {
    backButtonAction_.clear();
}

std::vector<std::string> BackButton::Keys() const {
    std::vector<std::string> keys;
    for (auto it = backButtonAction_.rbegin(); it != backButtonAction_.rend(); ++it) {
        keys.push_back(it->key);
    }
    return keys;
}

void BackButton::AddBlockingCondition(std::string name, std::function<bool()> blocking) {
    // Keeps one condition per name: adding a name again replaces its function.
    RemoveBlockingCondition(name);
    blockers_->emplace_back(std::move(name), std::move(blocking));
}

void BackButton::RemoveBlockingCondition(const std::string& name) {
    std::erase_if(*blockers_, [&](const auto& entry) { return entry.first == name; });
}

bool BackButton::Blocked() const {
    // The wait runs from creation and from the last handled press. At 60 frames a second, 0.33333
    // seconds is about 20 frames.
    if (isBlockingBackButton || delay_ < WaitTimeBeforeAbleToPressBack) {
        return true;
    }
    for (const auto& [name, blocking] : *blockers_) {
        // An empty function is skipped, as calling it would throw.
        if (blocking && blocking()) {
            return true;
        }
    }
    return false;
}

void BackButton::OnUpdate() {
    // Counted before the blocking check, so the wait also runs down while something else blocks
    // the key.
    delay_ += static_cast<float>(FrameTime().unscaledDelta);
    if (Blocked()) {
        return;
    }
    Input& input = OwnerRuntime().Input();
    if (input.BackPressed() && !backButtonAction_.empty()) {
        // Taken off the stack before the call, because the handler may itself push, pop or clear
        // entries. The local copy keeps the action alive meanwhile.
        Entry top = std::move(backButtonAction_.back());
        backButtonAction_.pop_back();
        try {
            if (top.action) {
                top.action();
            }
        } catch (const std::exception&) {
            // The handler's object may have been replaced, by a reloaded scene say: reach the live
            // component of the same type instead.
            OwnerRuntime().InvokeOnLiveComponent(top.action.Id());
        }
        // Restarts the wait whether the handler ran normally or through the fallback, so one press
        // does not close two things in a row.
        delay_ = 0;
    }
    // Comes after the back key, so the log shows the stack as a press in the same frame left it.
    if (input.KeyDown(Key::Space)) {
        for (const auto& key : Keys()) {
            Debug::Log(key);
        }
    }
}

void BackButtonDebugger::OnCreate() {
    if (exists_) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    exists_ = true;
    // Stays false on a duplicate, which makes its other methods do nothing while it is being
    // removed.
    primary_ = true;
}

void BackButtonDebugger::OnStart() {
    if (primary_) {
        OwnerRuntime().KeepAcrossLoads(Object());
    }
}

void BackButtonDebugger::OnUpdate() {
    if (!primary_) {
        return;
    }
    auto* label = Object().GetComponentInChildren<ui::Text>(true);
    if (label == nullptr) {
        return;
    }
    // Uses Existing() and not Instance(), so watching the stack does not create it.
    const BackButton* stack = BackButton::Existing();
    const std::string shown = stack ? text::Join(stack->Keys(), "\n") : std::string();
    // The text is written and the screen marked only when the list differs from the last one
    // shown.
    if (shown != shown_) {
        shown_ = shown;
        label->text = shown;
        OwnerRuntime().MarkChanged();
    }
}

void BackButtonDebugger::OnDestroy() {
    if (primary_) {
        // Lets a debugger created later take over; a duplicate must not release the flag of the
        // live one.
        exists_ = false;
    }
}

}  // namespace lark::foundation
