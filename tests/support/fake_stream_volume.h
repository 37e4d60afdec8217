#pragma once
// Stream volumes as plain numbers; a stream starts at its maximum.
#include <map>

#include "platform/device/stream_volume.h"

namespace lark::testing {

class FakeStreamVolume : public device::StreamVolume {
public:
    static constexpr int kMaxVolume = 15;

    int GetVolume(device::AudioStream stream) override;
    int GetMaxVolume(device::AudioStream stream) override { return kMaxVolume; }
    void SetVolume(device::AudioStream stream, float fraction) override;
    bool IsPhysicalVolumeButtonAlarmStream() override { return buttonsToAlarm; }
    void SetPhysicalVolumeButtonToAlarmStream(bool toAlarm) override { buttonsToAlarm = toAlarm; }

    // When set, every call throws NativeError, as a missing platform class would.
    bool failing = false;

private:
    void Check() const;
    std::map<device::AudioStream, int> volumes;
    bool buttonsToAlarm = false;
};

}  // namespace lark::testing
