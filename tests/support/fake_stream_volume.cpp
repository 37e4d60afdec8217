/*
 * Turns volume fractions into whole steps kept per stream, with GetVolume and SetVolume both
 * passing Check first.
 */
#include "fake_stream_volume.h"

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"

namespace lark::testing {

void FakeStreamVolume::Check() const {
    if (failing)
        throw NativeError("stream volume: no volume control on this device");
}

int FakeStreamVolume::GetVolume(device::AudioStream stream) {
    Check();
    auto it = volumes.find(stream);
    return it == volumes.end() ? kMaxVolume : it->second;
}

void FakeStreamVolume::SetVolume(device::AudioStream stream, float fraction) {
    Check();
    // Rounds to the nearest step: 0.5 makes 7.5 and is stored as 8.
    volumes[stream] = static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * kMaxVolume));
}

}  // namespace lark::testing
