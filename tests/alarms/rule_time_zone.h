#pragma once
// Time zones with daylight saving for tests, from their published rules: the offset changes at a
// fixed UTC instant each year. Enough of the world to cross both changes in both hemispheres,
// including a half-hour change.
#include <chrono>
#include <string>

#include "platform/core/date_time.h"
#include "platform/device/time_zone.h"

namespace lark::alarms::testing {

class RuleTimeZone final : public device::TimeZone {
public:
    enum class Rule { None, UnitedStates, Europe, SouthEastAustralia, LordHowe };

    static RuleTimeZone Named(const std::string& name);

    std::string Id() const override { return id_; }
    std::chrono::seconds OffsetAt(Instant instant) const override;

    // The UTC instant of a local time given in this zone's standard time (for building fixtures).
    Instant Utc(const std::string& text) const;

private:
    RuleTimeZone(std::string id, std::chrono::seconds standard, std::chrono::seconds saving, Rule rule)
        : id_(std::move(id)), standard_(standard), saving_(saving), rule_(rule) {}

    std::string id_;
    std::chrono::seconds standard_;
    std::chrono::seconds saving_;
    Rule rule_;
};

// "2026-12-28 08:30:20" as a DateTime.
DateTime ParseDateTime(const std::string& text);

}  // namespace lark::alarms::testing
