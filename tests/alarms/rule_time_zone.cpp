#include "rule_time_zone.h"

#include <cstdio>
#include <stdexcept>

namespace lark::alarms::testing {

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The day of the month of the nth Sunday (n = -1: the last).
int Sunday(int year, int month, int n) {
    if (n < 0) {
        for (int day = DaysInMonth(year, month);; --day) {
            if (DateTime{year, month, day}.DayOfWeek() == Weekday::Sunday) {
                return day;
            }
        }
    }
    int found = 0;
    for (int day = 1;; ++day) {
        if (DateTime{year, month, day}.DayOfWeek() == Weekday::Sunday && ++found == n) {
            return day;
        }
    }
}

Instant UtcAt(int year, int month, int day, minutes sinceMidnight) {
    return DateTime{year, month, day}.AsUtcInstant() + sinceMidnight;
}

}  // namespace

DateTime ParseDateTime(const std::string& text) {
    DateTime d;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second) != 6) {
        throw std::invalid_argument("not a date and time: " + text);
    }
    return d;
}

RuleTimeZone RuleTimeZone::Named(const std::string& name) {
    if (name == "Tokyo") {
        return {"Asia/Tokyo", hours(9), hours(0), Rule::None};
    }
    if (name == "NewYork") {
        return {"America/New_York", hours(-5), hours(1), Rule::UnitedStates};
    }
    if (name == "Berlin") {
        return {"Europe/Berlin", hours(1), hours(1), Rule::Europe};
    }
    if (name == "Sydney") {
        return {"Australia/Sydney", hours(10), hours(1), Rule::SouthEastAustralia};
    }
    if (name == "LordHowe") {
        return {"Australia/Lord_Howe", hours(10) + minutes(30), minutes(30), Rule::LordHowe};
    }
    throw std::invalid_argument("no rule zone " + name);
}

seconds RuleTimeZone::OffsetAt(Instant instant) const {
    const int year = DateTime::FromUtcInstant(instant).year;
    bool saving = false;
    switch (rule_) {
        case Rule::None:
            break;
        case Rule::UnitedStates:
            // From the second Sunday of March 02:00 standard to the first Sunday of November 02:00 saving.
            saving = instant >= UtcAt(year, 3, Sunday(year, 3, 2), hours(7)) &&
                     instant < UtcAt(year, 11, Sunday(year, 11, 1), hours(6));
            break;
        case Rule::Europe:
            saving = instant >= UtcAt(year, 3, Sunday(year, 3, -1), hours(1)) &&
                     instant < UtcAt(year, 10, Sunday(year, 10, -1), hours(1));
            break;
        case Rule::SouthEastAustralia:
            // Summer spans the new year: saving until the first Sunday of April 03:00 saving (16:00 UTC
            // the day before) and again from the first Sunday of October 02:00 standard.
            saving = instant < UtcAt(year, 4, Sunday(year, 4, 1), hours(-8)) ||
                     instant >= UtcAt(year, 10, Sunday(year, 10, 1), hours(-8));
            break;
        case Rule::LordHowe:
            // 02:00 local both ways: 15:00 UTC the day before in April, 15:30 in October.
            saving = instant < UtcAt(year, 4, Sunday(year, 4, 1), hours(-9)) ||
                     instant >= UtcAt(year, 10, Sunday(year, 10, 1), -(hours(8) + minutes(30)));
            break;
    }
    return standard_ + (saving ? saving_ : seconds(0));
}

Instant RuleTimeZone::Utc(const std::string& text) const {
    return ParseDateTime(text).AsUtcInstant() - standard_;
}

}  // namespace lark::alarms::testing
