// The alarm scheduler with the real lark-alarmd: a running Lark, a closed one, a Lark that ends
// without answering, a daemon killed and restarted, and rings whose instant has passed.
#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/error.h"
#include "platform/desktop/alarm_scheduler_desktop.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"
#include "platform/desktop/single_instance.h"
#include "platform/desktop/system_clock.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;
using SystemTime = std::chrono::system_clock;

// Keeps each message together with the wall-clock time at which it arrived. Post runs on the
// listener's thread while the test's own thread waits, so the mutex guards the list.
class CollectingSink : public device::MessageSink {
public:
    void Post(device::NativeMessage message) override {
        std::lock_guard lock(mutex_);
        messages_.push_back({std::move(message), SystemTime::now()});
        changed_.notify_all();
    }
    struct Received {
        device::NativeMessage message;
        SystemTime::time_point at;
    };
    // Returns a copy of all that has arrived, made under the lock so that the caller can read it
    // freely. After a timeout it holds fewer than count entries, and it may hold more, so callers
    // check the size before they index it.
    std::vector<Received> WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before the first wait, so messages posted before this call count
        // too.
        changed_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
        return messages_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> messages_;
};

using Process = posix::ChildProcess;

// How long a test waits for what must happen; a loaded machine may be slow, and the wait ends as
// soon as it has happened.
constexpr auto kPatience = 30s;
// How long lark-alarmd holds back a delivery that nobody answered, unless told otherwise.
constexpr auto kRedeliveryDelay = 60s;

Process Start(std::vector<std::string> arguments,
              std::vector<std::pair<std::string, std::string>> environment = {}) {
    auto options = Process::WithArguments(std::move(arguments));
    options.environment = std::move(environment);
    return Process(options);
}

// The steady clock's tick count in the name keeps the folders of successive tests apart.
std::filesystem::path MakeTemporaryFolder(const std::string& stem) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto dir = std::filesystem::temp_directory_path() / (stem + std::to_string(stamp));
    std::filesystem::create_directories(dir);
    return dir;
}

// lark-alarmd --list, through a file.
std::string ListRings(const std::filesystem::path& dataDir) {
    // The file lies beside the data folder, not in it, so the listing adds nothing to the folder
    // under test.
    auto output = dataDir.parent_path() / "list.txt";
    // The shell is needed only for the redirection. The paths go in as $0, $1 and $2 instead of
    // being pasted into the script, so spaces or quotes in them need no escaping, and exec lets
    // Wait see the end of the program itself.
    Process list(std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" --data-dir \"$1\" --list > \"$2\"",
                                          LARK_ALARMD_PROGRAM, dataDir.string(), output.string()});
    list.Wait(kPatience);
    return posix::ReadFile(output).value_or("");
}

// Polls every 20 ms, so the condition may run many times and must bear repeating. It is tested
// once more after the deadline, which catches a change during the last sleep and gives even a zero
// timeout one test.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// A file that does not exist gives no lines instead of an error, so tests can poll a log before
// its writer has created it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const auto& l) { return l.starts_with(prefix); }));
}

// Rounds down to the whole second, so NowSeconds() + 1 lies at most one second ahead: at 100.9 it
// gives 101, which is only 0.1 s away.
std::int64_t NowSeconds() {
    return std::chrono::floor<std::chrono::seconds>(SystemTime::now()).time_since_epoch().count();
}

// Gives each test a data folder of its own. The daemon's lock, the ring store and the recorder's
// log all lie in that folder, so a daemon from one test cannot answer for another.
class AlarmDaemonTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = MakeTemporaryFolder("lark-alarmd-test-");
        dataDir_ = root_ / "data";
        posix::EnsurePrivateDirectory(dataDir_);
    }
    void TearDown() override {
        // Leave no daemon behind: an empty store makes it end.
        std::error_code ignored;
        alarms::RingStore(dataDir_).Update([](alarms::StoreContents& c) { c.rings.clear(); });
        // The folder may go only after the daemon has released its lock, or it would lose its
        // store while running. The result is ignored: if the daemon outstays the wait, the folder
        // is removed all the same.
        Eventually([&] { return !DaemonRuns(); }, kPatience);
        std::filesystem::remove_all(root_, ignored);
    }

    // Asks for the daemon's lock instead of a process, so it also sees a daemon that the scheduler
    // started or that detached itself.
    bool DaemonRuns() const { return posix::RecordLock::IsHeld(dataDir_ / alarms::kDaemonLockFile); }

    // Makes the recorder the program to launch when Lark is closed. It gets the same data folder,
    // so its log lands where Received() reads it; the extra arguments follow.
    AlarmSchedulerOptions Options(std::vector<std::string> recorderArguments = {}) const {
        std::vector<std::string> arguments{"--data-dir", dataDir_.string()};
        arguments.insert(arguments.end(), recorderArguments.begin(), recorderArguments.end());
        return {dataDir_, true, {LARK_RING_RECORDER, arguments}, LARK_ALARMD_PROGRAM};
    }

    std::vector<std::string> Received() const { return Lines(dataDir_ / "received.log"); }

    // Runs the daemon as a direct child, for tests that pass it special options, kill it or check
    // its exit code. Elsewhere the scheduler brings it up.
    Process StartDaemon(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{LARK_ALARMD_PROGRAM, "--data-dir", dataDir_.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Start(arguments);
    }

    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    SystemClock clock_;
};

