/*
 * Converts captured float blocks to 16-bit mono bytes and holds them until GetBuffer takes them.
 * The capture callback appends to the shared state under its mutex and now and then posts how many
 * bytes are waiting. AudioStart begins with an empty buffer, while AudioStop leaves the collected
 * bytes to be fetched.
 */
#include "platform/desktop/microphone_streamer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/core/error.h"

namespace lark::desktop {

namespace {
using namespace std::chrono_literals;
constexpr auto kNoteEvery = 100ms;
constexpr int kKeptSeconds = 60;
constexpr float kFullScale = 32767.0f;
constexpr int kNoMicrophone = -1;
constexpr int kBadRate = -2;
}  // namespace

DesktopMicrophoneStreamer::DesktopMicrophoneStreamer(device::MessageSink& sink, device::Clock& clock,
                                                     std::string microphone)
    : sink(sink), clock(clock), microphone(std::move(microphone)) {}

DesktopMicrophoneStreamer::~DesktopMicrophoneStreamer() {
    capture.reset();
}

int DesktopMicrophoneStreamer::AudioStart(int sampleRate) {
    if (sampleRate <= 0)
        return kBadRate;
    // The old capture closes before the state is reset, so its callback cannot put old samples
    // into the new recording.
    capture.reset();
    {
        std::lock_guard lock(shared->mutex);
        shared->bytes.clear();
        // Two bytes a sample: 16000 Hz gives a limit of 1920000 bytes.
        shared->limit = static_cast<std::size_t>(sampleRate) * 2 * kKeptSeconds;
        // Lets the first block post its note at once, whatever lastNote holds.
        shared->noted = false;
    }
    try {
        // The callback shares ownership of the state but only refers to the sink and the clock,
        // which must outlive the capture.
        capture = std::make_unique<MicrophoneCapture>(
            microphone, sampleRate,
            [state = shared, &sink = sink, &clock = clock](const float* frames, int count) {
                std::size_t waiting = 0;
                bool note = false;
                {
                    std::lock_guard lock(state->mutex);
                    for (int i = 0; i < count; ++i) {
                        // Clamping first keeps the product within 16 bits: 1.0 becomes 32767, and
                        // anything below -1.0 becomes -32767.
                        auto v = static_cast<std::int16_t>(std::clamp(frames[i], -1.0f, 1.0f) * kFullScale);
                        // Low byte first: 258 is stored as 2, 1.
                        state->bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
                        state->bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
                    }
                    // Both the size and the limit are even, so trimming removes whole samples.
                    if (state->bytes.size() > state->limit) {
                        state->bytes.erase(state->bytes.begin(),
                                           state->bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                      state->bytes.size() - state->limit));
                    }
                    auto now = clock.Monotonic();
                    if (!state->noted || now - state->lastNote >= kNoteEvery) {
                        state->noted = true;
                        state->lastNote = now;
                        note = true;
                        waiting = state->bytes.size();
                    }
                }
                // Posted after the lock is released, so a sink that calls GetBuffer directly does
                // not deadlock.
                if (note)
                    sink.Post({"VoiceTriggerReceiver", "OnVoiceDataReceived", std::to_string(waiting)});
            });
    } catch (const NativeError& error) {
        std::fprintf(stderr, "Lark: the microphone streamer cannot record: %s\n", error.what());
        return kNoMicrophone;
    }
    return 0;
}

int DesktopMicrophoneStreamer::AudioStop() {
    capture.reset();
    return 0;
}

bool DesktopMicrophoneStreamer::IsRecording() {
    return capture != nullptr;
}

std::vector<std::uint8_t> DesktopMicrophoneStreamer::GetBuffer() {
    std::vector<std::uint8_t> out;
    std::lock_guard lock(shared->mutex);
    out.swap(shared->bytes);
    return out;
}

}  // namespace lark::desktop
