// Ring times as the clock face means them, over weekdays, midnight, year end, 29 February and both
// daylight-saving changes in several zones. The expected instants were worked out independently of
// this code, from the zones' published rules.
#include <gtest/gtest.h>

#include <string>

#include "alarms/scheduling/ring_time.h"
#include "rule_time_zone.h"

namespace lark::alarms {
namespace {

using testing::ParseDateTime;
using testing::RuleTimeZone;

// Checks the ring-time calculation on its own, without an app or a scheduler: alarms, a rule-based
// zone and a given present moment go in, an instant comes out. A table covers regular rings, and
// separate tests cover the conversion of local times and a snooze across the autumn change. Alarm
// times are local, while the present moment and the expected rings are written in UTC, so a wrong
// offset shows up as a wrong text.
Instant UtcInstant(const std::string& text) {
    return ParseDateTime(text).AsUtcInstant();
}

// The results are compared as text, which keeps failures readable; expected values must therefore
// be written exactly as ToString prints them.
std::string UtcText(Instant instant) {
    return DateTime::FromUtcInstant(instant).ToString();
}

// Days as letters, Sunday first: "SMTWTFS" with '-' for a day off; "" rings once.
AlarmInstance AlarmAt(int hour, int minute, const std::string& days) {
    // The position decides the day, not the letter: "-M-----" sets index 1, Monday, and a
    // character other than '-' switches its day on. An empty string leaves the flags as the
    // constructor set them, and characters after the seventh are ignored.
    AlarmInstance alarm;
    alarm.hour = hour;
    alarm.minute = minute;
    alarm.isActive = true;
    bool* flags[] = {&alarm.isSunday,   &alarm.isMonday, &alarm.isTuesday, &alarm.isWednesday,
                     &alarm.isThursday, &alarm.isFriday, &alarm.isSaturday};
    for (std::size_t k = 0; k < days.size() && k < 7; ++k) {
        *flags[k] = days[k] != '-';
    }
    return alarm;
}

struct RingCase {
    const char* what;
    const char* zone;
    const char* nowUtc;
    // Added to nowUtc, whose text has no room for fractions of a second.
    int milliseconds;
    int hour;
    int minute;
    const char* days;
    const char* ringUtc;
    // Whole seconds from now to the ring, checked apart from the ring itself.
    int wait;
};

// Waits are real elapsed time, not differences on the clock face. In the first row 23:29:50 UTC is
// 08:29:50 on Monday in Tokyo, 10 seconds before the alarm. From 22:00 to 07:00 over the New York
// spring change takes 8 hours, 28800 seconds, and over the autumn change 10 hours, 36000 seconds.
const RingCase kCases[] = {
    // Tokyo, Monday 2026-12-28.
    {"one-shot later this minute's hour", "Tokyo", "2026-12-27 23:29:50", 0, 8, 30, "", "2026-12-27 23:30:00",
     10},
    {"one-shot in its own minute rings tomorrow", "Tokyo", "2026-12-27 23:30:20", 0, 8, 30, "",
     "2026-12-28 23:30:00", 86380},
    {"repeat Monday, its minute passing: next week", "Tokyo", "2026-12-27 23:30:20", 0, 8, 30, "-M-----",
     "2027-01-03 23:30:00", 604780},
    {"repeat Monday and Tuesday: tomorrow", "Tokyo", "2026-12-27 23:30:20", 0, 8, 30, "-MT----",
     "2026-12-28 23:30:00", 86380},
    {"repeat Wednesday 09:00", "Tokyo", "2026-12-27 23:30:20", 0, 9, 0, "---W---", "2026-12-30 00:00:00",
     174580},
    {"repeat Sunday from Saturday night", "Tokyo", "2026-12-26 14:00:00", 0, 7, 0, "S------",
     "2026-12-26 22:00:00", 28800},
    {"repeat at second 0 rings now", "Tokyo", "2026-12-27 23:30:00", 0, 8, 30, "-M-----",
     "2026-12-27 23:30:00", 0},
    {"repeat a moment after second 0: next week", "Tokyo", "2026-12-27 23:30:00", 1, 8, 30, "-M-----",
     "2027-01-03 23:30:00", 604800},
    {"midnight", "Tokyo", "2026-12-28 14:59:30", 0, 0, 0, "", "2026-12-28 15:00:00", 30},
    {"feb 29 one-shot", "Tokyo", "2028-02-28 13:00:00", 0, 7, 0, "", "2028-02-28 22:00:00", 32400},
    {"feb 29 is a Tuesday", "Tokyo", "2028-02-28 13:00:00", 0, 7, 0, "--T----", "2028-02-28 22:00:00", 32400},
    {"feb 29 from the day after: next Tuesday", "Tokyo", "2028-02-29 23:00:00", 0, 7, 0, "--T----",
     "2028-03-06 22:00:00", 514800},
    // Year end in Berlin, Thursday 2026-12-31.
    {"year end one-shot", "Berlin", "2026-12-31 22:30:00", 0, 0, 15, "", "2026-12-31 23:15:00", 2700},
    {"year end repeat Friday", "Berlin", "2026-12-31 06:00:00", 0, 6, 0, "-----F-", "2027-01-01 05:00:00",
     82800},
    // New York: clocks forward 2027-03-14 02:00, back 2027-11-07 02:00.
    {"skipped time rings at the end of the gap", "NewYork", "2027-03-14 06:00:00", 0, 2, 30, "",
     "2027-03-14 07:00:00", 3600},
    {"across the spring change the night is an hour short", "NewYork", "2027-03-14 03:00:00", 0, 7, 0,
     "S------", "2027-03-14 11:00:00", 28800},
    {"skipped time, the day after, keeps its time", "NewYork", "2027-03-14 08:00:00", 0, 2, 30, "",
     "2027-03-15 06:30:00", 81000},
    {"doubled time rings the first time", "NewYork", "2027-11-07 04:30:00", 0, 1, 30, "",
     "2027-11-07 05:30:00", 3600},
    {"doubled time, in its second hour: tomorrow", "NewYork", "2027-11-07 06:10:00", 0, 1, 30, "",
     "2027-11-08 06:30:00", 87600},
    {"doubled time repeating: not again the same night", "NewYork", "2027-11-07 06:10:00", 0, 1, 30,
     "SMTWTFS", "2027-11-08 06:30:00", 87600},
    {"across the autumn change the night is an hour long", "NewYork", "2027-11-07 02:00:00", 0, 7, 0,
     "S------", "2027-11-07 12:00:00", 36000},
    // Berlin: forward 2027-03-28 02:00, back 2027-10-31 03:00.
    {"Berlin skipped time", "Berlin", "2027-03-28 00:00:00", 0, 2, 15, "", "2027-03-28 01:00:00", 3600},
    {"Berlin doubled time", "Berlin", "2027-10-30 23:00:00", 0, 2, 30, "", "2027-10-31 00:30:00", 5400},
    // Sydney: forward 2027-10-03 02:00, back 2027-04-04 03:00.
    {"Sydney skipped time", "Sydney", "2027-10-02 13:00:00", 0, 2, 30, "", "2027-10-02 16:00:00", 10800},
    {"Sydney doubled time", "Sydney", "2027-04-03 13:00:00", 0, 2, 30, "", "2027-04-03 15:30:00", 9000},
    // Lord Howe moves by half an hour: forward 2027-10-03 02:00, back 2027-04-04 02:00.
    {"half-hour gap", "LordHowe", "2027-10-02 14:30:00", 0, 2, 15, "", "2027-10-02 15:30:00", 3600},
    {"half-hour doubled time", "LordHowe", "2027-04-03 14:00:00", 0, 1, 45, "", "2027-04-03 14:45:00", 2700},
};

TEST(RingTime, TableOfRings) {
    for (const RingCase& c : kCases) {
        // Names the row in failure messages; the checks below do not stop the loop, so one run
        // reports each failing row.
        SCOPED_TRACE(c.what);
        const RuleTimeZone zone = RuleTimeZone::Named(c.zone);
        const Instant now = UtcInstant(c.nowUtc) + std::chrono::milliseconds(c.milliseconds);
        const Instant ring = RingTime::NextRegularRing(AlarmAt(c.hour, c.minute, c.days), zone, now);
        EXPECT_EQ(UtcText(ring), c.ringUtc);
        // The row set one millisecond after second 0 has 604799.999 seconds left and expects
        // 604800, so the wait must not be cut down to the whole second below.
        EXPECT_EQ(RingTime::WaitSeconds(ring, now), c.wait);
    }
}

TEST(RingTime, LocalTimesAroundTheChanges) {
    // In the first check 02:59 becomes 07:00 UTC, which is 03:00 summer time: a skipped time moves
    // to the end of the gap and does not keep its minutes.
    const RuleTimeZone newYork = RuleTimeZone::Named("NewYork");
    // In the gap: the end of the gap. Twice: the first, or the first not before a given instant.
    EXPECT_EQ(UtcText(RingTime::FirstInstantOf(newYork, ParseDateTime("2027-03-14 02:59:00"))),
              "2027-03-14 07:00:00");
    EXPECT_EQ(UtcText(RingTime::FirstInstantOf(newYork, ParseDateTime("2027-11-07 01:05:00"))),
              "2027-11-07 05:05:00");
    // The first 01:05 was at 05:05 UTC, before the given 05:58, so the second one, in standard
    // time, is wanted.
    EXPECT_EQ(UtcText(RingTime::InstantOf(newYork, ParseDateTime("2027-11-07 01:05:00"),
                                          UtcInstant("2027-11-07 05:58:00"))),
              "2027-11-07 06:05:00");
    // An ordinary summer day, where noon has one meaning and the offset is four hours.
    EXPECT_EQ(UtcText(RingTime::FirstInstantOf(newYork, ParseDateTime("2027-07-01 12:00:00"))),
              "2027-07-01 16:00:00");
}

TEST(RingTime, SnoozeJustBeforeTheClockGoesBackRingsInMinutes) {
    // Snoozed at 01:58 summer time for ten minutes: the clock then shows 01:08 for the second time.
    const RuleTimeZone newYork = RuleTimeZone::Named("NewYork");
    AlarmInstance alarm = AlarmAt(1, 50, "");
    alarm.isSnoozing = true;
    // The stored date is plain local time and fits two instants: 05:08 UTC, fifty minutes before
    // now, and 06:08 UTC, ten minutes after it. The expected 600 seconds hold only if the present
    // moment helps to choose between them.
    alarm.SetSnoozeDate(ParseDateTime("2027-11-07 01:08:00"));
    const Instant now = UtcInstant("2027-11-07 05:58:00");
    const auto ring = RingTime::SnoozeRing(alarm, newYork, now);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(RingTime::WaitSeconds(*ring, now), 600);

    // The snooze date stays set, so this shows that the flag alone is enough to stop the snooze
    // ring.
    alarm.isSnoozing = false;
    EXPECT_FALSE(RingTime::SnoozeRing(alarm, newYork, now).has_value());
}

}  // namespace
}  // namespace lark::alarms