// This process claims the data folder itself and so plays the running Lark; the recorder is not
// needed.
TEST_F(AlarmDaemonTest, DeliversToTheRunningLarkAtItsInstantAndKeepsTheRingUntilCancelled) {
    auto lark = SingleInstance::Claim(dataDir_, std::nullopt);
    ASSERT_TRUE(lark);
    CollectingSink sink;
    // Atomic because the raise callback runs on the listener's thread while the test reads the
    // count.
    std::atomic<int> raised{0};
    lark->Listen(sink, [&] { ++raised; });
    DesktopAlarmScheduler scheduler(clock_, Options());

    // Ring 0 stays far ahead. Once ring 2 is delivered, the next ring is about 5000 s away less
    // the time the test has taken, so the check against 4000 below leaves a slow machine plenty of
    // room.
    scheduler.SetAlarm(0, 5000);
    auto before = NowSeconds();
    scheduler.SetAlarm(2, 1);
    // A second store object on the same folder reads what is on disk, so the ring must have been
    // written by the time SetAlarm returns.
    auto stored = alarms::RingStore(dataDir_).Load();
    ASSERT_TRUE(stored.Find(2));
    // Counted from the start of the second in which it was set.
    EXPECT_GE(stored.Find(2)->at, before + 1);
    // The second may turn between reading before and setting the ring: with before at 100 and the
    // ring set during 101, its instant is 102.
    EXPECT_LE(stored.Find(2)->at, before + 2);
    auto instant = SystemTime::time_point(std::chrono::seconds(stored.Find(2)->at));
    auto next = scheduler.GetNextAlarm();
    // A second ahead, or already delivered (and so no longer counted) on a slow machine.
    EXPECT_TRUE(next <= 1 || next == std::numeric_limits<int>::max()) << next;
    // The test has not started a daemon, so setting the rings must have done it.
    EXPECT_TRUE(Eventually([&] { return DaemonRuns(); }, kPatience));

    auto received = sink.WaitFor(1, kPatience);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message.object, "AlarmReceiver");
    EXPECT_EQ(received[0].message.method, "OnAlarmReceive");
    auto record = nlohmann::json::parse(received[0].message.argument);
    EXPECT_EQ(record["alarmID"], 2);
    EXPECT_TRUE(record["remainingDuration"].is_number_integer());
    // Not early; how soon after its instant is for the benchmark to show.
    EXPECT_GE(received[0].at, instant);
    // The raise follows the message on the listener's thread.
    EXPECT_TRUE(Eventually([&] { return raised == 1; }, kPatience)) << raised;

    // Delivered (marked a moment after it was sent): no longer the next ring, but still stored
    // until it is answered.
    EXPECT_TRUE(Eventually([&] { return scheduler.GetNextAlarm() > 4000; }, kPatience));
    auto listing = ListRings(dataDir_);
    EXPECT_NE(listing.find("2 "), std::string::npos) << listing;
    EXPECT_NE(listing.find("0 "), std::string::npos) << listing;

    scheduler.CancelAlarm(2);
    // Cancelling a ring that is already gone must pass quietly.
    scheduler.CancelAlarm(2);
    scheduler.CancelAlarm(0);
    EXPECT_EQ(scheduler.GetNextAlarm(), device::kNoAlarm);
    EXPECT_TRUE(Eventually([&] { return !DaemonRuns(); }, kPatience))
        << "the daemon ends when no ring is left";
}

