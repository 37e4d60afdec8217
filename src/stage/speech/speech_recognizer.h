#pragma once
// The bridge to the device's speech recogniser. The recogniser answers by messages to the scene
// object "SpeechRecognizer", which carries this component: states, partial text, final candidates
// and error codes. The bridge keeps the state, raises the state and error events, and hands the
// texts to the two callbacks of the talk engine.
//
// Not for: deciding what a recognised text means (the talk engine does that).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/event_manager.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/recogniser.h"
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

    enum class AndroidSpeechRecognizerError : int {
        ERROR_PARSING_FAILED = 0,
        ERROR_NETWORK_TIMEOUT = 1,
        ERROR_NETWORK = 2,
        ERROR_AUDIO = 3,
        ERROR_SERVER = 4,
        ERROR_CLIENT = 5,
        ERROR_SPEECH_TIMEOUT = 6,
        ERROR_NO_MATCH = 7,
        ERROR_RECOGNIZER_BUSY = 8,
        ERROR_INSUFFICIENT_PERMISSIONS = 9,
    };

    static constexpr const char* kObjectName = "SpeechRecognizer";

    using Completed = std::function<void(const std::vector<std::string>& candidates)>;
    using Partial = std::function<void(const std::string& text)>;

    foundation::EventManager<SpeechRecognizerState> OnStateChanged;
    foundation::EventManager<AndroidSpeechRecognizerError> OnReceivedAndroidSpeechRecognizerError;
    Completed OnCompleted;
    Partial OnPartialResult;

    // The scene's bridge, or a new object "SpeechRecognizer" carrying one; either way its two
    // callbacks become the given ones (either may be empty).
    static SpeechRecognizer& InstantiateSpeechRecognizer(Completed onCompleted, Partial onPartialResult);
    static SpeechRecognizer* Find();

    // The device language's display name, or a failure text.
    static std::string GetLanguage();
    static std::string RecognizerLanguage();
    static void SetRecognizerLanguage(const std::string& locale);
    static void GetGoogleLanguage();

    SpeechRecognizerState State() const { return state; }
    // A repeat of the state is ignored, and so is the recogniser's own stop while the reply is
    // awaited; every other change is raised.
    void SetState(SpeechRecognizerState value);

    // Calls one method of the recogniser; false (logged) when there is none or the call failed.
    bool JavaMethodCall(std::string_view methodName);
    void StartListening();
    void StopListening();
    void ReInitialize();

    // The messages, also callable directly.
    void OnReceiveText(const std::string& text);
    void OnReceivePartialText(const std::string& text);
    void OnReceiveState(const std::string& text);
    void OnReceiveError(const std::string& text);

    // The state named by the first parenthesised part of a state message.
    static SpeechRecognizerState ParseState(std::string_view text);
    static AndroidSpeechRecognizerError ParseError(std::string_view text);
    static const char* StateName(SpeechRecognizerState state);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static device::Recogniser* Device();

    SpeechRecognizerState state = SpeechRecognizerState::Unknown;
};

// The recogniser's locale for a stored recognition language.
namespace VoiceRecognitionLanguageSettiongs {
std::string SetLanguage(int languageType);
}

}  // namespace lark::stage
