#pragma once
// A recogniser that hears what the test says: Hear and Fail answer a running Start with the
// messages of the device.
#include <string>
#include <vector>

#include "platform/device/messages.h"
#include "platform/device/recogniser.h"

namespace lark::testing {

class FakeRecogniser : public device::Recogniser {
public:
    explicit FakeRecogniser(device::MessageSink& sink) : sink(sink) {}

    void Init() override;
    void Destroy() override {
        initialised = false;
        listening = false;
    }
    void Start() override;
    void Stop() override;
    std::string GetSystemLanguage() override { return systemLanguage; }
    void GetGoogleLanguage() override {}
    std::string GetRecognizerLanguage() override { return locale; }
    void SetRecognizerLanguage(const std::string& value) override;

    // While listening: partial texts, then the end of speech and the final candidates.
    void Hear(const std::vector<std::string>& partials, const std::vector<std::string>& candidates);
    void Fail(device::RecogniserError error);

    std::string systemLanguage = "日本語";
    std::string locale = "ja-JP";
    bool initialised = false;
    bool listening = false;
    int starts = 0;
    // Start without a microphone answers ERROR_AUDIO.
    bool hasMicrophone = true;

private:
    void State(const std::string& name);
    device::MessageSink& sink;
};

}  // namespace lark::testing
