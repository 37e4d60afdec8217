// Preferences in prefs.db: kinds and defaults, one frame's writes kept together across a kill, a
// damaged file set aside, a full disk reported.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "platform/core/error.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/preferences_sqlite.h"
#include "platform/scene/runtime.h"
#include "support/fake_device.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

// Each test gets a directory of its own holding one prefs.db, and judges the store by opening the
// file again through another SqlitePreferences, so that it sees what reached the file and not what
// one object remembers. Two tests run a separate writer process, which reports its commits in a
// log beside the database; they compare that log with the file. The last test drives the store
// through the frame loop instead.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lark-prefs-test-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The last frame the writer says it has committed.
    int LastReported() const {
        // Before the writer has made its log, the stream fails to open, the loop does not run and
        // the result is 0.
        std::ifstream log(file_.string() + ".log");
        int reported = 0;
        for (std::string line; std::getline(log, line);) {
            // Skips lines such as "failed ...", on which stoi would throw. A number caught half
            // written, 12 of 123, reads too low, never too high.
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
                reported = std::stoi(line);
            }
        }
        return reported;
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(PreferencesTest, KeepsEachKindAcrossARestartAndGivesDefaultsForOtherKinds) {
    // The length is given because a string built from the literal alone would end at the NUL, as
    // "a".
    const std::string withNul("a\0b", 3);
    {
        SqlitePreferences preferences(file_);
        preferences.SetInt("min", std::numeric_limits<int>::min());
        preferences.SetInt("max", std::numeric_limits<int>::max());
        preferences.SetFloat("volume", 0.125f);
        preferences.SetString("name", "たろう ♡ é");
        preferences.SetString("nul", withNul);
        preferences.SetString("empty", "");
        preferences.SetInt("gone", 1);
        preferences.DeleteKey("gone");
        preferences.SetString("replaced", "text");
        preferences.SetInt("replaced", 7);
        preferences.Commit();
        preferences.SetInt("uncommitted", 1);  // lost, as at a kill
    }
    SqlitePreferences preferences(file_);
    EXPECT_EQ(preferences.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(preferences.GetInt("max"), std::numeric_limits<int>::max());
    // 0.125 is a power of two, which binary floating point holds exactly, so plain equality is
    // enough.
    EXPECT_EQ(preferences.GetFloat("volume"), 0.125f);
    EXPECT_EQ(preferences.GetString("name"), "たろう ♡ é");
    EXPECT_EQ(preferences.GetString("nul"), withNul);
    EXPECT_TRUE(preferences.HasKey("empty"));
    EXPECT_FALSE(preferences.HasKey("gone"));
    EXPECT_FALSE(preferences.HasKey("uncommitted"));
    EXPECT_EQ(preferences.GetInt("replaced"), 7);
    // Another kind, or no value, reads as the default.
    EXPECT_EQ(preferences.GetInt("name", -1), -1);
    EXPECT_EQ(preferences.GetFloat("max", 2.5f), 2.5f);
    EXPECT_EQ(preferences.GetString("volume", "d"), "d");
    EXPECT_EQ(preferences.GetString("missing", "d"), "d");

    preferences.DeleteAll();
    // Set after DeleteAll but in the same commit: the deletion must take the older keys and spare
    // this one.
    preferences.SetInt("after", 1);
    preferences.Commit();
    SqlitePreferences reopened(file_);
    EXPECT_FALSE(reopened.HasKey("name"));
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST_F(PreferencesTest, AHundredKillsLoseNoCommittedFrameAndLeaveNoHalfWrittenOne) {
    // The fixed seed repeats the same delays on each run; where in its work the writer is hit
    // still varies.
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayMs(2, 60);
    int lastFrame = 0;
    for (int kill = 0; kill < 100; ++kill) {
        posix::ChildProcess writer(std::vector<std::string>{LARK_PREFS_WRITER, file_.string()});
        // Kill at a random moment after the writer has committed something new, however slowly a
        // loaded machine starts it.
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (LastReported() <= lastFrame && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        writer.Kill();

        // Read after the kill, so that frames reported during the random delay count as well.
        const int reported = LastReported();
        SqlitePreferences preferences(file_);
        ASSERT_FALSE(preferences.SetAside()) << "kill " << kill << " damaged the file";
        int frame = preferences.GetInt("frame");
        // The file may be ahead of the log, as when the writer dies between committing frame 42
        // and reporting it. A log at 42 with the file at 41 is a lost commit.
        ASSERT_GE(frame, reported) << "kill " << kill << " lost a committed frame";
        ASSERT_GE(frame, lastFrame);
        if (frame > 0) {
            // The 6 is the length of "frame ": for frame 57 the first 8 characters must be "frame
            // 57". Together with "half", 28.5 here, this shows that all three keys come from the
            // same frame.
            ASSERT_EQ(preferences.GetString("record").substr(0, 6 + std::to_string(frame).size()),
                      "frame " + std::to_string(frame))
                << "kill " << kill << " left a frame half written";
            ASSERT_EQ(preferences.GetFloat("half"), static_cast<float>(frame) / 2.0f);
        }
        lastFrame = frame;
    }
    // Each round that does not time out raises lastFrame by at least one, so a hundred rounds
    // alone reach 100.
    EXPECT_GT(lastFrame, 100) << "the writer hardly ran";
}

TEST_F(PreferencesTest, SetsADamagedFileAsideWithoutTouchingIt) {
    const std::string garbage = "these are not the preferences you are looking for\n";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the store opens it.
    std::ofstream(file_) << garbage;
    SqlitePreferences preferences(file_);
    ASSERT_TRUE(preferences.SetAside());
    EXPECT_EQ(posix::ReadFile(*preferences.SetAside()), garbage);
    preferences.SetInt("fresh", 1);
    preferences.Commit();
    EXPECT_EQ(SqlitePreferences(file_).GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, ReportsAFullDiskAndKeepsTheChanges) {
    {
        SqlitePreferences preferences(file_);
        // Matches the starting value of committed below, should the log hold no number.
        preferences.SetInt("frame", 0);
        preferences.Commit();
    }
    constexpr int kLimitBytes = 512 * 1024;
    // The limit caps each file the writer grows at 524288 bytes, standing in for a full disk. A
    // write beyond it raises SIGXFSZ, which ends a process that neither handles nor ignores it;
    // otherwise the write fails.
    posix::ChildProcess writer(std::vector<std::string>{"/usr/bin/prlimit",
                                                        "--fsize=" + std::to_string(kLimitBytes),
                                                        LARK_PREFS_WRITER, file_.string(), "--fill"});
    EXPECT_EQ(writer.Wait(30s), 0) << "the full disk crashed the writer or lost its changes";
    std::ifstream log(file_.string() + ".log");
    std::string line, last;
    int committed = 0;
    while (std::getline(log, line)) {
        if (line.starts_with("failed")) {
            last = line;
        } else {
            // Any line that is neither a failure nor a number makes stoi throw, which fails the
            // test.
            committed = std::stoi(line);
        }
    }
    EXPECT_NE(last.find("Preferences: could not save"), std::string::npos) << last;
    EXPECT_EQ(SqlitePreferences(file_).GetInt("frame"), committed);
}

// Writes one key in its first update, as a screen saving a setting would, and one as it goes.
class SettingWriter : public Component {
protected:
    void OnUpdate() override {
        if (!written_) {
            // No Commit here: the test relies on the frame loop to make it.
            OwnerRuntime().Device().preferences->SetInt("FRAME_KEY", 7);
            written_ = true;
        }
    }
    void OnDestroy() override { OwnerRuntime().Device().preferences->SetString("ON_DESTROY", "kept"); }

private:
    bool written_ = false;
};

TEST_F(PreferencesTest, TheFrameLoopCommitsWhatAFrameWroteAndARegularEndCommitsTheRest) {
    testing::FakeDevice fake;
    SqlitePreferences preferences(file_);
    RuntimeOptions options;
    options.device = fake.Assemble();
    // The runtime gets a plain pointer, so the store is declared before it and outlives it.
    options.device.preferences = &preferences;
    options.scenes = {
        {"Home", [](Scene& scene) { scene.CreateObject("Writer").AddComponent<SettingWriter>(); }}};
    options.workerThreads = 1;
    {
        Runtime runtime(std::move(options));
        runtime.Start("Home");
        runtime.Frame();
        // Read back through a store of its own, as after a kill of this process.
        EXPECT_EQ(SqlitePreferences(file_).GetInt("FRAME_KEY"), 7);
        EXPECT_FALSE(SqlitePreferences(file_).HasKey("ON_DESTROY"));
    }
    // The store is still open here, so its own destructor cannot have saved this: the end of the
    // Runtime did.
    EXPECT_EQ(SqlitePreferences(file_).GetString("ON_DESTROY"), "kept");
}

}  // namespace
}  // namespace lark::desktop
