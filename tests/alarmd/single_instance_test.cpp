// One Lark per data folder: a second start raises the first and hands over its ring, and nobody
// but the same user is heard.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"
#include "platform/desktop/single_instance.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

class Sink : public device::MessageSink {
public:
    void Post(device::NativeMessage message) override {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    }
    std::vector<device::NativeMessage> Messages() {
        std::lock_guard lock(mutex);
        return messages;
    }
    std::mutex mutex;
    std::vector<device::NativeMessage> messages;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lark-instance-test-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstAndHandsOverItsRing) {
    auto first = SingleInstance::Claim(dir_, R"({"alarmID":4,"remainingDuration":0})");
    ASSERT_TRUE(first);
    Sink sink;
    std::atomic<int> raised{0};
    first->Listen(sink, [&] { ++raised; });
    // Its own ring comes first, before any frame.
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].argument, R"({"alarmID":4,"remainingDuration":0})");

    EXPECT_FALSE(SingleInstance::Claim(dir_, std::nullopt));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(SingleInstance::Claim(dir_, R"({"alarmID":1,"remainingDuration":-2})"));
    EXPECT_EQ(raised, 2);
    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].object, "AlarmReceiver");
    EXPECT_EQ(messages[1].method, "OnAlarmReceive");
    EXPECT_EQ(messages[1].argument, R"({"alarmID":1,"remainingDuration":-2})");

    // Anything but a ring record is no ring.
    auto fd = posix::ConnectLocal(dir_ / alarms::kLarkSocketFile);
    ASSERT_TRUE(fd);
    EXPECT_TRUE(posix::SendLine(fd.Get(), "ring {\"alarm\":\"x\"}"));
    EXPECT_NE(posix::ReadLine(fd.Get(), 2000ms), "ok");
    EXPECT_EQ(sink.Messages().size(), 2u);

    // Once the first has ended, the folder can be claimed again.
    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(dir_, std::nullopt));
}

TEST_F(SingleInstanceTest, AFolderWithAPathTooLongForASocketStillWorks) {
    auto deep = dir_ / std::string(120, 'd');
    auto lark = SingleInstance::Claim(deep, std::nullopt);
    ASSERT_TRUE(lark);
    Sink sink;
    std::atomic<int> raised{0};
    lark->Listen(sink, [&] { ++raised; });
    EXPECT_FALSE(SingleInstance::Claim(deep, R"({"alarmID":0,"remainingDuration":0})"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(sink.Messages().size(), 1u);
    // Another folder with an equally long path is another Lark.
    EXPECT_TRUE(SingleInstance::Claim(dir_ / std::string(120, 'e'), std::nullopt));
}

TEST_F(SingleInstanceTest, OtherUsersAreNotHeard) {
    if (!posix::RunningAsRoot()) {
        GTEST_SKIP() << "needs to run as root to try another user";
    }
    // A build inside a private home folder is out of the other user's reach.
    posix::ChildProcess reach(std::vector<std::string>{"/usr/sbin/runuser", "-u", "nobody", "--",
                                                       "/usr/bin/test", "-x", LARK_RING_RECORDER});
    if (reach.Wait(5s) != 0) {
        GTEST_SKIP() << "the other user cannot run " << LARK_RING_RECORDER;
    }
    auto lark = SingleInstance::Claim(dir_, std::nullopt);
    Sink sink;
    std::atomic<int> raised{0};
    lark->Listen(sink, [&] { ++raised; });
    // Even with the folder open to all, the socket file keeps others out.
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    posix::ChildProcess stranger(std::vector<std::string>{"/usr/sbin/runuser", "-u", "nobody", "--",
                                                          LARK_RING_RECORDER, "--send-raise",
                                                          (dir_ / alarms::kLarkSocketFile).string()});
    EXPECT_EQ(stranger.Wait(5s), 0) << "the stranger got through";
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace lark::desktop
