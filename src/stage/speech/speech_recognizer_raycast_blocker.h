#pragma once
// The home screen's input blocker during a speech exchange: while it blocks, the home screen's
// other controls (menu, sleep, speaker and date buttons, the character's tap) are switched off and
// the character cannot be panned or zoomed. It follows the recogniser's states; once the reply is
// awaited it holds until the next line has been said, whatever states arrive meanwhile.
#include "foundation/widgets/lark_button.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "stage/live2d/live2d_tap.h"
#include "stage/speech/speech_recognizer.h"

namespace lark::stage {

class TalkManager2;

class SpeechRecognizerRaycastBlocker : public Component {
public:
    static SpeechRecognizerRaycastBlocker* Instance() { return instance.Get().Get(); }

    // ---- Set by the home screen's layout (any may stay empty).
    Ref<TalkManager2> talkmanager;
    Ref<foundation::LarkButton> menuButton;
    Ref<foundation::LarkButton> sleepButton;
    Ref<foundation::LarkButton> speakerButton;
    Ref<foundation::LarkButton> dateUI2;
    Ref<Live2DTap> live2DTap;

    // Read only; SetBlockingRaycast changes it.
    bool isBlockingRaycast = false;
    bool isWaitingUntilAudioCompleted = false;

    void SetBlockingRaycast(bool block);
    void BlockWhenSpeechRecognizing(SpeechRecognizer::SpeechRecognizerState state);
    void VoiceRecognitionVoiceCompleted();
    // Lifts the block at once.
    void DeactivatRaycastBlocker();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine SubscribeWhenReady();
    void StopWaitingForAudio();

    static inline PerRun<Ref<SpeechRecognizerRaycastBlocker>> instance;
    Ref<SpeechRecognizer> subscribed_;
    SubscriptionId playCompleted_ = 0;
};

}  // namespace lark::stage
