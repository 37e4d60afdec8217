#pragma once
// Diagnosis of the conversation: an overlay that counts, per matched intent, how often each
// recognised candidate was heard; the record type of one exchange; and a recognition error dialog
// that a tap closes.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/dialogs/error_message.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace lark::stage {
class TalkManager2;
}

namespace lark::stage::talk {

class OnninDebugger final : public Component {
public:
    struct OnninResultCount {
        std::string word;
        int number = 0;
    };

    Ref<TalkManager2> talkManager;
    Ref<ui::Text> text;
    // Intent key -> the candidates heard for it, in the order first heard.
    std::vector<std::pair<std::string, std::vector<OnninResultCount>>> wawa;

    void OnOnninCompleted(std::pair<std::string, std::vector<std::string>> result);
    std::string Text() const;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

// One exchange as a record; nothing fills it yet.
struct OnninMetadata {
    std::string intentID;
    std::string eventID;
    std::string phraseText;
    std::string userText;
    std::string characterText;
    std::string startDate;
    std::string endDate;
    std::string onninDuration;
    bool isGetsugaku = false;
    bool isNGWord = false;
    bool isMatched = false;
};

class ErrorOnnin final : public foundation::ErrorMessage {
public:
    static ErrorOnnin* instance() { return instance_.Get().Get(); }
    std::shared_ptr<Event<>> onClickScreen_EVENT;

    void Open(std::function<void()> onClickScreen);
    void OnClick_Screen();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using foundation::ErrorMessage::Open;
    std::vector<SubscriptionId> added_;
    static inline PerRun<Ref<ErrorOnnin>> instance_{};
};

}  // namespace lark::stage::talk