// Nobody has claimed the data folder here, so the daemon has to launch the recorder to deliver the
// ring.
TEST_F(AlarmDaemonTest, StartsAClosedLarkWithTheRingBeforeAnythingElse) {
    DesktopAlarmScheduler scheduler(clock_, Options({"--exit-after-ring"}));
    scheduler.SetAlarm(1, 1);

    // "exit" is the last thing the recorder's main thread writes, after the message has been
    // logged, so the lines read next already include the delivery.
    ASSERT_TRUE(Eventually([&] { return CountStartingWith(Received(), "exit") == 1; }, kPatience));
    auto lines = Received();
    ASSERT_GE(lines.size(), 2u);
    // The recorder logs "started" after its claim and before it listens. The next line must be the
    // message, so a raise that came first would fail the test.
    EXPECT_EQ(lines[0], "started");
    EXPECT_TRUE(lines[1].starts_with("message AlarmReceiver OnAlarmReceive {\"alarmID\":1,")) << lines[1];
    scheduler.CancelAlarm(1);
}

TEST_F(AlarmDaemonTest, DeliversAgainWhenLarkEndsWithoutAnswering) {
    auto options = Options({"--exit-after-ring"});
    // Writes the store directly instead of calling SetAlarm, which would bring up a daemon with
    // the default delay of 60 s. The launch command has to be stored too, because the daemon gets
    // it from there and not from its arguments.
    alarms::RingStore(dataDir_).Update([&](alarms::StoreContents& c) {
        c.Put({3, NowSeconds() + 1, std::nullopt});
        c.launch = options.launch;
    });
    auto daemon = StartDaemon({"--redelivery-delay", "1"});
    ASSERT_TRUE(Eventually([&] { return DaemonRuns(); }, kPatience));
    DesktopAlarmScheduler scheduler(clock_, options);

    ASSERT_TRUE(Eventually([&] { return CountStartingWith(Received(), "message") >= 2; }, kPatience));
    // The recorder ends after its ring, so a second start shows that the repeat went to a new
    // process.
    EXPECT_EQ(CountStartingWith(Received(), "started"), 2);

    // Answered (replaced by a snooze far ahead): no more deliveries.
    scheduler.SetAlarm(3, 3600);
    auto count = CountStartingWith(Received(), "message");
    // More than twice the redelivery delay of 1 s, so a repeat that was still due would show up in
    // the count.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(CountStartingWith(Received(), "message"), count);
    scheduler.CancelAlarm(3);
    EXPECT_EQ(daemon.Wait(kPatience), 0);
}

// The recorder runs without --exit-after-ring, so it stays alive with the ring unanswered until
// the test kills it.
TEST_F(AlarmDaemonTest, DeliversAgainWhenARunningLarkCrashesWhileItRings) {
    auto running = Start({LARK_RING_RECORDER, "--data-dir", dataDir_.string()});
    // The recorder must hold its claim before the ring comes due, or the daemon would launch one
    // of its own.
    ASSERT_TRUE(Eventually([&] { return CountStartingWith(Received(), "started") == 1; }, kPatience));
    auto options = Options({"--exit-after-ring"});
    alarms::RingStore(dataDir_).Update([&](alarms::StoreContents& c) {
        c.Put({2, NowSeconds() + 1, std::nullopt});
        c.launch = options.launch;
    });
    auto daemon = StartDaemon({"--redelivery-delay", "1"});
    ASSERT_TRUE(Eventually([&] { return CountStartingWith(Received(), "message") == 1; }, kPatience));
    EXPECT_EQ(CountStartingWith(Received(), "raise"), 1) << "the running Lark was not raised";

    running.Kill();
    auto crashed = std::chrono::steady_clock::now();
    ASSERT_TRUE(Eventually([&] { return CountStartingWith(Received(), "message") == 2; }, kPatience));
    // The clock is read only after the kill, so the measured gap can fall a little short of the
    // full delay of 1 s; 900 ms allows for that.
    EXPECT_GE(std::chrono::steady_clock::now() - crashed, 900ms) << "delivered again before the delay";
    // One start is the test's own, the other the daemon's.
    EXPECT_EQ(CountStartingWith(Received(), "started"), 2) << "a new Lark was not started";
}

