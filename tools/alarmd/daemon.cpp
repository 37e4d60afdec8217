#include "daemon.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "autostart.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"
#include "platform/desktop/single_instance_protocol.h"

namespace lark::alarmd {
namespace {

using namespace std::chrono_literals;
namespace posix = desktop::posix;
namespace alarms = desktop::alarms;
using Clock = std::chrono::system_clock;

// How long a Lark that was just started may take to answer on its socket.
constexpr auto kLarkStartTimeout = 15s;
constexpr auto kLarkAnswerTimeout = 2s;
constexpr auto kConnectRetry = 50ms;
constexpr auto kRetryAfterError = 1s;
constexpr std::chrono::seconds kShortestLogCheck = 1s;

[[gnu::format(printf, 1, 2)]] void Log(const char* format, ...) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(stderr, "%s lark-alarmd: ", stamp);
    std::va_list values;
    va_start(values, format);
    std::vfprintf(stderr, format, values);
    va_end(values);
    std::fputc('\n', stderr);
}

// Empties the log once it is past its bound. Every writer appends, so writing goes on at the new end.
void KeepLogBounded(std::uintmax_t bound) {
    struct stat status{};
    if (bound == 0 || ::fstat(STDERR_FILENO, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) <= bound) {
        return;
    }
    if (::ftruncate(STDERR_FILENO, 0) == 0) {
        Log("the log passed %ju bytes and starts afresh", bound);
    }
}

std::int64_t NowSeconds() {
    return std::chrono::floor<std::chrono::seconds>(Clock::now()).time_since_epoch().count();
}

// A timer on the wall clock that wakes the machine where the system lets us, and that is
// cancelled when the clock is set, so that the wait is computed again.
posix::UniqueFd MakeTimer() {
    posix::UniqueFd timer(::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK));
    if (!timer) {
        timer.Reset(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK));
    }
    return timer;
}

void Arm(int timer, std::optional<std::int64_t> at) {
    itimerspec when{};
    int flags = 0;
    if (at) {
        // 0 would disarm the timer; a ring in the past fires at once.
        when.it_value.tv_sec = std::max<std::int64_t>(*at, 1);
        flags = TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET;
    }
    ::timerfd_settime(timer, flags, &when, nullptr);
}

// Drains the folder's events; true when one of them replaced or removed the store.
bool StoreChanged(int changes) {
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(changes, buffer, sizeof buffer);
        if (n <= 0) {
            return changed;
        }
        for (ssize_t offset = 0; offset < n;) {
            auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && std::string_view(event->name) == alarms::kStoreFile) {
                changed = true;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void ReapChildren() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

class Daemon {
public:
    explicit Daemon(const DaemonOptions& options) : options_(options), store_(options.dataDir) {}

    int Run(const std::function<void()>& ready);

private:
    bool Deliver(const alarms::Ring& ring, const alarms::LaunchCommand& launch);
    bool SendRing(const std::string& message);
    bool StartLark(const alarms::LaunchCommand& launch, const std::string& message);
    bool ExitIfEmpty(posix::RecordLock& lock);
    alarms::StoreContents Load();
    void Step(posix::RecordLock& lock, int changes, int timer, bool& done);

    const DaemonOptions& options_;
    alarms::RingStore store_;
    // The connection to the running Lark; it ends when Lark ends.
    posix::UniqueFd lark_;
    // Delivered rings that no running Lark holds: when to deliver them again.
    std::map<int, std::int64_t> redeliverAt_;
    // Rings delivered whose mark the store did not take (a full disk): id -> (instant, delivery).
    std::map<int, std::pair<std::int64_t, std::int64_t>> unmarked_;
};

bool Daemon::SendRing(const std::string& message) {
    return lark_ && posix::SendLine(lark_.Get(), desktop::protocol::Ring(message)) &&
           posix::ReadLine(lark_.Get(), kLarkAnswerTimeout) == desktop::protocol::kOk;
}

bool Daemon::StartLark(const alarms::LaunchCommand& launch, const std::string& message) {
    if (launch.program.empty()) {
        Log("no program is known to start Lark with");
        return false;
    }
    std::vector<std::string> arguments{launch.program};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::optional<posix::ChildProcess> lark;
    try {
        auto options = posix::ChildProcess::WithArguments(arguments);
        options.environment = {{desktop::protocol::kAlarmRingVariable, message}};
        options.detached = true;
        lark.emplace(options);
    } catch (const std::exception& error) {
        Log("%s", error.what());
        return false;
    }
    // Lark has the ring from its environment; the connection only tells us when it ends.
    auto deadline = std::chrono::steady_clock::now() + kLarkStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto fd = posix::ConnectLocal(options_.dataDir / alarms::kLarkSocketFile)) {
            if (posix::SendLine(fd.Get(), desktop::protocol::kWatch) &&
                posix::ReadLine(fd.Get(), kLarkAnswerTimeout) == desktop::protocol::kOk) {
                lark_ = std::move(fd);
                lark->Release();
                return true;
            }
        }
        if (auto status = lark->Wait(0ms)) {
            Log("Lark ended before it answered (status %d)", *status);
            return false;
        }
        std::this_thread::sleep_for(kConnectRetry);
    }
    Log("Lark did not answer within %lld s", static_cast<long long>(kLarkStartTimeout.count()));
    // It may still be starting; it has the ring, and ReapChildren collects it later.
    lark->Release();
    return false;
}

