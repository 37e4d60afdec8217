/*
 * Links the application to the device's speech recogniser: commands go out by method name, and
 * answers come back as text messages to a named scene object. Incoming messages are parsed into
 * states, error codes or candidate lists, then passed on through events and callbacks. Every state
 * change, whether reported or set by a command, goes through SetState, which filters it before
 * listeners hear of it. The message handlers are registered on creation, while the recogniser is
 * initialised in the start step.
 */
#include "stage/speech/speech_recognizer.h"

#include <charconv>
#include <exception>

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage {

using State = SpeechRecognizer::SpeechRecognizerState;

namespace {

struct NamedState {
    const char* name;
    State state;
};
// The names the recogniser reports; the other states are set only by the application.
constexpr NamedState kReported[] = {
    {"Initializing", State::Initializing},
    {"InitSuccess", State::InitSuccess},
    {"InitFailed", State::InitFailed},
    {"Listening", State::Listening},
    {"Stopped", State::Stopped},
    {"Failed", State::Failed},
    {"Error", State::Error},
};

// Strips whitespace at both ends: " 7\n" gives "7", and blank text gives an empty view. The result
// points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

device::Recogniser* SpeechRecognizer::Device() {
    return Engine().Device().recogniser;
}

SpeechRecognizer* SpeechRecognizer::Find() {
    return Engine().FindObjectOfType<SpeechRecognizer>(true);
}

SpeechRecognizer& SpeechRecognizer::InstantiateSpeechRecognizer(Completed onCompleted,
                                                                Partial onPartialResult) {
    SpeechRecognizer* bridge = Find();
    if (bridge == nullptr) {
        bridge = &Engine().CreateObject(kObjectName).AddComponent<SpeechRecognizer>();
    }
    // A later call replaces the callbacks of an earlier one on the same bridge, so only the latest
    // caller receives texts.
    bridge->OnCompleted = std::move(onCompleted);
    bridge->OnPartialResult = std::move(onPartialResult);
    return *bridge;
}

// A missing recogniser and a thrown error both end in the failure sentence. It comes back as an
// ordinary string, so callers should display the result and not use it as a locale code.
std::string SpeechRecognizer::GetLanguage() {
    try {
        if (auto* recogniser = Device()) {
            return recogniser->GetSystemLanguage();
        }
    } catch (const std::exception& error) {
        foundation::Debug::Log("SpeechRecognizer.GetLanguage - " + std::string(error.what()));
    }
    return "GetLanguage -> 言語取得に失敗！！";
}

std::string SpeechRecognizer::RecognizerLanguage() {
    try {
        if (auto* recogniser = Device()) {
            return recogniser->GetRecognizerLanguage();
        }
    } catch (const std::exception& error) {
        foundation::Debug::Log("SpeechRecognizer.RecognizerLanguage - " + std::string(error.what()));
    }
    return "RecognizerLanguage -> 音声認識言語取得に失敗！！";
}

void SpeechRecognizer::SetRecognizerLanguage(const std::string& locale) {
    try {
        if (auto* recogniser = Device()) {
            recogniser->SetRecognizerLanguage(locale);
            return;
        }
    } catch (const std::exception& error) {
        foundation::Debug::Log("SpeechRecognizer.RecognizerLanguage - " + std::string(error.what()));
    }
    foundation::Debug::Log("RecognizerLanguage -> 音声認識言語セットに失敗！！");
}

void SpeechRecognizer::GetGoogleLanguage() {
    try {
        if (auto* recogniser = Device()) {
            recogniser->GetGoogleLanguage();
            return;
        }
    } catch (const std::exception& error) {
        foundation::Debug::Log("SpeechRecognizer.GetGoogleLanguage - " + std::string(error.what()));
    }
    foundation::Debug::Log("GetGoogleLanguage -> 使用可能言語取得に失敗！！");
}

void SpeechRecognizer::SetState(SpeechRecognizerState value) {
    if (value == state) {
        return;
    }
    // The recogniser reports its own stop after the final text; the wait for the reply stands.
    if (value == State::Stopped && state == State::WaitingForResult) {
        return;
    }
    // Stored before the event is raised, so a listener that reads State() sees the new value, and
    // a nested SetState compares against it.
    state = value;
    OnStateChanged.Invoke(value);
}

// True means that the call returned without throwing; the actual outcome arrives later as a state
// or error message. Names are matched exactly, including case.
bool SpeechRecognizer::JavaMethodCall(std::string_view methodName) {
    device::Recogniser* recogniser = Device();
    if (recogniser == nullptr) {
        foundation::Debug::Log("SpeechRecognizerJavaの値がNULLでした。");
        return false;
    }
    try {
        if (methodName == "Init") {
            recogniser->Init();
        } else if (methodName == "Destroy") {
            recogniser->Destroy();
        } else if (methodName == "Start") {
            recogniser->Start();
        } else if (methodName == "Stop") {
            recogniser->Stop();
        } else if (methodName == "GetGoogleLanguage") {
            recogniser->GetGoogleLanguage();
        } else {
            // Thrown inside the try block, so an unknown name is logged and gives false just like
            // a failure in the device.
            throw std::invalid_argument("no recogniser method " + std::string(methodName));
        }
        return true;
    } catch (const std::exception& error) {
        foundation::Debug::Log("メソッドの呼び出しが失敗しました。");
        foundation::Debug::Log("エラーメッセージ：" + std::string(error.what()));
        return false;
    }
}

void SpeechRecognizer::StartListening() {
    // StartListening records that the request went out. Listening is set when the recogniser
    // reports it.
    SetState(JavaMethodCall("Start") ? State::StartListening : State::Error);
    TalkManager2::micOn = false;
}

void SpeechRecognizer::StopListening() {
    // A stop that went through waits as StartListening does: the recogniser's answer follows.
    SetState(JavaMethodCall("Stop") ? State::StartListening : State::Error);
    TalkManager2::micOn = false;
}

void SpeechRecognizer::ReInitialize() {
    // If Destroy fails, neither the state nor the recogniser is taken further.
    if (JavaMethodCall("Destroy")) {
        // Set before Init is called, so that a state reported in answer to Init is not overwritten
        // by Initializing.
        SetState(State::Initializing);
        JavaMethodCall("Init");
    }
}

// Splits the message into one candidate per line, in the order received, and drops one carriage
// return from each line end. "a\r\nb" gives "a" and "b". Blank lines are kept, so "a\n" gives "a"
// and an empty candidate, and an empty message gives one empty candidate. The list therefore has
// at least one entry.
void SpeechRecognizer::OnReceiveText(const std::string& text) {
    std::vector<std::string> candidates;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find('\n', from);
        std::string candidate = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!candidate.empty() && candidate.back() == '\r') {
            candidate.pop_back();
        }
        candidates.push_back(std::move(candidate));
        if (at == std::string::npos) {
            break;
        }
        from = at + 1;
    }
    if (OnCompleted) {
        OnCompleted(candidates);
    }
}

