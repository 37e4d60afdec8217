#pragma once
// The home screen's input blocker during a speech exchange: while it blocks, touches on the home
// screen neither reach its controls nor frame the character. The talk engine raises and lifts it.
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace lark::stage {

class SpeechRecognizerRaycastBlocker : public Component {
public:
    static SpeechRecognizerRaycastBlocker* Instance() { return instance.Get().Get(); }

    bool isBlockingRaycast = false;

    // Lifts the block at once.
    void DeactivatRaycastBlocker() { isBlockingRaycast = false; }

protected:
    void OnCreate() override { instance = Ref<SpeechRecognizerRaycastBlocker>(this); }
    void OnDestroy() override {
        if (instance.Get().Get() == this) {
            instance = Ref<SpeechRecognizerRaycastBlocker>();
        }
    }

private:
    static inline PerRun<Ref<SpeechRecognizerRaycastBlocker>> instance;
};

}  // namespace lark::stage
