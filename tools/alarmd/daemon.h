#pragma once
// The daemon's loop: it sleeps on a real-time timer until the soonest ring, wakes when the store
// changes or the clock is set, hands due rings to the running Lark or starts one, and watches that
// Lark so that a ring it did not answer before ending is delivered again.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace lark::alarmd {

struct DaemonOptions {
    std::filesystem::path dataDir;
    bool dataDirGiven = false;
    // This program, for the autostart entry.
    std::filesystem::path program;
    // How long after Lark has ended, without answering a delivered ring, it is delivered again.
    std::chrono::seconds redeliveryDelay{60};
    // When set, standard error is the daemon's log file, which a Lark it starts writes into too: it
    // starts afresh whenever it has grown past this many bytes, checked at least once a checkInterval.
    std::uintmax_t logBound = 0;
    std::chrono::seconds logCheckInterval{60};
};

// Runs until no ring is left; answers the exit status. ready runs once the daemon holds its lock,
// or at once when another daemon already waits for this folder.
int RunDaemon(const DaemonOptions& options, const std::function<void()>& ready);

}  // namespace lark::alarmd