TEST_F(AlarmDaemonTest, KeepsRingsAcrossAKilledDaemonAndDeliversPassedOnesAtOnce) {
    alarms::RingStore store(dataDir_);
    store.Update([&](alarms::StoreContents& c) {
        // Between one and two seconds ahead because of the rounding down: at 100.9 the instant is
        // 102. That leaves time to start and kill the daemon first, and the sleep of 2.5 s below
        // outlasts it.
        c.Put({1, NowSeconds() + 2, std::nullopt});
        c.launch = Options().launch;
    });
    auto first = StartDaemon();
    ASSERT_TRUE(Eventually([&] { return DaemonRuns(); }, kPatience));
    // A kill gives the daemon no chance to save anything, so whatever survives was already in the
    // store.
    first.Kill();

    // While no daemon runs, ring 1 comes due and ring 4 is stored with an instant in the past.
    std::this_thread::sleep_for(2500ms);
    store.Update([&](alarms::StoreContents& c) { c.Put({4, NowSeconds() - 600, std::nullopt}); });
    // No daemon runs at this point, so the listing has to come from the store alone.
    auto listing = ListRings(dataDir_);
    EXPECT_NE(listing.find("1 "), std::string::npos) << listing;
    EXPECT_NE(listing.find("4 "), std::string::npos) << listing;

    // Claimed before the second daemon starts, so that it delivers here instead of launching the
    // recorder.
    auto lark = SingleInstance::Claim(dataDir_, std::nullopt);
    CollectingSink sink;
    lark->Listen(sink, [] {});
    auto started = SystemTime::now();
    auto second = StartDaemon();
    auto received = sink.WaitFor(2, kPatience);
    ASSERT_EQ(received.size(), 2u);
    // As fresh rings, not held back like a delivery that nobody answered.
    EXPECT_LT(received[1].at - started, kRedeliveryDelay);
    // The order of the two deliveries is left open. Two messages that yield the set {1, 4} also
    // show that neither ring came twice.
    std::set<int> ids;
    for (const auto& r : received) {
        ids.insert(nlohmann::json::parse(r.message.argument)["alarmID"].get<int>());
    }
    EXPECT_EQ(ids, (std::set<int>{1, 4}));
}

TEST_F(AlarmDaemonTest, KeepsItsLogBoundedWhileItRuns) {
    alarms::RingStore(dataDir_).Update([&](alarms::StoreContents& c) {
        // An hour ahead, the ring keeps the daemon running without any delivery during the test.
        c.Put({4, NowSeconds() + 3600, std::nullopt});
        c.launch = Options().launch;
    });
    auto detach = StartDaemon({"--detach", "--log-bound", "1000", "--log-check-interval", "1"});
    // With --detach the started process ends with 0 while the daemon lives on in another. Hence
    // the lock is checked next, and TearDown ends the daemon by emptying the store.
    ASSERT_EQ(detach.Wait(kPatience), 0);
    ASSERT_TRUE(Eventually([&] { return DaemonRuns(); }, kPatience));

    // A Lark the daemon started writes into the same file, long after the daemon's own start.
    const auto log = dataDir_ / "alarmd.log";
    // 5001 bytes with the line end, about five times the bound. The temporary stream closes at the
    // end of the statement, so the bytes are in the file before the size is polled.
    std::ofstream(log, std::ios::app) << std::string(5000, 'x') << std::endl;
    EXPECT_TRUE(Eventually([&] { return std::filesystem::file_size(log) < 1000; }, kPatience));
    std::ofstream(log, std::ios::app) << "after" << std::endl;
    EXPECT_NE(posix::ReadFile(log).value_or("").find("after"), std::string::npos) << "writing goes on";
}

TEST_F(AlarmDaemonTest, WritesAnAutostartEntryOnlyForTheDefaultFolder) {
    auto home = root_ / "home";
    // Points the home and XDG folders into the test's root, so the user's own data and autostart
    // folders stay untouched.
    std::vector<std::pair<std::string, std::string>> environment{
        {"HOME", home.string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_CONFIG_HOME", (home / "config").string()}};
    // Must match the folder that the daemon derives from XDG_DATA_HOME when it gets no --data-dir,
    // or it would not find the ring stored here.
    auto defaultDir = home / "data" / "lark";
    alarms::RingStore store(defaultDir);
    store.Update([&](alarms::StoreContents& c) { c.Put({0, NowSeconds() + 3600, std::nullopt}); });
    auto entry = home / "config" / "autostart" / "lark-alarmd.desktop";

    auto daemon = Start({LARK_ALARMD_PROGRAM}, environment);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(entry); }, kPatience));
    auto text = posix::ReadFile(entry).value_or("");
    // The entry holds the resolved path in quotes, so the expected text is built from the
    // canonical path and not from the one the test was given.
    EXPECT_NE(text.find("Exec=\"" + std::filesystem::canonical(LARK_ALARMD_PROGRAM).string() + "\""),
              std::string::npos)
        << text;
    // TearDown empties only the store in dataDir_, so this test has to end its daemons itself.
    store.Update([](alarms::StoreContents& c) { c.rings.clear(); });
    EXPECT_EQ(daemon.Wait(kPatience), 0);
    EXPECT_FALSE(std::filesystem::exists(entry));

    // The same folder as before, but named on the command line: the option alone makes the daemon
    // leave out the entry, even when the path equals the default.
    auto withFolder = Start({LARK_ALARMD_PROGRAM, "--data-dir", defaultDir.string()}, environment);
    store.Update([&](alarms::StoreContents& c) { c.Put({0, NowSeconds() + 3600, std::nullopt}); });
    // That something does not appear cannot be polled for, so the test waits a fixed time.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(std::filesystem::exists(entry));
    store.Update([](alarms::StoreContents& c) { c.rings.clear(); });
    EXPECT_EQ(withFolder.Wait(kPatience), 0);
}

