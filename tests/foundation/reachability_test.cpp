/*
 * Checks the connection test against a fake web server, using fake time to measure the waits
 * between tries. Check starts the task and runs frames until it ends, while device.web records the
 * requests that the tests count.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "content/content_settings.h"
#include "foundation/save_data/reachability.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

constexpr const char* kDummy = "http://127.0.0.1:8470/dummy.txt";

class Reachability : public FoundationTest {
protected:
    void SetUp() override {
        StartApp();
        content::Settings().serverRoot = kServerRoot;
    }
    // The result and the fake seconds the check took.
    std::pair<bool, double> Check() {
        const double began = app->Engine().Time().unscaledTime;
        auto task = SaveData::AppData::isConnectedToInternetAsyncTask();
        // The task moves on only while frames run, so waiting for it without them would hang. The
        // limit of 30 fake seconds leaves room for the retries.
        EXPECT_TRUE(app->RunUntil([&] { return task.IsDone(); }, 30));
        return {task.Result(), app->Engine().Time().unscaledTime - began};
    }
    std::size_t Requests() { return device.web.Calls().size(); }
};

TEST_F(Reachability, AnAnsweringServerIsReachableAtOnce) {
    device.web.Serve(kDummy, {200, "ok", {}});
    const auto [reachable, seconds] = Check();
    EXPECT_TRUE(reachable);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_LT(seconds, 1.0);
}

TEST_F(Reachability, ASilentServerIsTriedThreeTimesTwoSecondsApart) {
    // Nothing is served for the address here. Three tries have two pauses between them, hence at
    // least 2 x 2 = 4 seconds.
    const auto [reachable, seconds] = Check();
    EXPECT_FALSE(reachable);
    EXPECT_EQ(Requests(), 3u);
    EXPECT_GE(seconds, 4.0);
}

TEST_F(Reachability, EmptyAnswersCountAsFailures) {
    // Status 200 is not enough: an answer without a body is retried like a missing one.
    device.web.Serve(kDummy, {200, "", {}});
    const auto [reachable, seconds] = Check();
    EXPECT_FALSE(reachable);
    EXPECT_EQ(Requests(), 3u);

    // Atomic, so the counts hold whichever thread runs the callbacks.
    std::atomic<int> trues = 0;
    std::atomic<int> falses = 0;
    device.web.Serve(kDummy, {200, "ok", {}});
    SaveData::AppData::IsConnectedToInternetAsyncTaskWithCallback(nullptr, [&] { ++falses; });
    SaveData::AppData::IsConnectedToInternetAsyncTaskWithCallback([&] { ++trues; }, nullptr);
    app->RunUntil([&] { return trues.load() == 1; }, 10);
    // The extra second gives a wrongly called onFalse time to show up.
    app->RunFor(1);
    EXPECT_EQ(falses.load(), 0) << "only onFalse given and the server answers: nothing is called";
}

}  // namespace
}  // namespace lark::foundation
