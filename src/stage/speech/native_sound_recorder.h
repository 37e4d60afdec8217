#pragma once
// Microphone capture for testing and diagnosis, beside the conversation and never on its path: a
// recorder with two capture paths (the engine's own microphone loop, or the native streamer that
// hands over 16-bit PCM), and the receiver of the streamer's "new audio" notices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace lark::stage::talk {

class NativeSoundRecorder {
public:
    enum class RecordType : int { HOST = 0, NATIVE = 1 };

    static NativeSoundRecorder& Instance();

    RecordType currentRecordType = RecordType::HOST;
    std::int64_t micPos = 0;
    std::int64_t lastMicPos = 0;

    // The status of the start: 0 when capture began.
    int Start(int sampleRate, int maxRecordingInterval);
    int End();
    bool IsRecording() const;
    // 16-bit PCM of what was heard since the last call; nothing when nothing new was heard.
    std::vector<std::uint8_t> GetBuffer();
    // Switches the capture path while not recording; the path now in force.
    RecordType SwitchRecordType();

    // Each sample (clamped to -1..1) times 32767, as little-endian 16-bit PCM.
    static std::vector<std::uint8_t> convertAudioDataToBytes(const std::vector<float>& dataSource);
    static std::string BinaryOfByte(std::uint8_t myByte);

private:
    static inline PerRun<std::shared_ptr<NativeSoundRecorder>> instance_{};
};

// Receives the streamer's notices on the object "VoiceTriggerReceiver", for the whole run.
class VoiceTriggerReceiver final : public Component {
public:
    static constexpr const char* kObjectName = "VoiceTriggerReceiver";
    static VoiceTriggerReceiver* instance() { return instance_.Get().Get(); }

    void OnVoiceDataReceived(const std::string& received);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<VoiceTriggerReceiver>> instance_{};
};

}  // namespace lark::stage::talk
