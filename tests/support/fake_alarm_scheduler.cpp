/*
 * Keeps alarms and their records in two maps behind one mutex, with ring times in whole seconds of
 * the device clock. SetAlarm turns a delay into an instant, and DeliverDue marks the instants that
 * have passed and posts a message for each. NextRing and GetNextAlarm pass over delivered rings.
 * Cancelling an alarm leaves its record alone.
 */
#include "support/fake_alarm_scheduler.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/error.h"

namespace lark::testing {

FakeAlarmScheduler::FakeAlarmScheduler(const device::Clock& clock, device::MessageSink& messages)
    : clock_(clock), messages_(messages) {}

FakeAlarmScheduler::Instant FakeAlarmScheduler::CurrentSecond() const {
    // Rounded down: an alarm set for 10 s at 12:00:05.9 rings at 12:00:15.
    return std::chrono::floor<std::chrono::seconds>(clock_.Now());
}

void FakeAlarmScheduler::SetAlarm(int alarmId, int seconds) {
    std::lock_guard lock(mutex_);
    if (fail_) {
        throw NativeError("Failed to create new alarm.");
    }
    // A new Ring is not delivered yet, so an alarm that has rung rings again once it is set anew.
    rings_.insert_or_assign(alarmId, Ring{CurrentSecond() + std::chrono::seconds(seconds)});
}

void FakeAlarmScheduler::CancelAlarm(int alarmId) {
    std::lock_guard lock(mutex_);
    if (fail_) {
        throw NativeError("Failed to cancel an alarm.");
    }
    rings_.erase(alarmId);
}

int FakeAlarmScheduler::GetNextAlarm() {
    // NextRing takes the mutex itself; locking it here too would deadlock.
    auto next = NextRing();
    if (!next) {
        return device::kNoAlarm;
    }
    auto wait = (*next - CurrentSecond()).count();
    // An overdue ring gives a negative wait. The limits are applied to the wide number, before the
    // cast could overflow.
    return static_cast<int>(std::clamp<long long>(wait, std::numeric_limits<int>::min(), device::kNoAlarm));
}

int FakeAlarmScheduler::DeliverDue() {
    // Collected under the lock but posted after it, so a receiver that calls back into the
    // scheduler does not deadlock.
    std::vector<std::pair<int, Instant>> due;
    {
        std::lock_guard lock(mutex_);
        auto now = clock_.Now();
        for (auto& [id, ring] : rings_) {
            if (!ring.delivered && ring.at <= now) {
                ring.delivered = true;
                due.emplace_back(id, ring.at);
            }
        }
    }
    // The map goes by id; the messages have to go out earliest ring first.
    std::ranges::sort(due, {}, &std::pair<int, Instant>::second);
    for (const auto& [id, at] : due) {
        // Zero or less: a ring due at second 100 and posted at 103 reports -3.
        auto remaining = (at - CurrentSecond()).count();
        nlohmann::ordered_json record{{"alarmID", id}, {"remainingDuration", remaining}};
        messages_.Post({std::string(device::kAlarmReceiverObject), std::string(device::kAlarmReceiveMethod),
                        record.dump()});
    }
    return static_cast<int>(due.size());
}

std::map<int, FakeAlarmScheduler::Instant> FakeAlarmScheduler::Rings() const {
    std::lock_guard lock(mutex_);
    std::map<int, Instant> rings;
    for (const auto& [id, ring] : rings_) {
        rings.emplace(id, ring.at);
    }
    return rings;
}

std::optional<FakeAlarmScheduler::Instant> FakeAlarmScheduler::RingOf(int alarmId) const {
    std::lock_guard lock(mutex_);
    auto it = rings_.find(alarmId);
    return it == rings_.end() ? std::nullopt : std::optional(it->second.at);
}

std::optional<FakeAlarmScheduler::Instant> FakeAlarmScheduler::NextRing() const {
    std::lock_guard lock(mutex_);
    std::optional<Instant> next;
    for (const auto& [id, ring] : rings_) {
        if (!ring.delivered && (!next || ring.at < *next)) {
            next = ring.at;
        }
    }
    return next;
}

void FakeAlarmScheduler::SaveAlarmRecord(int alarmId, std::string_view value) {
    std::lock_guard lock(mutex_);
    records_.insert_or_assign(alarmId, std::string(value));
}

std::string FakeAlarmScheduler::LoadAlarmRecord(int alarmId) {
    std::lock_guard lock(mutex_);
    auto it = records_.find(alarmId);
    // An unknown id reads the same as an empty record.
    return it == records_.end() ? std::string() : it->second;
}

void FakeAlarmScheduler::DeleteAlarmRecord(int alarmId) {
    std::lock_guard lock(mutex_);
    records_.erase(alarmId);
}

void FakeAlarmScheduler::SetFail(bool fail) {
    // Only SetAlarm and CancelAlarm look at this; records and queries go on working.
    std::lock_guard lock(mutex_);
    fail_ = fail;
}

}  // namespace lark::testing
