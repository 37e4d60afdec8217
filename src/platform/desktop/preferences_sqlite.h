#pragma once
// Preferences in prefs.db, an SQLite file with the table prefs(key TEXT PRIMARY KEY, value) holding
// integers, reals and texts. Everything is read into memory at the start; Commit writes one
// frame's changes in a single transaction, so that a kill at any moment keeps either all of them or
// none. A damaged file is set aside, never overwritten; a full disk is reported once and the
// changes wait, readable, until a later commit succeeds.
//
// Against a power loss: a commit that holds a key the caller marked as one that must survive it
// (the alarms) is on the disk before Commit returns. Other commits reach the disk with the next
// such commit or checkpoint, so the main thread does not wait for the disk on their account: in
// particular the first commit of a run, which starts a new write-ahead log, does not sync the
// log's header, since the log holds nothing older that a torn header could bring back.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/device/preferences.h"

struct sqlite3;

namespace lark::desktop {

class SqlitePreferences : public device::Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    // Whether a key's value must survive a power loss as soon as it is committed.
    using MustSurvivePowerLoss = std::function<bool(std::string_view key)>;

    // Opens or creates the file. Throws NativeError when no store can be had at all (the folder
    // cannot be written).
    explicit SqlitePreferences(std::filesystem::path file, MustSurvivePowerLoss mustSurvive = {});
    ~SqlitePreferences() override;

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

    // Where a damaged file was moved at the start, if it was.
    const std::optional<std::filesystem::path>& SetAside() const { return setAside_; }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    void Open();
    void Load();
    void Put(std::string_view key, std::optional<Value> value);
    // The sync level for the pending changes: full when one of them must survive a power loss.
    const char* SyncFor() const;

    std::filesystem::path file_;
    MustSurvivePowerLoss mustSurvive_;
    // The write-ahead log held no frames at the start and nothing has been committed since.
    bool freshLog_ = false;
    const char* synchronous_ = nullptr;
    std::unique_ptr<sqlite3, Closer> db_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last commit: a value, or nothing for a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    // While commits fail, one report is enough; they are tried again now and then.
    bool failing_ = false;
    std::chrono::steady_clock::time_point nextTry_;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace lark::desktop
