#pragma once
// The bridge to the speech recogniser. Here only its states, which the home menu and the closet read
// through the talk engine.
#include "platform/scene/component.h"

namespace lark::stage {

class SpeechRecognizer : public Component {
public:
    enum class SpeechRecognizerState : int {
        Idle = 0,
        Initializing = 1,
        InitSuccess = 2,
        InitFailed = 3,
        StartListening = 4,
        StopListening = 5,
        Listening = 6,
        Stopped = 7,
        WaitingForResult = 8,
        Failed = 9,
        Error = 10,
        Destroyed = 11,
        Unknown = 12,
    };
};

}  // namespace lark::stage
