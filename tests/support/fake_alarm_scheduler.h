#pragma once
// The alarm scheduler in memory, on the device clock. DeliverDue posts the rings whose instant has
// come, as the daemon would; a delivered ring stays until it is cancelled or replaced.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/error.h"
#include "platform/device/alarm_scheduler.h"
#include "platform/device/clock.h"
#include "platform/device/messages.h"

namespace lark::testing {

class FakeAlarmScheduler : public device::AlarmScheduler {
public:
    using Instant = std::chrono::sys_seconds;

    FakeAlarmScheduler(const device::Clock& clock, device::MessageSink& messages);

    void SetAlarm(int alarmId, int seconds) override;
    void CancelAlarm(int alarmId) override;
    int GetNextAlarm() override;
    void SaveAlarmRecord(int alarmId, std::string_view value) override;
    std::string LoadAlarmRecord(int alarmId) override;
    void DeleteAlarmRecord(int alarmId) override;
    std::string LastBootRecord() override { return lastBoot; }

    // The answer of LastBootRecord.
    std::string lastBoot;

    // Posts every ring that is due and not yet delivered; answers how many.
    int DeliverDue();
    // The instant of every stored ring, delivered or not.
    std::map<int, Instant> Rings() const;
    std::optional<Instant> RingOf(int alarmId) const;
    // The soonest ring not yet delivered.
    std::optional<Instant> NextRing() const;
    // Calls throw as when the store cannot be written.
    void SetFail(bool fail);

private:
    struct Ring {
        Instant at;
        bool delivered = false;
    };
    Instant CurrentSecond() const;

    const device::Clock& clock_;
    device::MessageSink& messages_;
    mutable std::mutex mutex_;
    std::map<int, Ring> rings_;
    std::map<int, std::string> records_;
    bool fail_ = false;
};

}  // namespace lark::testing