bool Daemon::Deliver(const alarms::Ring& ring, const alarms::LaunchCommand& launch) {
    // Sent first and marked after, so that the mark's disk sync does not delay the ring: a crash
    // in between delivers it once more, never not at all.
    auto current = store_.Load();
    if (const auto* stored = current.Find(ring.id); !stored || stored->at != ring.at) {
        return false;  // cancelled or replaced meanwhile
    }
    auto now = NowSeconds();
    std::string message = alarms::RingMessage(ring.id, ring.at - now);
    if (!lark_) {
        lark_ = posix::ConnectLocal(options_.dataDir / alarms::kLarkSocketFile);
    }
    bool delivered = SendRing(message);
    if (!delivered) {
        lark_.Reset();
        delivered = StartLark(launch, message);
    }
    auto late =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() -
        ring.at * 1000;
    Log("%s the ring of alarm %d (%lld ms after its instant)", delivered ? "delivered" : "could not deliver",
        ring.id, static_cast<long long>(late));
    try {
        store_.Update([&](alarms::StoreContents& contents) {
            if (const auto* stored = contents.Find(ring.id); stored && stored->at == ring.at) {
                auto marked = *stored;
                marked.deliveredAt = now;
                contents.Put(marked);
            }
        });
        unmarked_.erase(ring.id);
    } catch (const std::exception& error) {
        // The mark is kept here until the store takes it.
        Log("cannot mark the ring of alarm %d as delivered: %s", ring.id, error.what());
        unmarked_[ring.id] = {ring.at, now};
    }
    if (delivered) {
        redeliverAt_.erase(ring.id);
    } else {
        redeliverAt_[ring.id] = NowSeconds() + options_.redeliveryDelay.count();
    }
    return delivered;
}

bool Daemon::ExitIfEmpty(posix::RecordLock& lock) {
    // Under the store's lock, so that a ring stored meanwhile either is seen here or finds the
    // daemon gone and starts a new one.
    auto storeLock = posix::FileLock::Acquire(options_.dataDir / alarms::kStoreLockFile);
    bool empty = store_.LoadLocked().rings.empty();
    if (empty) {
        lock.Release();
        if (!options_.dataDirGiven) {
            RemoveAutostartEntry();
        }
    }
    return empty;
}

int Daemon::Run(const std::function<void()>& ready) {
    posix::EnsurePrivateDirectory(options_.dataDir);
    auto lock = posix::RecordLock::TryAcquire(options_.dataDir / alarms::kDaemonLockFile);
    if (!lock) {
        ready();
        return 0;
    }
    posix::UniqueFd changes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    posix::UniqueFd timer = MakeTimer();
    if (!changes || !timer ||
        ::inotify_add_watch(changes.Get(), options_.dataDir.c_str(), IN_MOVED_TO | IN_DELETE) < 0) {
        Log("cannot watch %s: %s", options_.dataDir.c_str(), posix::ErrnoText().c_str());
        return 1;
    }
    if (!options_.dataDirGiven) {
        try {
            WriteAutostartEntry(options_.program);
        } catch (const std::exception& error) {
            Log("cannot write the autostart entry: %s", error.what());
        }
    }
    ready();

    for (bool done = false; !done;) {
        try {
            Step(*lock, changes.Get(), timer.Get(), done);
        } catch (const std::exception& error) {
            // Never end while rings may wait: try again shortly.
            Log("%s; trying again", error.what());
            std::this_thread::sleep_for(kRetryAfterError);
        }
    }
    return 0;
}