void SpeechRecognizer::OnReceivePartialText(const std::string& text) {
    // Trimming serves only this test; the callback gets the text with its whitespace intact.
    if (Trim(text).empty()) {
        return;
    }
    if (OnPartialResult) {
        OnPartialResult(text);
    }
}

// "State(Listening)" gives Listening. The name must match the table exactly, without spaces or a
// change of case. A name that exists in the enum but not in the table, such as "(Idle)", gives
// Unknown, as does a missing parenthesis.
State SpeechRecognizer::ParseState(std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos) {
        return State::Unknown;
    }
    const auto close = text.find(')', open + 1);
    if (close == std::string_view::npos) {
        return State::Unknown;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    for (const auto& reported : kReported) {
        if (name == reported.name) {
            return reported.state;
        }
    }
    return State::Unknown;
}

SpeechRecognizer::AndroidSpeechRecognizerError SpeechRecognizer::ParseError(std::string_view text) {
    // The number parser does not skip leading whitespace, so it is removed first.
    text = Trim(text);
    int code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be one number that fits an int: "7" gives ERROR_NO_MATCH, while "7x",
    // empty text and an overflowing number give 0, ERROR_PARSING_FAILED.
    if (error != std::errc() || end != text.data() + text.size()) {
        code = 0;
    }
    // A number outside the listed codes, such as 42, passes through without a matching enumerator,
    // so listeners need a default case.
    return static_cast<AndroidSpeechRecognizerError>(code);
}

const char* SpeechRecognizer::StateName(SpeechRecognizerState value) {
    // The order must follow the enum's values, since the value is the index: 8 gives
    // "WaitingForResult".
    static constexpr const char* kNames[] = {
        "Idle",          "Initializing", "InitSuccess", "InitFailed",       "StartListening",
        "StopListening", "Listening",    "Stopped",     "WaitingForResult", "Failed",
        "Error",         "Destroyed",    "Unknown"};
    // A negative value becomes a huge unsigned index, so the single upper bound check covers it as
    // well.
    const auto index = static_cast<std::size_t>(value);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

void SpeechRecognizer::OnReceiveState(const std::string& text) {
    // Text that cannot be parsed also reaches SetState, as Unknown, and is raised if the state was
    // something else.
    SetState(ParseState(text));
}

void SpeechRecognizer::OnReceiveError(const std::string& text) {
    OnReceivedAndroidSpeechRecognizerError.Invoke(ParseError(text));
}

void SpeechRecognizer::OnCreate() {
    // Messages go by object name, whatever the object was called when made.
    Object().SetName(kObjectName);
    // Each handler holds a reference that it tests before use, because a message may arrive when
    // the component is gone.
    ReceiveMessage("OnReceiveText", [ref = Ref<SpeechRecognizer>(this)](const std::string& text) {
        if (ref) {
            ref->OnReceiveText(text);
        }
    });
    ReceiveMessage("OnReceivePartialText", [ref = Ref<SpeechRecognizer>(this)](const std::string& text) {
        if (ref) {
            ref->OnReceivePartialText(text);
        }
    });
    ReceiveMessage("OnReceiveState", [ref = Ref<SpeechRecognizer>(this)](const std::string& text) {
        if (ref) {
            ref->OnReceiveState(text);
        }
    });
    ReceiveMessage("OnReceiveError", [ref = Ref<SpeechRecognizer>(this)](const std::string& text) {
        if (ref) {
            ref->OnReceiveError(text);
        }
    });
}

void SpeechRecognizer::OnStart() {
    // The desktop has no run-time microphone permission to ask for; a missing microphone is
    // reported by the recogniser as an audio error when listening starts.
    JavaMethodCall("Init");
}

void SpeechRecognizer::OnDestroy() {
    JavaMethodCall("Destroy");
}

namespace VoiceRecognitionLanguageSettiongs {
std::string SetLanguage(int languageType) {
    // The stored language number is the index, so reordering this list would change the meaning of
    // saved settings. Type 2 gives "en-IE"; 0, 10 and negative numbers fall back to "ja-JP".
    static constexpr const char* kLocales[] = {"ja-JP", "en-US", "en-IE", "en-CA", "en-SG",
                                               "en-NZ", "en-ZA", "en-AU", "en-ID", "en-GB"};
    return languageType >= 1 && languageType <= 9 ? kLocales[languageType] : "ja-JP";
}
}  // namespace VoiceRecognitionLanguageSettiongs

}  // namespace lark::stage
