#pragma once
// The least of a running application that a fuzz target needs: the fake device with an alarm
// scheduler, a runtime on it with empty stand-ins for the scenes a command or a ring may open, the
// main-thread dispatcher, the current character "c001", and a scratch folder of this process. Made
// on first use and kept for the whole process, since libFuzzer may end the process from anywhere;
// the log is kept quiet so that millions of inputs do not pile up lines.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_device.h"

namespace lark::fuzz {

struct Harness {
    Harness();

    testing::FakeDevice device;
    testing::FakeAlarmScheduler scheduler{device.clock, device.messages};
    testing::Driver app;
    // Emptied by whoever uses it; removed when the process exits.
    std::filesystem::path folder;
};

Harness& Runtime();

// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace lark::fuzz
