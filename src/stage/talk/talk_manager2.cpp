#include "stage/talk/talk_manager2.h"

#include "platform/scene/runtime.h"

namespace lark::stage {

TalkManager2* TalkManager2::Find() {
    return Engine().FindObjectOfType<TalkManager2>();
}

SpeechRecognizer::SpeechRecognizerState TalkManager2::GetSpeechRecognizerState() const {
    return SpeechRecognizer::SpeechRecognizerState::Idle;
}

void TalkManager2::StopRecognition() {}

}  // namespace lark::stage
