#pragma once
// Stream volumes as gains inside Lark's mixer; the system's volume is never touched. Only the
// alarm stream's volume is kept across runs, in a small file.
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/desktop/mixer.h"
#include "platform/device/stream_volume.h"

namespace lark::desktop {

class DesktopStreamVolume : public device::StreamVolume {
public:
    static constexpr int kMaxVolume = 15;

    DesktopStreamVolume(Mixer& mixer, std::filesystem::path stateFile);

    int GetVolume(device::AudioStream stream) override;
    int GetMaxVolume(device::AudioStream stream) override { return kMaxVolume; }
    void SetVolume(device::AudioStream stream, float fraction) override;
    bool IsPhysicalVolumeButtonAlarmStream() override;
    void SetPhysicalVolumeButtonToAlarmStream(bool toAlarm) override;

    // A volume key of the window, one step up (+1) or down (-1). Moves the alarm stream while
    // the keys are routed there and answers true; otherwise the key is the system's.
    bool OnVolumeKey(int steps);

private:
    void Apply(device::AudioStream stream, int index);
    void Store(int index);

    std::mutex mutex;
    Mixer& mixer;
    std::filesystem::path stateFile;
    std::map<device::AudioStream, int> volumes;
    bool buttonsToAlarm = false;
};

}  // namespace lark::desktop
