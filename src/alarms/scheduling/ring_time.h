#pragma once
// When an alarm rings, as an instant. Alarms are set in local time, so a wait is taken to the
// instant of that local time, not as a difference of wall-clock readings: across a daylight-saving
// change an alarm still rings at the time on the clock face. A local time that the change skips
// rings at the end of the gap; one that occurs twice rings once, the first time.
#include <optional>

#include "alarms/store/alarm_instance.h"
#include "platform/core/date_time.h"

namespace lark::device {
class TimeZone;
}

namespace lark::alarms::RingTime {

// The instant at which the local clock shows `local`: the first of two when it shows it twice, and
// the end of the gap when it never does.
Instant FirstInstantOf(const device::TimeZone& zone, const DateTime& local);
// The same, except that of two instants the first one not before `notBefore` is taken when the
// first is earlier (a snooze stored as a local time just before the clock went back).
Instant InstantOf(const device::TimeZone& zone, const DateTime& local, Instant notBefore);

// The next regular ring of the alarm after `now`. A one-shot alarm set for the current minute
// rings tomorrow; a repeating one rings today only while its minute has not begun to pass.
Instant NextRegularRing(const AlarmInstance& alarm, const device::TimeZone& zone, Instant now);
// The pending snooze ring, or nothing when the alarm is not snoozing. It may lie in the past.
std::optional<Instant> SnoozeRing(const AlarmInstance& alarm, const device::TimeZone& zone, Instant now);

// The whole seconds from the start of now's second to the ring, as the scheduler counts them.
int WaitSeconds(Instant ring, Instant now);

// Days from `today` to the repeat day `next` (both Sunday 0 to Saturday 6): 0 to 6, where the same
// day counts 7 once the alarm's time today has passed.
int DaysAhead(int next, int today, bool passedToday);

}  // namespace lark::alarms::RingTime
