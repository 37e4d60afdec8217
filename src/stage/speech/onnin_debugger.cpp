/*
 * Tallies recognised candidates per intent for an on-screen overlay, and runs a dialog that calls
 * back when the screen is tapped. The overlay listens to the talk manager from start to
 * destruction, and each result updates the counts and then redraws the whole text. The dialog
 * gathers callbacks as it is opened, then runs and drops them on one tap.
 */
#include "stage/speech/onnin_debugger.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage::talk {

void OnninDebugger::OnStart() {
    if (!talkManager) {
        talkManager = Ref<TalkManager2>(OwnerRuntime().FindObjectOfType<TalkManager2>(true));
    }
    if (talkManager) {
        talkManager->OnOnninCompleted.AddListener(LARK_METHOD(this, OnninDebugger, OnOnninCompleted));
    }
}

void OnninDebugger::OnDestroy() {
    if (talkManager) {
        // Must name the same object and method as the registration in OnStart, so that the talk
        // manager does not keep a listener to a destroyed component.
        talkManager->OnOnninCompleted.RemoveListener(LARK_METHOD(this, OnninDebugger, OnOnninCompleted));
    }
}

// If "hi" and "hello" arrive for an intent, followed by "hi" alone, the counts are hi 2 and hello
// 1. A word repeated within one result counts each time.
void OnninDebugger::OnOnninCompleted(std::pair<std::string, std::vector<std::string>> result) {
    auto entry =
        std::find_if(wawa.begin(), wawa.end(), [&](const auto& e) { return e.first == result.first; });
    if (entry == wawa.end()) {
        wawa.emplace_back(result.first, std::vector<OnninResultCount>{});
        // Growing the vector may move its elements, so the iterator is taken again after the
        // insertion.
        entry = std::prev(wawa.end());
    }
    for (const std::string& candidate : result.second) {
        auto counted = std::find_if(entry->second.begin(), entry->second.end(),
                                    [&](const OnninResultCount& c) { return c.word == candidate; });
        if (counted == entry->second.end()) {
            entry->second.push_back({candidate, 1});
        } else {
            ++counted->number;
        }
    }
    if (text) {
        text->text = Text();
        OwnerRuntime().MarkChanged();
    }
}

std::string OnninDebugger::Text() const {
    std::string shown;
    for (const auto& [intent, counts] : wawa) {
        shown += intent + "\n";
        for (const OnninResultCount& count : counts) {
            shown += "　・" + count.word + " - " + std::to_string(count.number) + "\n";
        }
        shown += "\n";
    }
    return shown;
}

void ErrorOnnin::OnCreate() {
    instance_ = Ref<ErrorOnnin>(this);
}

void ErrorOnnin::OnDestroy() {
    if (instance_.Get().Get() == this) {
        instance_ = Ref<ErrorOnnin>();
    }
}

void ErrorOnnin::Open(std::function<void()> onClickScreen) {
    Open();
    if (!onClickScreen_EVENT) {
        onClickScreen_EVENT = std::make_shared<Event<>>();
    }
    // An empty callback still opens the dialog but subscribes nothing. Opening again before a tap
    // adds to the earlier callbacks, and one tap then runs them all.
    if (onClickScreen) {
        added_.push_back(onClickScreen_EVENT->Subscribe(std::move(onClickScreen)));
    }
    foundation::Debug::LogFormat("ErrorOnnin.Open - listeners : {0}", onClickScreen_EVENT->Count());
}

void ErrorOnnin::OnClick_Screen() {
    if (onClickScreen_EVENT) {
        onClickScreen_EVENT->Raise();
        // Only subscriptions made by Open are removed; listeners that others put on the public
        // event stay for the next tap.
        for (const SubscriptionId id : added_) {
            onClickScreen_EVENT->Unsubscribe(id);
        }
    }
    added_.clear();
    Close();
}

}  // namespace lark::stage::talk
