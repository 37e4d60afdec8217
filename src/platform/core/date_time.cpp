#include "platform/core/date_time.h"

#include <fmt/format.h>

#include <cmath>

namespace lark {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (the well-known era algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

const std::int64_t kEpochOffsetDays = -DaysFromCivil(1, 1, 1);

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 30;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t DateTime::Ticks() const {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffsetDays;
    return days * kMillisecondsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

DateTime DateTime::FromTicks(std::int64_t ms) {
    const std::int64_t days = FloorDiv(ms, kMillisecondsPerDay);
    std::int64_t rest = ms - days * kMillisecondsPerDay;
    DateTime t;
    CivilFromDays(days - kEpochOffsetDays, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

Instant DateTime::AsUtcInstant() const {
    const std::int64_t unixMs = Ticks() - kEpochOffsetDays * kMillisecondsPerDay;
    return Instant(std::chrono::duration_cast<Instant::duration>(Milliseconds(unixMs)));
}

DateTime DateTime::FromUtcInstant(Instant instant) {
    const auto unixMs = std::chrono::floor<Milliseconds>(instant.time_since_epoch()).count();
    return FromTicks(unixMs + kEpochOffsetDays * kMillisecondsPerDay);
}

Weekday DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t index = ((days % 7) + 7 + 4) % 7;
    return static_cast<Weekday>(index);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddMilliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

DateTime DateTime::AddMonths(int months) const {
    DateTime t = *this;
    const int index = (year * 12 + (month - 1)) + months;
    t.year = index / 12;
    t.month = index % 12 + 1;
    t.day = std::min(day, DaysInMonth(t.year, t.month));
    return t;
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

SpanParts SplitSpan(Milliseconds span) {
    const std::int64_t ms = span.count();
    SpanParts parts;
    parts.days = ms / DateTime::kMillisecondsPerDay;
    std::int64_t rest = ms % DateTime::kMillisecondsPerDay;
    parts.milliseconds = static_cast<int>(rest % 1000);
    rest /= 1000;
    parts.seconds = static_cast<int>(rest % 60);
    rest /= 60;
    parts.minutes = static_cast<int>(rest % 60);
    parts.hours = static_cast<int>(rest / 60);
    return parts;
}

}  // namespace lark
