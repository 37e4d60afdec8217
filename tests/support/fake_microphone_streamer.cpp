/*
 * Feed turns samples into bytes and posts a message; GetBuffer then hands over the bytes and
 * leaves the buffer empty.
 */
#include "fake_microphone_streamer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lark::testing {

int FakeMicrophoneStreamer::AudioStart(int sampleRate) {
    if (!hasMicrophone)
        return -1;
    rate = sampleRate;
    recording = true;
    buffer.clear();
    return 0;
}

int FakeMicrophoneStreamer::AudioStop() {
    // Bytes not yet fetched survive a stop; the next AudioStart clears them.
    recording = false;
    return 0;
}

std::vector<std::uint8_t> FakeMicrophoneStreamer::GetBuffer() {
    std::vector<std::uint8_t> out;
    out.swap(buffer);
    return out;
}

void FakeMicrophoneStreamer::Feed(const std::vector<float>& samples) {
    if (!recording)
        return;
    for (float s : samples) {
        // 0.5 becomes 16384, stored low byte first as 00 40.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        buffer.push_back(static_cast<std::uint8_t>(value & 0xFF));
        buffer.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    // Reports all bytes waiting, not just those of this call.
    sink.Post({"VoiceTriggerReceiver", "OnVoiceDataReceived", std::to_string(buffer.size())});
}

}  // namespace lark::testing
