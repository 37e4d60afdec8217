/*
 * Records mono float audio through SDL. MicrophoneCapture owns an open device, and each captured
 * block travels from SDL's callback through Deliver to the sink. DesktopMicrophone gives it a sink
 * that writes into a ring buffer, which the reading methods share under the buffer's mutex.
 */
#include "platform/desktop/microphone.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/error.h"

namespace lark::desktop {

namespace {
constexpr int kCaptureBufferFrames = 512;

// With one channel a float is a whole frame, so 2048 bytes are 512 frames.
void CaptureCallback(void* user, Uint8* stream, int bytes) {
    static_cast<MicrophoneCapture*>(user)->Deliver(reinterpret_cast<const float*>(stream),
                                                   bytes / static_cast<int>(sizeof(float)));
}
}  // namespace

MicrophoneCapture::MicrophoneCapture(const std::string& name, int rate, Sink sinkIn)
    : sink(std::move(sinkIn)) {
    if (!sdl.Ready())
        throw NativeError("no microphone: the sound system has no audio driver");
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kCaptureBufferFrames;
    want.callback = CaptureCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the wanted format: SDL converts where the hardware differs,
    // so the sink can rely on mono floats at `rate`.
    device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
    if (device == 0) {
        SdlAudioUse::Rescan();
        device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
    }
    if (device == 0)
        throw NativeError(std::string("no microphone could be opened: ") + SDL_GetError());
    SdlAudioUse::DeviceOpened();
    // SDL opens devices paused; blocks start to arrive only after this call.
    SDL_PauseAudioDevice(device, 0);
}

MicrophoneCapture::~MicrophoneCapture() {
    // Closing ends the callbacks, so it must come before the sink is destroyed.
    SDL_CloseAudioDevice(device);
    SdlAudioUse::DeviceClosed();
}

std::vector<std::string> MicrophoneCapture::Devices() {
    SdlAudioUse sdl;
    std::vector<std::string> names;
    if (!sdl.Ready())
        return names;
    int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        names.emplace_back(name ? name : "");
    }
    return names;
}

void DesktopMicrophone::Start(const std::string& device, int rate, double seconds) {
    End();
    auto next = std::make_shared<Loop>();
    // At least one frame, so the modulo in the sink never divides by zero. 16000 Hz for 10 seconds
    // gives 160000 frames.
    next->frames.assign(static_cast<std::size_t>(std::max(1.0, rate * seconds)), 0.0f);
    capture = std::make_unique<MicrophoneCapture>(device, rate, [next](const float* frames, int count) {
        std::lock_guard lock(next->mutex);
        auto size = static_cast<std::int64_t>(next->frames.size());
        for (int i = 0; i < count; ++i) {
            next->frames[static_cast<std::size_t>(next->position)] = frames[i];
            next->position = (next->position + 1) % size;
        }
    });
    // Reached only if the device opened. If opening throws, End has already cleared both members
    // and nothing counts as recording.
    loop = std::move(next);
}

void DesktopMicrophone::End() {
    capture.reset();
    loop.reset();
}

bool DesktopMicrophone::IsRecording() const {
    return capture != nullptr;
}

std::int64_t DesktopMicrophone::Position() const {
    if (!loop)
        return 0;
    std::lock_guard lock(loop->mutex);
    return loop->position;
}

std::int64_t DesktopMicrophone::LoopFrames() const {
    return loop ? static_cast<std::int64_t>(loop->frames.size()) : 0;
}

std::vector<float> DesktopMicrophone::Copy(std::int64_t from, std::int64_t to) const {
    std::vector<float> out;
    if (!loop)
        return out;
    std::lock_guard lock(loop->mutex);
    auto size = static_cast<std::int64_t>(loop->frames.size());
    if (from < 0 || to < 0 || from > size || to > size)
        return out;
    for (auto i = from; i != to;) {
        out.push_back(loop->frames[static_cast<std::size_t>(i % size)]);
        i = i + 1;
        // Wraps unless the end of the buffer is itself the goal: with ten frames, 8 to 2 gives 8,
        // 9, 0, 1, while 8 to 10 gives 8, 9.
        if (i == size && to != size)
            i = 0;
    }
    return out;
}

}  // namespace lark::desktop
