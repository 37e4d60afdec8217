#pragma once
// The native microphone streamer: 16-bit PCM from the microphone, collected until asked for.
// While recording it tells the scene object "VoiceTriggerReceiver" (method
// "OnVoiceDataReceived", argument the number of bytes waiting) when new audio has arrived.
#include <cstdint>
#include <vector>

namespace lark::device {

class MicrophoneStreamer {
public:
    virtual ~MicrophoneStreamer() = default;
    // 0 when capture started, a negative status otherwise (no microphone: -1).
    virtual int AudioStart(int sampleRate) = 0;
    virtual int AudioStop() = 0;
    virtual bool IsRecording() = 0;
    // Mono signed 16-bit little-endian samples captured since the last call.
    virtual std::vector<std::uint8_t> GetBuffer() = 0;
};

}  // namespace lark::device
