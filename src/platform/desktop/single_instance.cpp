/*
 * Lets one process at a time own a data folder, with a file lock deciding which. The owner gets a
 * SingleInstance from Claim, then calls Listen, which starts a thread that serves a local socket
 * until destruction. A later start finds the lock taken, sends the owner one line, either its
 * alarm ring or a request to raise, and gets null back once it is answered or given up. Rings from
 * either route end as the same message in the sink.
 */
#include "platform/desktop/single_instance.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/desktop/alarm_scheduler_store.h"
#include "platform/device/alarm_scheduler.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

// Applies to connecting and then again to waiting for the answer, so a hand-over can take about
// twice this long.
constexpr auto kHandOverTimeout = 3s;
constexpr auto kConnectRetry = 50ms;
constexpr std::size_t kMaxPendingBytes = 64 * 1024;

// The first Lark may hold the lock and not listen yet while it starts.
posix::UniqueFd ConnectWithRetry(const std::filesystem::path& socket) {
    // The steady clock keeps the wait unaffected by changes to the system time. The deadline is
    // tested after an attempt, so at least one is made; on timeout the empty descriptor tells
    // Claim that it failed.
    auto deadline = std::chrono::steady_clock::now() + kHandOverTimeout;
    for (;;) {
        if (auto fd = posix::ConnectLocal(socket)) {
            return fd;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(kConnectRetry);
    }
}

}  // namespace

// Parsing with exceptions off turns malformed text into a value that is not an object, hence
// false. {"alarmID": 7} passes; {"alarmID": "7"} and {"alarmID": 7.0} do not.
bool IsRingRecord(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() && json.contains("alarmID") && json["alarmID"].is_number_integer();
}

// A ring passed in takes precedence over the environment variable. Null means that this process
// does not own the folder, even if the hand-over failed; that case shows only on standard error.
std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::filesystem::path& dataDir,
                                                      std::optional<std::string> ring) {
    if (!ring) {
        if (const char* variable = std::getenv(protocol::kAlarmRingVariable)) {
            ring = variable;
        }
    }
    // Programs that Lark starts must not take the ring for their own.
    ::unsetenv(protocol::kAlarmRingVariable);
    posix::EnsurePrivateDirectory(dataDir);
    auto socket = dataDir / alarms::kLarkSocketFile;
    // The lock comes before the socket, so of two simultaneous starts only its holder listens. It
    // then moves into the returned object.
    if (auto lock = posix::FileLock::TryAcquire(dataDir / alarms::kLarkLockFile)) {
        auto listener = posix::ListenLocal(socket);
        return std::make_unique<SingleInstance>(dataDir, Claimed(std::move(*lock), std::move(listener)),
                                                std::move(ring));
    }
    auto fd = ConnectWithRetry(socket);
    // A ring that is not a valid record is not forwarded; the running Lark is merely asked to
    // raise.
    std::string errand = ring && IsRingRecord(*ring) ? protocol::Ring(*ring) : std::string(protocol::kRaise);
    if (!fd || !posix::SendLine(fd.Get(), errand) ||
        posix::ReadLine(fd.Get(), std::chrono::duration_cast<std::chrono::milliseconds>(kHandOverTimeout)) !=
            "ok") {
        std::fprintf(stderr, "lark: another Lark is running for %s but does not answer\n", dataDir.c_str());
    }
    return nullptr;
}

