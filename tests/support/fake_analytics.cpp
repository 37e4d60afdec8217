/*
 * Keeps events in memory while collection is on, and hands out an instance id that changes with
 * each reset.
 */
#include "support/fake_analytics.h"

#include "platform/core/error.h"

namespace lark::testing {

void FakeAnalytics::LogEvent(std::string_view name, const device::AnalyticsParameters& parameters) {
    // Not yet decided counts as off: such events are dropped, not kept for later.
    if (collection.value_or(false)) {
        events.push_back({std::string(name), parameters});
    }
}

void FakeAnalytics::ResetAnalyticsData() {
    events.clear();
    ++resets;
    ++instance_;
}

std::string FakeAnalytics::AppInstanceId() {
    if (failInstanceId) {
        throw NativeError("Analytics: the instance id is not available");
    }
    return "fake-instance-" + std::to_string(instance_);
}

}  // namespace lark::testing
