// Stands in for Lark in the daemon's tests: claims the data folder as Lark does, and appends each
// message and each raise to received.log there.
//   ring_recorder --data-dir DIR [--alarm-ring RECORD] [--exit-after-ring]
//   ring_recorder --send-raise SOCKET   ends 0 when the socket refuses, 1 when it took the request
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/single_instance.h"

namespace {

std::mutex logMutex;

void Append(const std::filesystem::path& log, const std::string& line) {
    std::lock_guard lock(logMutex);
    std::ofstream(log, std::ios::app) << line << std::endl;
}

class FileSink : public lark::device::MessageSink {
public:
    explicit FileSink(std::filesystem::path log) : log_(std::move(log)) {}
    void Post(lark::device::NativeMessage message) override {
        Append(log_, "message " + message.object + " " + message.method + " " + message.argument);
        received = true;
    }
    std::atomic<bool> received{false};

private:
    std::filesystem::path log_;
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dataDir;
    std::optional<std::string> ring;
    bool exitAfterRing = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (argument == lark::desktop::protocol::kAlarmRingArgument && i + 1 < argc) {
            ring = argv[++i];
        } else if (argument == "--send-raise" && i + 1 < argc) {
            auto fd = lark::desktop::posix::ConnectLocal(argv[++i]);
            return fd && lark::desktop::posix::SendLine(fd.Get(), "raise") ? 1 : 0;
        } else if (argument == "--exit-after-ring") {
            exitAfterRing = true;
        }
    }
    auto log = dataDir / "received.log";
    auto instance = lark::desktop::SingleInstance::Claim(dataDir, ring);
    if (!instance) {
        Append(log, "handed over");
        return 0;
    }
    Append(log, "started");
    FileSink sink(log);
    instance->Listen(sink, [&] { Append(log, "raise"); });
    if (exitAfterRing) {
        while (!sink.received) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Append(log, "exit");
        return 0;
    }
    // Runs until it is killed, as Lark would.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}
