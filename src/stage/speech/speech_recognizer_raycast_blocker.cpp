/*
 * Disables certain buttons and the character tap while speech is being recognised and until the
 * reply has been voiced. It subscribes to the recogniser's state changes once the talk manager has
 * one. Active listening states block input. Waiting for a result also sets a latch that ignores
 * later states until a voice playback completes or the blocker is deactivated.
 */
#include "stage/speech/speech_recognizer_raycast_blocker.h"

#include "platform/scene/runtime.h"
#include "stage/talk/talk_manager2.h"
#include "voice/playback/voice_speak.h"

namespace lark::stage {

using State = SpeechRecognizer::SpeechRecognizerState;

void SpeechRecognizerRaycastBlocker::OnCreate() {
    instance = Ref<SpeechRecognizerRaycastBlocker>(this);
}

void SpeechRecognizerRaycastBlocker::OnStart() {
    if (!talkmanager) {
        talkmanager = Ref<TalkManager2>(OwnerRuntime().FindObjectOfType<TalkManager2>(true));
    }
    if (!live2DTap) {
        live2DTap = Ref<Live2DTap>(OwnerRuntime().FindObjectOfType<Live2DTap>(true));
    }
    StartRoutine(SubscribeWhenReady());
}

Routine SpeechRecognizerRaycastBlocker::SubscribeWhenReady() {
    // The talk engine makes its recogniser when it starts, which may be after this blocker.
    co_await Until([this] { return talkmanager && talkmanager->GetSpeechRecognizer() != nullptr; });
    SpeechRecognizer* bridge = talkmanager->GetSpeechRecognizer();
    // Remembered so that OnDestroy removes the listener from the very bridge it was added to,
    // without asking the talk manager again.
    subscribed_ = Ref<SpeechRecognizer>(bridge);
    bridge->OnStateChanged.AddListener(
        LARK_METHOD(this, SpeechRecognizerRaycastBlocker, BlockWhenSpeechRecognizing));
}

void SpeechRecognizerRaycastBlocker::OnDestroy() {
    // The playback event lives outside this component, so its subscription has to be ended here
    // too.
    StopWaitingForAudio();
    if (subscribed_) {
        subscribed_->OnStateChanged.RemoveListener(
            LARK_METHOD(this, SpeechRecognizerRaycastBlocker, BlockWhenSpeechRecognizing));
    }
    if (instance.Get().Get() == this) {
        instance = Ref<SpeechRecognizerRaycastBlocker>();
    }
}

// Unassigned buttons are skipped, so a scene may supply only some of them.
void SpeechRecognizerRaycastBlocker::SetBlockingRaycast(bool block) {
    isBlockingRaycast = block;
    for (Ref<foundation::LarkButton>* button : {&menuButton, &sleepButton, &speakerButton, &dateUI2}) {
        if (*button) {
            (*button)->SetInteractable(!block);
        }
    }
    if (live2DTap) {
        live2DTap->SetEnabled(!block);
    }
}

void SpeechRecognizerRaycastBlocker::BlockWhenSpeechRecognizing(State state) {
    // After WaitingForResult, a change to Idle, for example, would otherwise reach the default
    // case and unblock input before the reply was heard.
    if (isWaitingUntilAudioCompleted) {
        return;
    }
    switch (state) {
        case State::StartListening:
        case State::Listening:
        case State::Stopped:
            SetBlockingRaycast(true);
            break;
        case State::WaitingForResult:
            SetBlockingRaycast(true);
            isWaitingUntilAudioCompleted = true;
            // Zero means no subscription, so at most one is held at a time.
            if (playCompleted_ == 0) {
                playCompleted_ = voice::VoiceSpeak::OnPlayCompleted->Subscribe(
                    [ref = Ref<SpeechRecognizerRaycastBlocker>(this)] {
                        if (ref) {
                            ref->VoiceRecognitionVoiceCompleted();
                        }
                    });
            }
            break;
        // Every other state unblocks, including failures and errors, so a broken recognition does
        // not leave the buttons disabled.
        default:
            SetBlockingRaycast(false);
            break;
    }
}

void SpeechRecognizerRaycastBlocker::StopWaitingForAudio() {
    if (playCompleted_ != 0) {
        voice::VoiceSpeak::OnPlayCompleted->Unsubscribe(playCompleted_);
        playCompleted_ = 0;
    }
}

// The event carries no detail about which voice ended, so the first completion after the wait
// begins releases the input.
void SpeechRecognizerRaycastBlocker::VoiceRecognitionVoiceCompleted() {
    SetBlockingRaycast(false);
    isWaitingUntilAudioCompleted = false;
    StopWaitingForAudio();
}

// Ends the wait without a playback. When no voice follows a recognition, the latch would otherwise
// keep input blocked, since state changes are ignored while it is set.
void SpeechRecognizerRaycastBlocker::DeactivatRaycastBlocker() {
    isWaitingUntilAudioCompleted = false;
    SetBlockingRaycast(false);
    StopWaitingForAudio();
}

}  // namespace lark::stage
