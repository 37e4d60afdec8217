#pragma once
// A microphone that hears what the test feeds it.
#include <vector>

#include "platform/device/microphone.h"

namespace lark::testing {

class FakeMicrophone : public device::Microphone {
public:
    std::vector<std::string> Devices() override { return devices; }
    void Start(const std::string& device, int rate, double seconds) override;
    void End() override { recording = false; }
    bool IsRecording() const override { return recording; }
    std::int64_t Position() const override { return recording ? position : 0; }
    std::int64_t LoopFrames() const override { return static_cast<std::int64_t>(loop.size()); }
    std::vector<float> Copy(std::int64_t from, std::int64_t to) const override;

    // Writes frames into the loop as if they had been heard.
    void Feed(const std::vector<float>& frames);

    std::vector<std::string> devices{"Fake microphone"};
    int rate = 0;

private:
    std::vector<float> loop;
    std::int64_t position = 0;
    bool recording = false;
};

}  // namespace lark::testing
