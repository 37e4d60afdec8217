#pragma once
// The analytics client in memory: what was recorded, and whether collection was on.
#include <optional>
#include <string>
#include <vector>

#include "platform/device/analytics.h"

namespace lark::testing {

struct FakeAnalyticsEvent {
    std::string name;
    device::AnalyticsParameters parameters;
};

class FakeAnalytics : public device::Analytics {
public:
    void LogEvent(std::string_view name, const device::AnalyticsParameters& parameters) override;
    void SetCollectionEnabled(bool enabled) override { collection = enabled; }
    void ResetAnalyticsData() override;
    std::string AppInstanceId() override;
    std::string DeviceUniqueIdentifier() override { return deviceId; }

    std::vector<FakeAnalyticsEvent> events;
    // Not decided until the application says.
    std::optional<bool> collection;
    bool failInstanceId = false;
    int resets = 0;
    std::string deviceId = "fake-device-0001";

private:
    int instance_ = 1;
};

}  // namespace lark::testing
