#pragma once
// The microphone streamer: 16-bit PCM collected from the microphone until asked for, with a note
// to "VoiceTriggerReceiver" at most every tenth of a second while new audio arrives. At most a
// minute is kept for a reader that does not come; older audio goes first.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/desktop/microphone.h"
#include "platform/device/clock.h"
#include "platform/device/messages.h"
#include "platform/device/microphone_streamer.h"

namespace lark::desktop {

class DesktopMicrophoneStreamer : public device::MicrophoneStreamer {
public:
    DesktopMicrophoneStreamer(device::MessageSink& sink, device::Clock& clock, std::string microphone = {});
    ~DesktopMicrophoneStreamer() override;

    int AudioStart(int sampleRate) override;
    int AudioStop() override;
    bool IsRecording() override;
    std::vector<std::uint8_t> GetBuffer() override;

private:
    struct Shared {
        std::mutex mutex;
        std::vector<std::uint8_t> bytes;
        std::size_t limit = 0;
        device::Clock::Duration lastNote{};
        bool noted = false;
    };
    device::MessageSink& sink;
    device::Clock& clock;
    std::string microphone;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::unique_ptr<MicrophoneCapture> capture;
};

}  // namespace lark::desktop