alarms::StoreContents Daemon::Load() {
    auto contents = store_.Load();
    std::erase_if(unmarked_, [&](const auto& entry) {
        const auto* ring = contents.Find(entry.first);
        return !ring || ring->at != entry.second.first || ring->deliveredAt;
    });
    for (const auto& [id, mark] : unmarked_) {
        auto ring = *contents.Find(id);
        ring.deliveredAt = mark.second;
        contents.Put(ring);
    }
    return contents;
}

void Daemon::Step(posix::RecordLock& lock, int changes, int timer, bool& done) {
    ReapChildren();
    auto contents = Load();
    if (contents.rings.empty()) {
        done = ExitIfEmpty(lock);
        return;
    }
    bool anyDelivered =
        std::ranges::any_of(contents.rings, [](const auto& r) { return r.deliveredAt.has_value(); });
    if (anyDelivered && !lark_) {
        // A Lark that runs already holds the delivered ring; keep watching it.
        if (auto fd = posix::ConnectLocal(options_.dataDir / alarms::kLarkSocketFile);
            fd && posix::SendLine(fd.Get(), desktop::protocol::kWatch) &&
            posix::ReadLine(fd.Get(), kLarkAnswerTimeout) == desktop::protocol::kOk) {
            lark_ = std::move(fd);
        }
    }
    auto now = NowSeconds();
    std::erase_if(redeliverAt_, [&](const auto& entry) {
        const auto* ring = contents.Find(entry.first);
        return !ring || !ring->deliveredAt;
    });
    for (const auto& ring : contents.rings) {
        if (!ring.deliveredAt && ring.at <= now) {
            Deliver(ring, contents.launch);
        } else if (ring.deliveredAt && !lark_) {
            // Nobody holds it: after a restart of the daemon, or once Lark has ended.
            auto entry =
                redeliverAt_
                    .try_emplace(ring.id, std::max(*ring.deliveredAt + options_.redeliveryDelay.count(), now))
                    .first;
            if (entry->second <= now) {
                Deliver(ring, contents.launch);
            }
        }
    }
    contents = Load();
    std::optional<std::int64_t> next;
    auto consider = [&next](std::int64_t at) { next = next ? std::min(*next, at) : at; };
    for (const auto& ring : contents.rings) {
        if (!ring.deliveredAt) {
            consider(ring.at);
        } else if (auto it = redeliverAt_.find(ring.id); it != redeliverAt_.end() && !lark_) {
            consider(it->second);
        }
    }
    Arm(timer, next);

    // Wait until the store is replaced, the timer fires (or the clock is set), or Lark ends. Other
    // files of the folder come and go without waking the loop.
    std::vector<pollfd> entries{{changes, POLLIN, 0}, {timer, POLLIN, 0}};
    if (lark_) {
        entries.push_back({lark_.Get(), POLLIN, 0});
    }
    bool storeChanged = false;
    bool timerFired = false;
    // A Lark started here may write into the log for weeks: wake now and then to keep it bounded.
    const int pollTimeout = options_.logBound > 0
                                ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::max(options_.logCheckInterval, kShortestLogCheck))
                                                       .count())
                                : -1;
    while (!storeChanged && !timerFired && !(lark_ && entries[2].revents)) {
        KeepLogBounded(options_.logBound);
        if (::poll(entries.data(), entries.size(), pollTimeout) <= 0) {
            continue;
        }
        storeChanged = StoreChanged(changes);
        std::uint64_t expirations;
        // ECANCELED when the clock was set: recompute all the same.
        timerFired = ::read(timer, &expirations, sizeof expirations) > 0 || errno == ECANCELED;
    }
    if (lark_ && (entries[2].revents & (POLLIN | POLLHUP | POLLERR))) {
        // Lark sends nothing unasked, so this is its end.
        lark_.Reset();
        Log("Lark has ended");
        auto later = NowSeconds() + options_.redeliveryDelay.count();
        for (const auto& ring : contents.rings) {
            if (ring.deliveredAt) {
                redeliverAt_[ring.id] = later;
            }
        }
    }
}

}  // namespace

int RunDaemon(const DaemonOptions& options, const std::function<void()>& ready) {
    Daemon daemon(options);
    return daemon.Run(ready);
}

}  // namespace lark::alarmd
