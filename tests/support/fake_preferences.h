#pragma once
// Preferences in memory. Tests read what was committed, as a restarted Lark would see it.
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "platform/device/preferences.h"

namespace lark::testing {

class FakePreferences : public device::Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;

    // Commit throws, as on a full disk, while this is set.
    void SetFailCommits(bool fail);
    // The values as of the last successful commit.
    std::map<std::string, Value, std::less<>> Committed() const;
    // Drops uncommitted changes, as a kill would.
    void Crash();
    int CommitCount() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Value, std::less<>> committed_;
    bool failCommits_ = false;
    int commits_ = 0;
};

}  // namespace lark::testing
