#pragma once
// Microphone capture through SDL: MicrophoneCapture hands mono float frames to a callback on
// SDL's thread; DesktopMicrophone keeps them in the looping buffer that the device interface
// describes.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/audio_sdl.h"
#include "platform/device/microphone.h"

namespace lark::desktop {

class MicrophoneCapture {
public:
    using Sink = std::function<void(const float* frames, int count)>;
    // Opens the named capture device (empty: the default) for mono audio at `rate` Hz.
    // Throws NativeError, saying why, when there is no microphone.
    MicrophoneCapture(const std::string& device, int rate, Sink sink);
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    void Deliver(const float* frames, int count) { sink(frames, count); }
    static std::vector<std::string> Devices();

private:
    SdlAudioUse sdl;
    Sink sink;
    std::uint32_t device = 0;
};

class DesktopMicrophone : public device::Microphone {
public:
    std::vector<std::string> Devices() override { return MicrophoneCapture::Devices(); }
    void Start(const std::string& device, int rate, double seconds) override;
    void End() override;
    bool IsRecording() const override;
    std::int64_t Position() const override;
    std::int64_t LoopFrames() const override;
    std::vector<float> Copy(std::int64_t from, std::int64_t to) const override;

private:
    struct Loop {
        std::mutex mutex;
        std::vector<float> frames;
        std::int64_t position = 0;
    };
    std::shared_ptr<Loop> loop;
    std::unique_ptr<MicrophoneCapture> capture;
};

}  // namespace lark::desktop
