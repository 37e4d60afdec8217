#pragma once
// Calendar dates and times of day without a time zone. Local time comes from the device's time
// zone (device/time_zone.h), which turns an instant into a DateTime and back.
#include <chrono>
#include <cstdint>
#include <string>

namespace lark {

using Instant = std::chrono::system_clock::time_point;
using Milliseconds = std::chrono::milliseconds;

enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Milliseconds since 0001-01-01 00:00, for ordering and arithmetic.
    std::int64_t Ticks() const;
    static DateTime FromTicks(std::int64_t milliseconds);
    // Reading a DateTime as if it were UTC, and back.
    Instant AsUtcInstant() const;
    static DateTime FromUtcInstant(Instant instant);

    Weekday DayOfWeek() const;
    DateTime Date() const { return {year, month, day}; }
    DateTime AddMilliseconds(std::int64_t ms) const { return FromTicks(Ticks() + ms); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return AddMilliseconds(std::int64_t{days} * kMillisecondsPerDay); }
    // The same day and time in the given month (the day is clamped to the month's length).
    DateTime AddMonths(int months) const;

    // "2026-12-29 07:30:00".
    std::string ToString() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks() == b.Ticks(); }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.Ticks() <=> b.Ticks(); }
    // The span from b to a.
    friend Milliseconds operator-(const DateTime& a, const DateTime& b) {
        return Milliseconds(a.Ticks() - b.Ticks());
    }

    static constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// A span split as hours, minutes, seconds and milliseconds, each carrying the span's sign.
struct SpanParts {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
};
SpanParts SplitSpan(Milliseconds span);

}  // namespace lark
