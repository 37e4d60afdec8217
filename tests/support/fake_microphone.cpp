/*
 * Records into a ring: Start sizes it, Feed writes at position and wraps, and Copy reads a range
 * that may cross the end.
 */
#include "fake_microphone.h"

#include "platform/core/error.h"

namespace lark::testing {

void FakeMicrophone::Start(const std::string& device, int sampleRate, double seconds) {
    if (devices.empty())
        throw NativeError("microphone: no capture device");
    rate = sampleRate;
    // Starts silent; 2 seconds at 16000 make 32000 frames.
    loop.assign(static_cast<std::size_t>(sampleRate * seconds), 0.0f);
    position = 0;
    recording = true;
}

void FakeMicrophone::Feed(const std::vector<float>& frames) {
    if (!recording || loop.empty())
        return;
    for (float f : frames) {
        loop[static_cast<std::size_t>(position)] = f;
        position = (position + 1) % static_cast<std::int64_t>(loop.size());
    }
}

std::vector<float> FakeMicrophone::Copy(std::int64_t from, std::int64_t to) const {
    std::vector<float> out;
    auto size = static_cast<std::int64_t>(loop.size());
    if (size == 0 || from < 0 || to < 0 || from > size || to > size)
        return out;
    // With 10 frames, Copy(8, 3) gives frames 8, 9, 0, 1, 2. The index wraps and never equals the
    // size, so a range ending there needs the break below.
    for (auto i = from; i != to; i = (i + 1) % size) {
        out.push_back(loop[static_cast<std::size_t>(i)]);
        if (i + 1 == size && to == size)
            break;
    }
    return out;
}

}  // namespace lark::testing
