#pragma once
// One Lark per data folder. The first Lark holds lark.lock and listens on lark.sock; a second start
// hands its errand to the first (come to the front, or a due ring) and ends. lark-alarmd speaks to
// the same socket to deliver rings and to notice when Lark ends.
//
// Lines on the socket, each answered "ok":
//   raise                               come to the front
//   ring {"alarmID":2,...}              a due ring; posted to "AlarmReceiver", then raise
//   watch                               nothing; the caller keeps the connection to see Lark end
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/single_instance_protocol.h"
#include "platform/device/messages.h"

namespace lark::desktop {

class SingleInstance {
public:
    // Becomes the Lark of the folder, or hands over to the running one and answers null; main then
    // ends at once. ring is the text given with --alarm-ring, if any, or else the one in
    // LARK_ALARM_RING (which is then removed from the environment, so call this before starting
    // threads): the running Lark gets it, or, when this one goes on, Listen posts it first.
    static std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& dataDir,
                                                 std::optional<std::string> ring);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Starts answering the socket. Rings are posted to messages, which must outlive this object;
    // raise runs on the listener's thread whenever the window should be restored and raised.
    void Listen(device::MessageSink& messages, std::function<void()> raise);

    // Made only by Claim.
    struct Claimed {
        posix::FileLock lock;
        posix::UniqueFd listener;

    private:
        Claimed(posix::FileLock l, posix::UniqueFd f) : lock(std::move(l)), listener(std::move(f)) {}
        friend class SingleInstance;
    };
    SingleInstance(std::filesystem::path dataDir, Claimed claimed, std::optional<std::string> ring);

private:
    void Serve(std::stop_token stop, device::MessageSink& messages, const std::function<void()>& raise);

    std::filesystem::path dataDir_;
    posix::FileLock lock_;
    posix::UniqueFd listener_;
    posix::UniqueFd wake_;
    std::optional<std::string> pendingRing_;
    std::jthread thread_;
};

// Whether a ring text is a record {"alarmID": int, ...}; anything else is refused.
bool IsRingRecord(const std::string& text);

}  // namespace lark::desktop
