#pragma once
// The phone's stream volumes. On the desktop they are gains inside Lark's own mixer: the
// system's volume is never touched.
#include "platform/device/audio.h"

namespace lark::device {

class StreamVolume {
public:
    virtual ~StreamVolume() = default;
    // The stream's volume index, 0..MaxVolume.
    virtual int GetVolume(AudioStream stream) = 0;
    virtual int GetMaxVolume(AudioStream stream) = 0;
    // `fraction` of the stream's maximum, 0..1 (clamped).
    virtual void SetVolume(AudioStream stream, float fraction) = 0;
    // Whether the volume keys adjust the alarm stream.
    virtual bool IsPhysicalVolumeButtonAlarmStream() = 0;
    virtual void SetPhysicalVolumeButtonToAlarmStream(bool toAlarm) = 0;
};

}  // namespace lark::device
