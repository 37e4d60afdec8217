#pragma once
// The device's time zone: turns an instant into local calendar time and back, honouring daylight
// saving, past and future.
#include <chrono>
#include <string>

#include "platform/core/date_time.h"

namespace lark::device {

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // The zone's id, e.g. "Asia/Tokyo".
    virtual std::string Id() const = 0;
    // Offset from UTC in force at the instant.
    virtual std::chrono::seconds OffsetAt(Instant instant) const = 0;

    DateTime ToLocal(Instant instant) const { return DateTime::FromUtcInstant(instant + OffsetAt(instant)); }
    // Near a daylight-saving jump the offset is refined once from the first guess.
    Instant FromLocal(const DateTime& local) const {
        const Instant guess = local.AsUtcInstant();
        const Instant first = guess - OffsetAt(guess);
        return guess - OffsetAt(first);
    }
};

}  // namespace lark::device
