#pragma once
// A microphone streamer fed by the test.
#include "platform/device/messages.h"
#include "platform/device/microphone_streamer.h"

namespace lark::testing {

class FakeMicrophoneStreamer : public device::MicrophoneStreamer {
public:
    explicit FakeMicrophoneStreamer(device::MessageSink& sink) : sink(sink) {}

    int AudioStart(int sampleRate) override;
    int AudioStop() override;
    bool IsRecording() override { return recording; }
    std::vector<std::uint8_t> GetBuffer() override;

    // Adds heard samples (-1..1) as 16-bit PCM and tells the receiver.
    void Feed(const std::vector<float>& samples);

    bool hasMicrophone = true;
    int rate = 0;

private:
    device::MessageSink& sink;
    std::vector<std::uint8_t> buffer;
    bool recording = false;
};

}  // namespace lark::testing
