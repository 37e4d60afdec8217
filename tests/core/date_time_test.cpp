/*
 * Checks calendar arithmetic: instant and tick conversion, weekdays, month lengths and the
 * splitting of a span.
 */
#include "platform/core/date_time.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

TEST(DateTime, RoundTripsThroughInstants) {
    const DateTime t{2024, 2, 29, 23, 59, 58, 250};
    EXPECT_EQ(DateTime::FromUtcInstant(t.AsUtcInstant()), t);
    // Two seconds cross midnight out of a leap day; the 250 ms carried along do not show in the
    // text.
    EXPECT_EQ(t.AddSeconds(2).ToString(), "2024-03-01 00:00:00");
    EXPECT_EQ(DateTime::FromTicks(t.Ticks()).millisecond, 250);
}

TEST(DateTime, KnowsWeekdaysAndMonthLengths) {
    EXPECT_EQ((DateTime{2026, 12, 29}.DayOfWeek()), Weekday::Tuesday);
    EXPECT_EQ((DateTime{1970, 1, 1}.DayOfWeek()), Weekday::Thursday);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ((DateTime{2025, 1, 31}.AddMonths(1).day), 28);
}

TEST(DateTime, SplitsNegativeSpansWithTheirSign) {
    // Minus 3661 seconds, so the sign must reach each part, not just the hours.
    const SpanParts parts = SplitSpan(std::chrono::milliseconds(-(3600 + 61) * 1000));
    EXPECT_EQ(parts.hours, -1);
    EXPECT_EQ(parts.minutes, -1);
    EXPECT_EQ(parts.seconds, -1);
}

}  // namespace
}  // namespace lark
