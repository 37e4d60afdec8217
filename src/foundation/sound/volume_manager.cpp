/*
 * Reads and sets the device's stream volumes and keeps one index per stream in the save data.
 * Device calls run inside Call or CallWithReturnValue, where Streams throws if the service is
 * absent; the wrappers log the exception and return normally, so callers see a default instead of
 * a failure. SaveCurrentVolume comes before the Load functions, which turn the kept index back
 * into a number or a fraction fit for SetVolume.
 */
#include "foundation/sound/volume_manager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/device/stream_volume.h"
#include "platform/scene/runtime.h"

namespace lark::foundation::VolumeManager {
namespace {

// The guards' own two lines tell of a missing service.
device::StreamVolume& Streams() {
    device::StreamVolume* streams = Engine().Device().streamVolume;
    // Thrown, not returned, so that a missing service takes the same logged path as a failing
    // device call.
    if (streams == nullptr) {
        throw std::runtime_error("VolumeManager is null");
    }
    return *streams;
}

device::AudioStream ToStream(StreamType type) {
    // The number is carried over unchanged, so both enums must number their streams alike.
    return static_cast<device::AudioStream>(static_cast<int>(type));
}

// Only exceptions derived from std::exception are held here; anything else passes through to the
// caller.
void Call(const std::string& methodName, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Debug::Log("Call -> Failed to call method with name '" + methodName + "'");
        Debug::Log("Call -> ErrorMessage : " + std::string(error.what()));
    }
}

// Callers must name T themselves, since it cannot be deduced from a lambda passed as a
// std::function.
template <class T>
T CallWithReturnValue(const std::string& methodName, T defaultValue, const std::function<T()>& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        Debug::Log("CallWithReturnValue<T> -> Failed to call method with name '" + methodName + "'");
        Debug::Log("CallWithReturnValue<T> -> ErrorMessage : " + std::string(error.what()));
        return defaultValue;
    }
}

// The member name is part of the stored key, such as VOLUME_DATA_STREAM_ALARM; changing a name in
// MemberName would orphan the volumes already kept.
std::string Key(StreamType type) {
    return "VOLUME_DATA_" + MemberName(type);
}

}  // namespace

device::StreamVolume* VolumeManagerJ() {
    device::StreamVolume* streams = Engine().Device().streamVolume;
    if (streams == nullptr) {
        Debug::Log("VolumeManager is null");
    }
    return streams;
}

bool isVolumeManagerNull() {
    return VolumeManagerJ() == nullptr;
}

std::string MemberName(StreamType streamType) {
    switch (streamType) {
        case StreamType::STREAM_SYSTEM:
            return "STREAM_SYSTEM";
        case StreamType::STREAM_RING:
            return "STREAM_RING";
        case StreamType::STREAM_MUSIC:
            return "STREAM_MUSIC";
        case StreamType::STREAM_ALARM:
            return "STREAM_ALARM";
        case StreamType::STREAM_NOTIFICATION:
            return "STREAM_NOTIFICATION";
    }
    // A value outside the enum gives its digits: 7 becomes "7".
    return std::to_string(static_cast<int>(streamType));
}

int GetVolume(StreamType streamType) {
    return CallWithReturnValue<int>("GetVolume", -1,
                                    [&] { return Streams().GetVolume(ToStream(streamType)); });
}

int GetMaxVolume(StreamType streamType) {
    return CallWithReturnValue<int>("GetMaxVolume", -1,
                                    [&] { return Streams().GetMaxVolume(ToStream(streamType)); });
}

void SetVolume(StreamType streamType, float volume) {
    Call("SetVolume", [&] { Streams().SetVolume(ToStream(streamType), volume); });
}

bool isPhysicalVolumeButtonAlarmStream() {
    return CallWithReturnValue<bool>("GetIsPhysicalVolumeButtonAlarmStream", false,
                                     [] { return Streams().IsPhysicalVolumeButtonAlarmStream(); });
}

void SetPhysicalVolumeButtonAlarmStream(bool toAlarm) {
    Call("SetPhysicalVolumeButtonToAlarmStream",
         [&] { Streams().SetPhysicalVolumeButtonToAlarmStream(toAlarm); });
}

void SaveCurrentVolume(StreamType streamType) {
    // A failed read stores -1 over whatever was kept before.
    SaveData::Store().SetInt(Key(streamType), GetVolume(streamType));
}

int LoadCurrentVolumeInt(StreamType streamType) {
    // 0 when nothing was ever kept for this stream.
    return SaveData::Store().GetInt(Key(streamType), 0);
}

float LoadCurrentVolumeFloat(StreamType streamType) {
    const int stored = LoadCurrentVolumeInt(streamType);
    const int maximum = GetMaxVolume(streamType);
    // An unknown or zero maximum gives no fraction to set; 0 leaves the stream silent rather than
    // handing the device a value out of range. So does the -1 kept when the device could not tell,
    // and an index above a maximum that has since shrunk is the maximum.
    if (maximum <= 0) {
        return 0.0f;
    }
    // Converted before dividing, as whole numbers would lose the fraction: 3 of 15 gives 0.2. A
    // kept 15 against a maximum of 10 gives 1.5, clamped to 1, and -1 is clamped to 0.
    return std::clamp(static_cast<float>(stored) / static_cast<float>(maximum), 0.0f, 1.0f);
}

}  // namespace lark::foundation::VolumeManager
