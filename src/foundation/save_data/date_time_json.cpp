/*
 * Turns dates and spans into a record of seven integers and back, with JSON as the stored form.
 * The same fields serve both uses, so the reader must know which was written: ToDateTime rejects
 * fields outside the calendar, while ToTimeSpan just adds up the parts.
 */
#include "foundation/save_data/date_time_json.h"

#include "foundation/save_data/save_data.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {

DateTime_JSON::DateTime_JSON(Milliseconds span) {
    const SpanParts parts = SplitSpan(span);
    day = static_cast<int>(parts.days);
    hour = parts.hours;
    minute = parts.minutes;
    second = parts.seconds;
    milliSecond = parts.milliseconds;
}

std::optional<DateTime> DateTime_JSON::ToDateTime() const {
    constexpr int kLastYear = 9999;
    // The month is tested before the day, since DaysInMonth needs a real month; 30 February fails
    // here and gives nothing.
    if (year < 1 || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    return DateTime{year, month, day, hour, minute, second, 0};
}

Milliseconds DateTime_JSON::ToTimeSpan() const {
    using namespace std::chrono;
    // Year and month take no part: day 1, hour 2 and minute 30 give 95,400,000 ms.
    return duration_cast<Milliseconds>(days(day) + hours(hour) + minutes(minute) + seconds(second) +
                                       milliseconds(milliSecond));
}

std::string DateTime_JSON::ToJson() const {
    return ToJsonText(*this);
}

std::optional<DateTime_JSON> DateTime_JSON::Parse(std::string_view json) {
    if (json.empty()) {
        return std::nullopt;
    }
    // Damaged stored text reads as no record, so callers need no handler for it.
    try {
        return FromJsonText<DateTime_JSON>(json);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string DateTime_JSON::Firebase::InstanceID() {
    return SaveData::Store().GetString(kInstanceIdKey, "");
}

void DateTime_JSON::Firebase::SetInstanceID(const std::string& value) {
    SaveData::Store().SetString(kInstanceIdKey, value);
}

DateTime LocalNow() {
    const auto& device = Runtime::Current().Device();
    return device.timeZone->ToLocal(device.clock->Now());
}

}  // namespace lark::foundation
