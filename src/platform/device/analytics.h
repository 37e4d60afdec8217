#pragma once
// The analytics client: events with text parameters, a collection switch, a reset of this device's
// data and the instance id. Nothing is recorded before collection has been switched on.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lark::device {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class Analytics {
public:
    virtual ~Analytics() = default;

    // Parameters keep their order. Dropped while collection is off or not yet decided.
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    // The choice is kept across runs.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // Forgets every recorded event and gives this installation a new instance id.
    virtual void ResetAnalyticsData() = 0;
    // The id of this installation's analytics data. Throws NativeError when it cannot be had.
    virtual std::string AppInstanceId() = 0;
    // The device's unique identifier, as the platform reports it.
    virtual std::string DeviceUniqueIdentifier() = 0;
};

}  // namespace lark::device
