/*
 * Plays the device's side of speech recognition by posting messages to the sink. The `listening`
 * flag ties the methods together: Start raises it, and Stop, Hear and Fail do nothing unless it is
 * up and lower it before they post the end, so one Start gives at most one ending.
 */
#include "fake_recogniser.h"

#include <algorithm>

namespace lark::testing {

namespace {
constexpr const char* kObject = "SpeechRecognizer";
}

void FakeRecogniser::State(const std::string& name) {
    sink.Post({kObject, "OnReceiveState", "State (" + name + ")"});
}

void FakeRecogniser::Init() {
    initialised = true;
    State("Initializing");
    State("InitSuccess");
}

void FakeRecogniser::Start() {
    ++starts;
    if (!hasMicrophone) {
        State("Error");
        sink.Post(
            {kObject, "OnReceiveError", std::to_string(static_cast<int>(device::RecogniserError::Audio))});
        return;
    }
    listening = true;
    State("Listening");
}

void FakeRecogniser::Stop() {
    if (!listening)
        return;
    listening = false;
    State("Stopped");
}

// Keeps the locale in its hyphen form whichever form comes in: "en_US" is stored as "en-US".
void FakeRecogniser::SetRecognizerLanguage(const std::string& value) {
    locale = value;
    std::replace(locale.begin(), locale.end(), '_', '-');
}

void FakeRecogniser::Hear(const std::vector<std::string>& partials,
                          const std::vector<std::string>& candidates) {
    if (!listening)
        return;
    for (const auto& partial : partials)
        sink.Post({kObject, "OnReceivePartialText", partial});
    listening = false;
    State("Stopped");
    // The candidates travel as one text, one per line: "a" and "b" are joined by a line break, and
    // an empty list posts an empty text.
    std::string text;
    for (const auto& candidate : candidates)
        text += (text.empty() ? "" : "\n") + candidate;
    sink.Post({kObject, "OnReceiveText", text});
}

void FakeRecogniser::Fail(device::RecogniserError error) {
    if (!listening)
        return;
    listening = false;
    State("Stopped");
    sink.Post({kObject, "OnReceiveError", std::to_string(static_cast<int>(error))});
}

}  // namespace lark::testing