TEST_F(AlarmDaemonTest, KeepsTheDevelopmentRecordsBesideTheRings) {
    DesktopAlarmScheduler scheduler(clock_, Options());
    EXPECT_EQ(scheduler.LoadAlarmRecord(3), "");
    scheduler.SaveAlarmRecord(
        3, R"({"alarmID":3,"year":2027,"month":1,"day":2,"hour":7,"minute":30,"second":0})");
    EXPECT_EQ(nlohmann::json::parse(scheduler.LoadAlarmRecord(3))["minute"], 30);
    scheduler.DeleteAlarmRecord(3);
    // Ring 3 was never set, only its text saved, so nothing is left to answer from. Ring 4 below
    // is the opposite case: a ring without a text.
    EXPECT_EQ(scheduler.LoadAlarmRecord(3), "");

    // Without a saved text, a stored ring answers its own local time.
    scheduler.SetAlarm(4, 3600);
    auto ring = nlohmann::json::parse(scheduler.LoadAlarmRecord(4));
    EXPECT_EQ(ring["alarmID"], 4);
    EXPECT_GE(ring["year"].get<int>(), 2020);
    auto boot = nlohmann::json::parse(scheduler.LastBootRecord());
    // The boot record has the same form as a ring's, with -1 in place of a ring's number.
    EXPECT_EQ(boot["alarmID"], -1);
    EXPECT_GE(boot["year"].get<int>(), 2000);
    scheduler.CancelAlarm(4);
}

TEST_F(AlarmDaemonTest, ReportsAStoreThatCannotBeWritten) {
    DesktopAlarmScheduler scheduler(clock_, Options());
    // Writing over a folder fails for every user, whereas taking away write permission would not
    // stop root.
    std::filesystem::create_directory(dataDir_ / alarms::kStoreFile);  // a folder where the file goes
    // The inner catch checks the text and must rethrow, because EXPECT_THROW checks the type and
    // fails if nothing leaves the block.
    EXPECT_THROW(
        {
            try {
                scheduler.SetAlarm(1, 60);
            } catch (const NativeError& error) {
                EXPECT_STREQ(error.what(), "Failed to create new alarm.");
                throw;
            }
        },
        NativeError);
    // The failed ring must not linger in the scheduler's memory either.
    EXPECT_EQ(scheduler.GetNextAlarm(), device::kNoAlarm);
    // Makes way for the store file again, which TearDown needs in order to empty the store.
    std::filesystem::remove(dataDir_ / alarms::kStoreFile);
}

TEST_F(AlarmDaemonTest, SetsADamagedStoreAsideAndGoesOn) {
    // JSON that breaks off inside an object, as a write cut short would leave it.
    std::ofstream(dataDir_ / alarms::kStoreFile) << "{\"rings\": [ {\"id\": 1, \"at\"";
    DesktopAlarmScheduler scheduler(clock_, Options());
    EXPECT_EQ(scheduler.GetNextAlarm(), device::kNoAlarm);
    scheduler.SetAlarm(1, 600);
    // The instant counts from the start of the second in which the ring was set, so the answer
    // drops to 599 once that second has turned.
    EXPECT_GE(scheduler.GetNextAlarm(), 599);
    EXPECT_LE(scheduler.GetNextAlarm(), 600);
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
        asides += entry.path().filename().string().starts_with("alarms.json.damaged-");
    }
    // Exactly one, although the store was read and written several times: the damaged file is
    // moved away once and does not turn up again.
    EXPECT_EQ(asides, 1);
}

}  // namespace
}  // namespace lark::desktop
