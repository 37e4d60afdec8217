// Which commits of the preferences wait for the disk: alarm records must survive a power cut at
// once; the first frame of a start, which a ring waits for, must not wait on a busy disk.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/desktop/preferences_sqlite.h"

namespace {

std::atomic<int> syncs{0};

}  // namespace

// The disk syncs of this process. SQLite calls these, and the program's own definitions come
// before the C library's.
extern "C" int fdatasync(int fd) {
    ++syncs;
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd) {
    ++syncs;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace lark::desktop {
namespace {

class PreferencesSync : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lark-prefs-sync-test-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "prefs.db";
        // A returning user's file: made, written and closed, so that the next start has a new log.
        SqlitePreferences earlier(file_);
        earlier.SetInt("login", 1);
        earlier.Commit();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The syncs that one commit of these changes makes.
    template <class Change>
    int SyncsOf(SqlitePreferences& preferences, Change change) {
        const int before = syncs;
        change();
        preferences.Commit();
        return syncs - before;
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(PreferencesSync, OnlyAlarmRecordsWaitForTheDisk) {
    {
        SqlitePreferences preferences(file_, [](std::string_view key) { return key.find("Alarm") == 0; });
        EXPECT_EQ(SyncsOf(preferences, [&] { preferences.SetString("BUNDLE_INFO_c001", "{}"); }), 0)
            << "the first commit of a start waited for the disk";
        EXPECT_GT(SyncsOf(preferences, [&] { preferences.SetString("AlarmInstance0", "{\"hour\":7}"); }), 0)
            << "a saved alarm would not survive a power cut";
        EXPECT_EQ(SyncsOf(preferences, [&] { preferences.SetInt("login", 2); }), 0);
        EXPECT_GT(SyncsOf(preferences, [&] { preferences.DeleteAll(); }), 0) << "deleting every alarm";
        preferences.SetString("AlarmInstance1", "{\"hour\":8}");
        preferences.Commit();
    }
    SqlitePreferences reopened(file_);
    EXPECT_FALSE(reopened.HasKey("BUNDLE_INFO_c001"));
    EXPECT_EQ(reopened.GetString("AlarmInstance1"), "{\"hour\":8}");
}

TEST_F(PreferencesSync, WhatTheFirstCommitLeftUnsyncedIsSyncedBeforeTheLogGoes) {
    std::optional<SqlitePreferences> preferences(std::in_place, file_);
    EXPECT_EQ(SyncsOf(*preferences, [&] { preferences->SetInt("login", 2); }), 0);
    // Closing copies the log into the database and removes it: both must be on the disk first.
    const int before = syncs;
    preferences.reset();
    EXPECT_GE(syncs - before, 2);
    EXPECT_EQ(SqlitePreferences(file_).GetInt("login"), 2);
}

}  // namespace
}  // namespace lark::desktop
