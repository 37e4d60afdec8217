#pragma once
// Analytics kept on this machine only: analytics.jsonl in the data folder, one event per line,
// bounded in size (the oldest half goes when it grows past the bound). Nothing is written before
// collection has been switched on or off, nor while it is off; the choice, the instance id and the
// random device id are kept in analytics.json once it has been made.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/device/analytics.h"
#include "platform/device/clock.h"

namespace lark::desktop {

class FileAnalytics : public device::Analytics {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1 << 20;

    FileAnalytics(const device::Clock& clock, std::filesystem::path dataDir,
                  std::uintmax_t maxBytes = kDefaultMaxBytes);

    void LogEvent(std::string_view name, const device::AnalyticsParameters& parameters) override;
    void SetCollectionEnabled(bool enabled) override;
    void ResetAnalyticsData() override;
    std::string AppInstanceId() override;
    std::string DeviceUniqueIdentifier() override;

    std::filesystem::path EventsFile() const { return dir_ / "analytics.jsonl"; }
    std::filesystem::path StateFile() const { return dir_ / "analytics.json"; }

private:
    void SaveState();
    void Trim();

    const device::Clock& clock_;
    std::filesystem::path dir_;
    std::uintmax_t maxBytes_;
    std::mutex mutex_;
    std::optional<bool> collection_;
    std::string instanceId_;
    std::string deviceId_;
};

}  // namespace lark::desktop
