/*
 * Keeps an index from 0 to 15 for a stream and hands it to the mixer as a gain of index / 15.
 * SetVolume and OnVolumeKey both go through Apply, and Store then writes the alarm stream's index
 * to the file that the constructor reads. Apply and Store take no lock: their callers hold the
 * mutex, except the constructor, which runs before the object is shared.
 */
#include "platform/desktop/stream_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/desktop/alarm_scheduler_posix.h"

namespace lark::desktop {

DesktopStreamVolume::DesktopStreamVolume(Mixer& mixer, std::filesystem::path stateFile)
    : mixer(mixer), stateFile(std::move(stateFile)) {
    int alarm = kMaxVolume;
    if (std::ifstream in(this->stateFile); in) {
        // A file that is empty, not a number or out of range leaves the alarm at full volume.
        int stored = -1;
        if (in >> stored && stored >= 0 && stored <= kMaxVolume)
            alarm = stored;
    }
    // This also creates the map entry that OnVolumeKey reads with [], which would otherwise start
    // at 0.
    Apply(device::AudioStream::Alarm, alarm);
}

void DesktopStreamVolume::Apply(device::AudioStream stream, int index) {
    volumes[stream] = index;
    mixer.SetStreamGain(stream, static_cast<float>(index) / kMaxVolume);
}

void DesktopStreamVolume::Store(int index) {
    try {
        std::filesystem::create_directories(stateFile.parent_path());
        posix::WriteFileAtomically(stateFile, std::to_string(index) + "\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Lark: could not keep the alarm volume: %s\n", error.what());
    }
}

int DesktopStreamVolume::GetVolume(device::AudioStream stream) {
    std::lock_guard lock(mutex);
    auto it = volumes.find(stream);
    return it == volumes.end() ? kMaxVolume : it->second;
}

void DesktopStreamVolume::SetVolume(device::AudioStream stream, float fraction) {
    std::lock_guard lock(mutex);
    // NaN would pass through clamp, and lround has no defined result for it.
    if (std::isnan(fraction))
        return;
    // 0.5 * 15 is 7.5, which rounds to 8, a gain of about 0.53.
    int index = static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * kMaxVolume));
    Apply(stream, index);
    if (stream == device::AudioStream::Alarm)
        Store(index);
}

bool DesktopStreamVolume::IsPhysicalVolumeButtonAlarmStream() {
    std::lock_guard lock(mutex);
    return buttonsToAlarm;
}

void DesktopStreamVolume::SetPhysicalVolumeButtonToAlarmStream(bool toAlarm) {
    std::lock_guard lock(mutex);
    buttonsToAlarm = toAlarm;
}

bool DesktopStreamVolume::OnVolumeKey(int steps) {
    std::lock_guard lock(mutex);
    if (!buttonsToAlarm)
        return false;
    int index = std::clamp(volumes[device::AudioStream::Alarm] + steps, 0, kMaxVolume);
    Apply(device::AudioStream::Alarm, index);
    Store(index);
    return true;
}

}  // namespace lark::desktop
