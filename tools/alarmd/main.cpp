// lark-alarmd: keeps Lark's alarms while Lark is closed.
//   lark-alarmd [--data-dir DIR] [--detach]   wait for the stored rings; ends when none is left
//   lark-alarmd [--data-dir DIR] --list       print "ID UNIX_SECONDS" for each stored ring
// Lark starts it whenever it stores a ring; an autostart entry starts it after login.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "daemon.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"

namespace {

namespace posix = lark::desktop::posix;
namespace alarms = lark::desktop::alarms;

constexpr std::uintmax_t kMaxLogBytes = 256 * 1024;

constexpr char kUsage[] =
    "usage: lark-alarmd [--data-dir DIR] [--detach | --list]\n"
    "  --data-dir DIR  the data folder of the Lark whose alarms to keep (no autostart entry then)\n"
    "  --detach        run in the background; return once the daemon waits\n"
    "  --list          print one line \"ID UNIX_SECONDS\" per stored ring and end\n";

int List(const std::filesystem::path& dataDir) {
    alarms::RingStore store(dataDir);
    for (const auto& ring : store.Load().rings) {
        std::printf("%d %lld\n", ring.id, static_cast<long long>(ring.at));
    }
    return 0;
}

// Forks; the parent returns once the child holds its lock (or knows another daemon does).
int Detach(const lark::alarmd::DaemonOptions& options) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        std::perror("lark-alarmd: pipe");
        return 1;
    }
    pid_t child = ::fork();
    if (child < 0) {
        std::perror("lark-alarmd: fork");
        return 1;
    }
    if (child > 0) {
        ::close(ready[1]);
        char byte = 0;
        ssize_t n = ::read(ready[0], &byte, 1);
        return n == 1 ? 0 : 1;
    }
    ::close(ready[0]);
    ::setsid();
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    posix::EnsurePrivateDirectory(options.dataDir);
    // The log says when rings went out; it starts afresh once it has grown past its bound, at the
    // start and while the daemon runs.
    auto logFile = options.dataDir / "alarmd.log";
    std::error_code ignored;
    auto bounded = options;
    if (bounded.logBound == 0) {
        bounded.logBound = kMaxLogBytes;
    }
    int truncate = std::filesystem::file_size(logFile, ignored) > bounded.logBound ? O_TRUNC : 0;
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | truncate, 0600);
    ::dup2(log >= 0 ? log : null, STDERR_FILENO);
    if (log < 0) {
        bounded.logBound = 0;
    }
    return lark::alarmd::RunDaemon(bounded, [&] {
        char byte = 1;
        [[maybe_unused]] auto ignored = ::write(ready[1], &byte, 1);
        ::close(ready[1]);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the starter left open stays with the starter.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);

    lark::alarmd::DaemonOptions options;
    options.dataDir = alarms::DefaultDataDirectory();
    options.program = posix::OwnProgramDirectory() / alarms::kDaemonProgram;
    bool list = false;
    bool detach = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--data-dir" && i + 1 < argc) {
            options.dataDir = std::filesystem::absolute(argv[++i]);
            options.dataDirGiven = true;
        } else if (argument == "--redelivery-delay" && i + 1 < argc) {
            options.redeliveryDelay = std::chrono::seconds(std::atoi(argv[++i]));
        } else if (argument == "--log-bound" && i + 1 < argc) {
            options.logBound = std::strtoumax(argv[++i], nullptr, 10);
        } else if (argument == "--log-check-interval" && i + 1 < argc) {
            options.logCheckInterval = std::chrono::seconds(std::atoi(argv[++i]));
        } else if (argument == "--list") {
            list = true;
        } else if (argument == "--detach") {
            detach = true;
        } else if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    try {
        if (list) {
            return List(options.dataDir);
        }
        if (detach) {
            return Detach(options);
        }
        return lark::alarmd::RunDaemon(options, [] {});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark-alarmd: %s\n", error.what());
        return 1;
    }
}