SingleInstance::SingleInstance(std::filesystem::path dataDir, Claimed claimed,
                               std::optional<std::string> ring)
    : dataDir_(std::move(dataDir)),
      lock_(std::move(claimed.lock)),
      listener_(std::move(claimed.listener)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      pendingRing_(std::move(ring)) {}

SingleInstance::~SingleInstance() {
    if (thread_.joinable()) {
        thread_.request_stop();
        std::uint64_t one = 1;
        // Serve polls without a timeout, so the stop request alone would not wake it.
        [[maybe_unused]] auto ignored = ::write(wake_.Get(), &one, sizeof one);
        thread_.join();
    }
    std::error_code ignored;
    // Runs after the join, when the socket is no longer served, and before the member lock_ is
    // destroyed, so a successor's new socket file is not the one removed.
    std::filesystem::remove(dataDir_ / alarms::kLarkSocketFile, ignored);
}

// The process's own ring is posted before the thread starts, and so ahead of rings from clients.
// The sink is kept by reference and must outlive the thread; raise is called on that thread.
void SingleInstance::Listen(device::MessageSink& messages, std::function<void()> raise) {
    if (pendingRing_ && IsRingRecord(*pendingRing_)) {
        messages.Post({std::string(device::kAlarmReceiverObject), std::string(device::kAlarmReceiveMethod),
                       *pendingRing_});
    }
    pendingRing_.reset();
    thread_ = std::jthread(
        [this, &messages, raise = std::move(raise)](std::stop_token stop) { Serve(stop, messages, raise); });
}

void SingleInstance::Serve(std::stop_token stop, device::MessageSink& messages,
                           const std::function<void()>& raise) {
    // Keyed by descriptor; each entry owns the connection and holds the bytes of a line not yet
    // complete.
    std::map<int, std::pair<posix::UniqueFd, std::string>> clients;
    auto answer = [&](int fd, const std::string& line) {
        // substr throws when its start lies past the end, so the start is capped at the line's
        // length; a short line gives an empty record.
        std::string record = line.substr(std::min(line.size(), protocol::kRingPrefix.size()));
        if (line == protocol::kRaise) {
            if (raise) {
                raise();
            }
            posix::SendLine(fd, protocol::kOk);
        } else if (line.starts_with(protocol::kRingPrefix) && IsRingRecord(record)) {
            // Posted before the ok is sent, so a sender that reads ok knows its ring has reached
            // the sink.
            messages.Post({std::string(device::kAlarmReceiverObject),
                           std::string(device::kAlarmReceiveMethod), record});
            if (raise) {
                raise();
            }
            posix::SendLine(fd, protocol::kOk);
        } else if (line == protocol::kWatch) {
            posix::SendLine(fd, protocol::kOk);
        } else {
            posix::SendLine(fd, "error unknown request");
        }
    };
    while (!stop.stop_requested()) {
        // Rebuilt each round because clients come and go. Index 0 is the listener, 1 the wake-up,
        // and clients start at 2.
        std::vector<pollfd> entries{{listener_.Get(), POLLIN, 0}, {wake_.Get(), POLLIN, 0}};
        for (const auto& [fd, client] : clients) {
            entries.push_back({fd, POLLIN, 0});
        }
        // An interrupted poll leaves no usable results, so the loop starts over and looks at the
        // stop request again.
        if (::poll(entries.data(), entries.size(), -1) < 0) {
            continue;
        }
        if (entries[0].revents & POLLIN) {
            posix::UniqueFd client(
                ::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client && posix::PeerIsSameUser(client.Get())) {
                // Read before the move, which hands the descriptor to the map. The new client is
                // not in this round's entries and is first read in the next one.
                int fd = client.Get();
                clients.emplace(fd, std::make_pair(std::move(client), std::string()));
            }
        }
        for (std::size_t i = 2; i < entries.size(); ++i) {
            // Hang-ups and errors must reach recv too, so that the client is removed; ignored,
            // they would make poll return at once over and over.
            if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            auto it = clients.find(entries[i].fd);
            char buffer[1024];
            ssize_t n = ::recv(entries[i].fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            // Zero means that the other side has closed; a last line without a newline is
            // discarded with the entry.
            if (n <= 0) {
                clients.erase(it);
                continue;
            }
            auto& pending = it->second.second;
            pending.append(buffer, static_cast<std::size_t>(n));
            // One read may bring several lines or part of one: "a\nb" answers "a" and keeps "b"
            // until its newline arrives.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                answer(entries[i].fd, line);
            }
            // Complete lines are already gone, so the limit of 65536 bytes concerns only an
            // unfinished one.
            if (pending.size() > kMaxPendingBytes) {
                clients.erase(it);
            }
        }
    }
}

}  // namespace lark::desktop
