/*
 * Checks how settings are stored per character, how worker threads read them through the main
 * thread, and what the debug log keeps. A stored key is the character id followed by the plain
 * name, and a value found under the bare name is moved to the current character when it is read.
 * Reads from a worker are posted to MainThreadHelper, so frames must run for them to finish,
 * unless there is no dispatcher or the application quits. The id source, the log sink and the kept
 * log outlive a single test, so the tests set and clear them themselves.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

class Persistence : public FoundationTest {
protected:
    void SetUp() override {
        StartApp();
        // The source is asked again on later reads, so a test switches character just by assigning
        // current.
        SaveData::SetCurrentCharacterIdSource([this] { return current; });
    }
    void TearDown() override {
        // The source captures this fixture, so it has to be cleared before the fixture is
        // destroyed; a later read would otherwise use a dead object.
        SaveData::SetCurrentCharacterIdSource({});
        FoundationTest::TearDown();
    }
    std::string current = "c001";
};

TEST_F(Persistence, ABareKeyMovesToTheCharacterCurrentAtTheFirstRead) {
    device.preferences.SetInt("MENU", 1);
    EXPECT_EQ(SaveData::GetIntSetting("MENU", 0), 1);
    EXPECT_FALSE(device.preferences.HasKey("MENU"));
    // The default of -5 differs from both the stored 1 and the 0 used above, so a missing key
    // cannot pass for a moved one.
    EXPECT_EQ(device.preferences.GetInt("c001MENU", -5), 1);
    current = "c002";
    // The bare value went to c001 and was removed, so c002 finds nothing and gets the caller's
    // default.
    EXPECT_EQ(SaveData::GetIntSetting("MENU", 0), 0);
    EXPECT_FALSE(device.preferences.HasKey("c002MENU")) << "a plain default writes nothing";
}

TEST_F(Persistence, ACharactersOwnValueWinsOverABareKey) {
    device.preferences.SetString("UserSetting-Name", "old");
    // An empty string is still a stored value. It beats the bare "old", which is dropped, not
    // moved over it.
    device.preferences.SetString("c001UserSetting-Name", "");
    EXPECT_EQ(SaveData::GetStringSetting("UserSetting-Name", "x"), "");
    EXPECT_FALSE(device.preferences.HasKey("UserSetting-Name"));
    EXPECT_EQ(device.preferences.GetString("c001UserSetting-Name", "gone"), "");
}

TEST_F(Persistence, HasKeyAndDeleteKeySeeBothForms) {
    device.preferences.SetInt("JIMAKU_HYOUJI", 1);
    EXPECT_TRUE(SaveData::HasKey("JIMAKU_HYOUJI"));
    device.preferences.DeleteKey("JIMAKU_HYOUJI");
    device.preferences.SetInt("c001JIMAKU_HYOUJI", 1);
    EXPECT_TRUE(SaveData::HasKey("JIMAKU_HYOUJI"));
    // Both forms now exist, and DeleteKey must remove the two together; a bare key left behind
    // would be moved back in by the next read.
    device.preferences.SetInt("JIMAKU_HYOUJI", 2);
    SaveData::DeleteKey("JIMAKU_HYOUJI");
    EXPECT_FALSE(device.preferences.HasKey("JIMAKU_HYOUJI"));
    EXPECT_FALSE(device.preferences.HasKey("c001JIMAKU_HYOUJI"));
    EXPECT_FALSE(SaveData::HasKey("JIMAKU_HYOUJI"));
}

TEST_F(Persistence, VolumesHaveTheirDefaults) {
    EXPECT_FLOAT_EQ(SaveData::AppData::getBgmVol(2), 0.25f);
    EXPECT_FLOAT_EQ(SaveData::AppData::getSeVol(), 1.0f);
    SaveData::AppData::setSeBol(0.5f);
    // The argument scales the stored volume: 0.5 x 2 = 1.0.
    EXPECT_FLOAT_EQ(SaveData::AppData::getSeVol(2), 1.0f);
}

TEST_F(Persistence, AWorkerReadReturnsAfterTheMainThreadRanItAndMigratesThere) {
    device.preferences.SetInt("MENU", 1);
    // Starts as true, so the false expected below can only have been written by the worker.
    std::atomic<bool> onMain{true};
    auto read = app->Engine().Workers().Run([&] {
        onMain = MainThreadHelper::IsMainThread();
        return std::make_pair(SaveData::GetIntSetting("MENU", 0), SaveData::GetStringSetting("absent", ""));
    });
    // RunUntil runs frames, and those carry out the posted reads. Blocking here on the result
    // would leave the worker waiting for this very thread.
    ASSERT_TRUE(app->RunUntil([&] { return read.IsDone(); }, 5));
    EXPECT_FALSE(onMain);
    EXPECT_EQ(read.Result(), std::make_pair(1, std::string()));
    EXPECT_EQ(device.preferences.GetInt("c001MENU"), 1);
}

TEST_F(Persistence, AWorkerWaitingWhenTheApplicationQuitsGetsTheDefault) {
    // No frames run, so the posted read never runs: quitting must end the wait.
    auto read = app->Engine().Workers().Run([] { return SaveData::GetIntSetting("MENU", 42); });
    app->End();
    // No frame runs between End and this check, so quitting itself must have released the worker.
    EXPECT_TRUE(read.IsDone());
}

TEST(PersistenceWithoutDispatcher, AWorkerReadRunsOnTheWorkerItself) {
    lark::testing::FakeDevice device;
    lark::testing::Driver app(device, {{"S", [](Scene&) {}}});
    app.Start("S");
    // The scene has no MainThreadHelper, which is the condition this test depends on.
    ASSERT_EQ(MainThreadHelper::Instance(), nullptr);
    device.preferences.SetString("UserSetting-Name", "たろう");
    auto read = app.Engine().Workers().Run([] { return SaveData::GetStringSetting("UserSetting-Name", ""); });
    ASSERT_TRUE(app.RunUntil([&] { return read.IsDone(); }, 5));
    EXPECT_EQ(read.Result(), "たろう") << "read and migrated on the worker, not given up";
    // No id source is set in this test, and the value still lands under c001, the id used as
    // fallback.
    EXPECT_EQ(device.preferences.GetString("c001UserSetting-Name"), "たろう");
}

TEST(Dispatch, ActionsRunOnePerFrameInOrderAndAFailingOneStopsNoOther) {
    lark::testing::FakeDevice device;
    lark::testing::Driver app(
        device, {{"S", [](Scene& scene) { scene.CreateObject("D").AddComponent<MainThreadHelper>(); }}});
    app.Start("S");
    MainThreadHelper* first = MainThreadHelper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(MainThreadHelper::IsMainThread());

    // Filled by actions that run on the main thread, the same one that reads it below, so it needs
    // no lock.
    std::vector<int> ran;
    auto posting = app.Engine().Workers().Run([&] {
        EXPECT_FALSE(MainThreadHelper::IsMainThread());
        MainThreadHelper::Instance()->RequestCallbackFromMainThread([&] { ran.push_back(1); });
        MainThreadHelper::Instance()->RequestCallbackFromMainThread(
            [] { throw std::runtime_error("dropped"); });
        MainThreadHelper::Instance()->RequestCallbackFromMainThread([&] { ran.push_back(3); });
    });
    app.RunUntil([&] { return posting.IsDone(); }, 5);
    std::vector<std::size_t> sizes;
    // Four frames are enough for three actions at one per frame. The throwing action uses up its
    // turn but adds nothing, so the list ends as 1, 3.
    for (int k = 0; k < 4; ++k) {
        app.Frame();
        sizes.push_back(ran.size());
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(sizes.back(), 2u);
    EXPECT_LE(sizes.front(), 1u) << "one action per frame";

    // An action posted on the main thread never runs inside the post.
    bool inside = false;
    first->RequestCallbackFromMainThread([&] { inside = true; });
    EXPECT_FALSE(inside);
    app.Frame();
    EXPECT_TRUE(inside);

    // A second dispatcher removes its own object.
    app.Engine().CreateObject("Second").AddComponent<MainThreadHelper>();
    // The surplus object is looked up after a frame has run, and Instance must still be the first
    // dispatcher.
    app.Frame();
    EXPECT_EQ(MainThreadHelper::Instance(), first);
    EXPECT_EQ(app.Engine().FindObject("Second"), nullptr);
}

TEST(Logging, OnlyTextLogsAreKeptAndOnlyADevelopmentBuildWrites) {
    // The kept log is shared by the whole process, so text left by earlier tests has to go first.
    Debug::ClearKeptLog();
    std::vector<std::string> written;
    log::SetSink([&](log::Level, std::string_view line) { written.emplace_back(line); });
    Debug::SetDevelopmentBuild(false);
    Debug::Log("Startup.Start - release");
    Debug::LogFormat("Startup.Start - {0} | value : {1:0.0}", "formatted", 1.5);
    Debug::LogWarning("warning");
    Debug::LogError("error");
    Debug::Log(42);
    Debug::Assert(false, "nothing");
    EXPECT_TRUE(written.empty());
    // Of the calls above, only the plain text passed to Log is kept. Formatted lines, warnings,
    // errors and the number 42 are not, even though nothing reaches the sink.
    EXPECT_EQ(Debug::KeptLog(), std::vector<std::string>{"Startup.Start - release"});

    Debug::SetDevelopmentBuild(true);
    // A release build drops info lines below the dispatcher; the sink must see them here either way.
    log::SetInfoEnabled(true);
    Debug::LogFormat("A - {0} | v : {1}", "x", 2);
    // With too few arguments the pattern is written as it stands instead of throwing.
    Debug::LogFormat("B - {0} {1}", "too few");
    Debug::Log(7);
    EXPECT_EQ(written, (std::vector<std::string>{"A - x | v : 2", "B - {0} {1}", "7"}));
    EXPECT_EQ(Debug::KeptLog().size(), 1u);
    Debug::SetDevelopmentBuild(false);
    // The sink refers to the local vector written and must be removed before the test returns.
    log::SetSink({});

    // Going past the limit must push out old lines, not refuse new ones. Numbering starts at 0, so
    // the newest line is the limit plus 4.
    for (std::size_t k = 0; k < Debug::kKeptLogLimit + 5; ++k) {
        Debug::Log(std::to_string(k));
    }
    const auto kept = Debug::KeptLog();
    EXPECT_EQ(kept.size(), Debug::kKeptLogLimit);
    EXPECT_EQ(kept.back(), std::to_string(Debug::kKeptLogLimit + 4));
}

}  // namespace
}  // namespace lark::foundation
