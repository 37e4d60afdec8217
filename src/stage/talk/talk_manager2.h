#pragma once
// The home screen's talk engine. Here only what the other screens use: whether the talk button can
// be used (also the sign that the home screen has settled), whether the microphone is on, the
// recogniser's state, the bubble of the user's own words and the end of an exchange.
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "stage/speech/speech_recognizer.h"

namespace lark::stage {

class TalkManager2 : public Component {
public:
    // The talk engine of the active scene, or null.
    static TalkManager2* Find();

    bool isTalkButtonAvailable = false;
    // The microphone is on; the home menu stays closed while it is.
    static inline PerRun<bool> micOn{false};
    // The bubble that shows what the user said.
    SceneObject* UserSpeechParent = nullptr;

    SpeechRecognizer::SpeechRecognizerState GetSpeechRecognizerState() const;
    // Ends the exchange that is running, if any.
    void StopRecognition();
};

}  // namespace lark::stage
