#pragma once
// The phone's stream volumes, so that an alarm is heard even when the volumes are low: read and set
// a stream, route the volume keys to the alarm stream, and keep one stream's volume to put it back
// later. Every failure of the device is logged and gives a default.
#include <string>

namespace lark::device {
class StreamVolume;
}

namespace lark::foundation {

enum class StreamType : int {
    STREAM_SYSTEM = 1,
    STREAM_RING = 2,
    STREAM_MUSIC = 3,
    STREAM_ALARM = 4,
    STREAM_NOTIFICATION = 5
};

namespace VolumeManager {

inline constexpr const char* VOLUME_DATA = "VOLUME_DATA";

// -1 when the device cannot tell.
int GetVolume(StreamType streamType);
int GetMaxVolume(StreamType streamType);
// A fraction of the stream's maximum.
void SetVolume(StreamType streamType, float volume);
bool isPhysicalVolumeButtonAlarmStream();
void SetPhysicalVolumeButtonAlarmStream(bool toAlarm);
void SaveCurrentVolume(StreamType streamType);
int LoadCurrentVolumeInt(StreamType streamType);
// The kept index as a fraction of the maximum; nothing usable when the maximum is unknown.
float LoadCurrentVolumeFloat(StreamType streamType);
std::string MemberName(StreamType streamType);
// The device's stream volumes; absent, with the log "VolumeManager is null", when it has none.
device::StreamVolume* VolumeManagerJ();
// True, with the same log, when the device has no stream volumes.
bool isVolumeManagerNull();

}  // namespace VolumeManager
}  // namespace lark::foundation
