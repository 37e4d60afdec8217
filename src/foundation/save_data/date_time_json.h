#pragma once
// How a date and time, or a time span, is stored: seven integers as JSON, in this order.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"
#include "platform/core/json.h"

namespace lark::foundation {

struct DateTime_JSON {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliSecond = 0;

    DateTime_JSON() = default;
    DateTime_JSON(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
        : year(year),
          month(month),
          day(day),
          hour(hour),
          minute(minute),
          second(second),
          milliSecond(millisecond) {}
    explicit DateTime_JSON(const DateTime& value)
        : DateTime_JSON(value.year, value.month, value.day, value.hour, value.minute, value.second,
                        value.millisecond) {}
    // As a span: whole days, then the hours, minutes, seconds and milliseconds parts.
    explicit DateTime_JSON(Milliseconds span);

    // The date and time without milliseconds; nothing when the fields make no valid date.
    std::optional<DateTime> ToDateTime() const;
    Milliseconds ToTimeSpan() const;

    std::string ToJson() const;
    // Nothing for text that is no such record.
    static std::optional<DateTime_JSON> Parse(std::string_view json);

    friend bool operator==(const DateTime_JSON&, const DateTime_JSON&) = default;

    // The analytics instance id last recorded, kept as text beside the dates.
    struct Firebase {
        static constexpr const char* kInstanceIdKey = "FIREBASE_INSTANCE_ID";
        static std::string InstanceID();
        static void SetInstanceID(const std::string& value);
    };
};
LARK_JSON_RECORD(DateTime_JSON, year, month, day, hour, minute, second, milliSecond)

// The current local time of the device.
DateTime LocalNow();

}  // namespace lark::foundation
