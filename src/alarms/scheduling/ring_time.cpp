#include "alarms/scheduling/ring_time.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "platform/device/time_zone.h"

namespace lark::alarms::RingTime {

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Far enough around a local time to see every offset that could map an instant onto it.
constexpr std::array<hours, 5> kProbes{hours(-36), hours(-18), hours(0), hours(18), hours(36)};
// A repeating alarm finds its day within a week and a day; one more covers a skipped day.
constexpr int kDaysSearched = 9;

std::vector<Instant> InstantsShowing(const device::TimeZone& zone, const DateTime& local) {
    const Instant asUtc = local.AsUtcInstant();
    std::vector<Instant> found;
    for (hours probe : kProbes) {
        const seconds offset = zone.OffsetAt(asUtc + probe);
        const Instant candidate = asUtc - offset;
        if (zone.OffsetAt(candidate) == offset && std::ranges::find(found, candidate) == found.end()) {
            found.push_back(candidate);
        }
    }
    std::ranges::sort(found);
    return found;
}

// The local time lies in a gap: the first instant whose local time is later.
Instant EndOfGap(const device::TimeZone& zone, const DateTime& local) {
    const Instant asUtc = local.AsUtcInstant();
    seconds lowest = zone.OffsetAt(asUtc);
    seconds highest = lowest;
    for (hours probe : kProbes) {
        lowest = std::min(lowest, zone.OffsetAt(asUtc + probe));
        highest = std::max(highest, zone.OffsetAt(asUtc + probe));
    }
    // Before the gap the clock is behind `local`, after it ahead; the instants between are searched.
    auto before = std::chrono::floor<seconds>(asUtc - highest);
    auto after = std::chrono::ceil<seconds>(asUtc - lowest);
    while (after - before > seconds(1)) {
        const auto middle = before + (after - before) / 2;
        if (zone.ToLocal(middle) < local) {
            before = middle;
        } else {
            after = middle;
        }
    }
    return after;
}

}  // namespace

Instant FirstInstantOf(const device::TimeZone& zone, const DateTime& local) {
    const auto found = InstantsShowing(zone, local);
    return found.empty() ? EndOfGap(zone, local) : found.front();
}

Instant InstantOf(const device::TimeZone& zone, const DateTime& local, Instant notBefore) {
    const auto found = InstantsShowing(zone, local);
    if (found.empty()) {
        return EndOfGap(zone, local);
    }
    for (Instant instant : found) {
        if (instant >= notBefore) {
            return instant;
        }
    }
    return found.back();
}

Instant NextRegularRing(const AlarmInstance& alarm, const device::TimeZone& zone, Instant now) {
    const bool repeats = alarm.willThisAlarmRepeat();
    const DateTime today = zone.ToLocal(now).Date();
    const Instant minuteBegun = std::chrono::floor<std::chrono::minutes>(now);
    for (int ahead = 0; ahead < kDaysSearched; ++ahead) {
        DateTime local = today.AddDays(ahead);
        if (repeats && !alarm.RepeatsOn(local.DayOfWeek())) {
            continue;
        }
        local.hour = alarm.hour;
        local.minute = alarm.minute;
        const Instant ring = FirstInstantOf(zone, local);
        if (repeats ? ring >= now : ring > minuteBegun) {
            return ring;
        }
    }
    // Not reached for an alarm with a day set; a week ahead is the safe answer.
    return FirstInstantOf(zone, today.AddDays(7));
}

std::optional<Instant> SnoozeRing(const AlarmInstance& alarm, const device::TimeZone& zone, Instant now) {
    if (!alarm.isSnoozing || !alarm.SnoozeDateValid()) {
        return std::nullopt;
    }
    // A snooze is set a few minutes ahead, so of a doubled time the one still to come is meant.
    return InstantOf(zone, alarm.SnoozeDate(), now);
}

int WaitSeconds(Instant ring, Instant now) {
    const auto wait = std::chrono::floor<seconds>(ring) - std::chrono::floor<seconds>(now);
    return static_cast<int>(std::clamp<long long>(wait.count(), INT_MIN, INT_MAX));
}

int DaysAhead(int next, int today, bool passedToday) {
    if (next > today) {
        return next - today;
    }
    if (next < today) {
        return next - today + 7;
    }
    return passedToday ? 7 : 0;
}

}  // namespace lark::alarms::RingTime
