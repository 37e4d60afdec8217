/*
 * Runs TalkDataLoader against a fake content source and checks when the talk button becomes
 * available. FakeSource takes the part of bundle delivery: a requested bundle arrives at once, is
 * held back or fails, and the requests are recorded. A test arranges the source, starts a load
 * with LoadResourcesToMemory, lets frames pass and then looks at the loader's state. Loading is
 * spread over frames, so nothing may be checked straight after the start. Longer runs measured
 * against kWaitLimit cover sources that never answer.
 */
#include "stage/talk/talk_data_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/driver.h"

namespace lark::stage::talk {
namespace {

constexpr const char* kTalkData = R"({"entities": [], "intents": [
    {"keyword": "おはよう", "response": [], "yuusenJuni": 0, "phrases": [{"keyword": "おはよう", "EntitiesID": [], "phraseKeys": []}]}]})";

// Frames enough for a load whose bundles all arrive at once: each wait takes a frame.
constexpr int kSettle = 20;

// Content delivery as the loader sees it: bundles arrive at once, fail, or are held until released.
class FakeSource final : public TalkContentSource {
public:
    // Fetching answers false to both version questions below, which is how a check that hangs
    // looks to the loader.
    enum class Version { Ended, Fetching, AskingUser };

    std::optional<Character> character = Character{"c001", "c001_function", "c001_function_script",
                                                   "shipped://c001_function_script", "c001_free"};
    std::optional<MonthlySet> monthly = MonthlySet{"c001_monthly", "c001"};
    Version version = Version::Ended;
    // Filled by Arrive and emptied by Unload or by a test; a bundle listed here counts as in
    // memory.
    std::set<std::string> loaded;
    std::set<std::string> cached;
    std::set<std::string> held;     // never arrive until released
    std::set<std::string> missing;  // arrive as nothing
    // Keyed by asset name alone; TextAsset ignores the bundle, and whether it was loaded.
    std::map<std::string, std::string> assets{{"ScriptData", kTalkData},
                                              {"NGWords", R"({"words": ["BAKA"]})"}};

    int updateChecks = 0;
    bool updateChecking = false;
    std::vector<std::string> lines;
    std::vector<std::string> requested;
    // Requests for held bundles, kept with their callbacks until ReleaseHeld.
    std::vector<std::pair<std::string, Done>> waiting;

    std::optional<Character> CurrentCharacter() const override { return character; }
    std::optional<MonthlySet> MonthlyVoiceSet(const std::string&) const override { return monthly; }
    bool VersionCheckEnded() const override { return version == Version::Ended; }
    bool VersionCheckAsksUser() const override { return version == Version::AskingUser; }
    void ResetLineCatalogue() override { lines.clear(); }
    void AddLines(const std::string& bundleName) override { lines.push_back(bundleName); }
    bool IsLoaded(const std::string& bundleName) const override { return loaded.contains(bundleName); }
    bool IsCached(const std::string& bundleName) const override { return cached.contains(bundleName); }
    void Unload(const std::string& bundleName) override { loaded.erase(bundleName); }
    std::string ScriptAddress(const std::string& bundleName) const override {
        return "script://" + bundleName;
    }
    std::string VoiceAddress(const std::string& bundleName, const std::string& id) const override {
        return "voice://" + id + "/" + bundleName;
    }
    // The three ways to load share Arrive, so tests see which bundle was asked for but not by
    // which way.
    void Load(const std::string& bundleName, const std::string&, Done done) override {
        Arrive(bundleName, done);
    }
    void LoadFromCacheOrDownload(const std::string& bundleName, const std::string&, Done done) override {
        Arrive(bundleName, done);
    }
    void LoadRecordedVersion(const std::string& bundleName, const std::string&, Done done) override {
        Arrive(bundleName, done);
    }
    void CheckForUpdate() override { ++updateChecks; }
    bool IsUpdateChecking() const override { return updateChecking; }
    std::optional<std::string> TextAsset(const std::string&, const std::string& asset) const override {
        auto it = assets.find(asset);
        return it == assets.end() ? std::nullopt : std::optional(it->second);
    }

    void ReleaseHeld() {
        // Must come first, or Arrive would put the same bundles straight back on the waiting list.
        held.clear();
        // Moved out before the loop because a callback may request further bundles, which could
        // grow the list while it is being walked.
        auto pending = std::move(waiting);
        for (auto& [name, done] : pending) {
            Arrive(name, done);
        }
    }

private:
    void Arrive(const std::string& bundleName, const Done& done) {
        // Recorded before the outcome is known, so held and missing bundles count as requested. A
        // held bundle is recorded a second time on release.
        requested.push_back(bundleName);
        if (held.contains(bundleName)) {
            waiting.emplace_back(bundleName, done);
            return;
        }
        if (!missing.contains(bundleName)) {
            // Marked as loaded before the callback runs, so that a callback asking IsLoaded gets
            // the right answer.
            loaded.insert(bundleName);
        }
        // Runs inside the Load call itself, so the loader must cope with an answer before Load
        // returns.
        done(!missing.contains(bundleName));
    }
};

class TalkDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start("HomeScene");
        loader = &app.Engine().CreateObject("TalkManager").AddComponent<TalkDataLoader>();
        // The source is set before any load starts; the fixture shares it, so a test can change it
        // while a load is running.
        loader->SetSource(source);
    }
    bool Requested(const std::string& name) const {
        return std::ranges::find(source->requested, name) != source->requested.end();
    }

    testing::FakeDevice device;
    testing::Driver app{device, {{"HomeScene", [](Scene&) {}}}};
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    // Owned by the engine's object, hence a plain pointer.
    TalkDataLoader* loader = nullptr;
};

TEST_F(TalkDataLoaderTest, LoadsTheLinesVoicesAndTalkData) {
    EXPECT_TRUE(loader->LoadResourcesToMemory());
    app.Frames(kSettle);
    // Stops the test here if the load failed, as the checks below rely on loaded data.
    ASSERT_TRUE(loader->isTalkButtonAvailable());
    EXPECT_FALSE(loader->IsLoading());
    // The order counts: function lines, then free talk, then the monthly set.
    EXPECT_EQ(source->lines,
              (std::vector<std::string>{"c001_function_script", "c001_free_script", "c001_monthly_script"}));
    // The monthly voice bundle is not cached: only its lines are loaded, its download comes later.
    EXPECT_TRUE(Requested("c001_free"));
    EXPECT_FALSE(Requested("c001_monthly"));
    EXPECT_EQ(loader->MonthlyBundleName(), "c001_monthly");
    EXPECT_EQ(source->updateChecks, 1);

    DFC::LookUpResult result;
    bool best = false;
    std::string intent;
    std::int32_t score = 0;
    ASSERT_TRUE(loader->dfc());
    EXPECT_TRUE(loader->dfc()->LookUp("おはよう", result, best, intent, score));
    ASSERT_TRUE(loader->ngwords());
    // The stored word is BAKA: the loader lower-cases the list, as the matcher lower-cases the
    // text it is given.
    EXPECT_EQ(loader->ngwords()->words, std::vector<std::string>{"baka"});
}

TEST_F(TalkDataLoaderTest, ACachedMonthlyVoiceBundleIsLoadedToo) {
    // Being cached is the one difference from the plain load, and it is what brings the voice
    // bundle in.
    source->cached.insert("c001_monthly");
    loader->LoadResourcesToMemory();
    app.Frames(kSettle);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
    EXPECT_TRUE(Requested("c001_monthly"));
}

TEST_F(TalkDataLoaderTest, TheVersionQuestionHoldsTheLoadForAsLongAsTheUserTakes) {
    source->version = FakeSource::Version::AskingUser;
    loader->LoadResourcesToMemory();
    // Three times the limit that would end other waits; an open question to the user is not
    // subject to it.
    app.RunFor(TalkDataLoader::kWaitLimit * 3);
    EXPECT_TRUE(loader->IsLoading());
    // Nothing is requested before the answer, since the answer may decide which version is wanted.
    EXPECT_TRUE(source->requested.empty());
    source->version = FakeSource::Version::Ended;
    app.Frames(kSettle);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
}

TEST_F(TalkDataLoaderTest, AVersionCheckThatNeverEndsIsGivenUpOn) {
    source->version = FakeSource::Version::Fetching;
    loader->LoadResourcesToMemory();
    // One second beyond the limit leaves enough frames for the rest of the load. Unlike a bundle
    // that never comes, this timeout lets the load go on.
    app.RunFor(TalkDataLoader::kWaitLimit + 1);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
}

TEST_F(TalkDataLoaderTest, OneLoadAtATime) {
    // Holding one bundle keeps the first load open while the second start is tried.
    source->held = {"c001_free_script"};
    EXPECT_TRUE(loader->LoadResourcesToMemory());
    app.Frames(kSettle);
    EXPECT_FALSE(loader->LoadResourcesToMemory());
    // Checked before the release, which records the bundle once more.
    EXPECT_EQ(std::ranges::count(source->requested, "c001_free_script"), 1);
    source->ReleaseHeld();
    app.Frames(kSettle);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
}

TEST_F(TalkDataLoaderTest, ABundleThatNeverArrivesEndsTheLoadAndTheNextStartTriesAgain) {
    for (const char* bundle : {"c001_free_script", "c001_free", "c001_function_script"}) {
        SCOPED_TRACE(bundle);
        // Forgets what the previous round loaded, so each bundle has to be requested again and can
        // be held.
        source->loaded.clear();
        source->held = {bundle};
        ASSERT_TRUE(loader->LoadResourcesToMemory());
        // The limit passes while one bundle is outstanding; the load ends without the button but
        // leaves the loader ready for a new start.
        app.RunFor(TalkDataLoader::kWaitLimit + 1);
        EXPECT_FALSE(loader->IsLoading());
        EXPECT_FALSE(loader->isTalkButtonAvailable());
        // The late bundle changes nothing, and the next press loads.
        source->ReleaseHeld();
        app.Frames(kSettle);
        // The late callback belongs to a load that has been given up and must not switch the
        // button on.
        EXPECT_FALSE(loader->isTalkButtonAvailable());
        ASSERT_TRUE(loader->LoadResourcesToMemory());
        app.Frames(kSettle);
        EXPECT_TRUE(loader->isTalkButtonAvailable());
    }
}

TEST_F(TalkDataLoaderTest, ACharacterWithoutAMonthlySetOrFilteredWordsStillTalks) {
    source->monthly.reset();
    source->assets.erase("NGWords");
    loader->LoadResourcesToMemory();
    app.Frames(kSettle);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
    EXPECT_TRUE(loader->dfc());
    // The missing word list shows as an unset value, which callers have to check for, not as an
    // empty list.
    EXPECT_FALSE(loader->ngwords());
    EXPECT_EQ(source->lines, (std::vector<std::string>{"c001_function_script", "c001_free_script"}));
}

TEST_F(TalkDataLoaderTest, UnusableTalkDataEndTheLoadWithoutTheButton) {
    // Broken syntax, a repeated keyword and a wrong type fail at different stages, but all must
    // end the load in the same way.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"malformed", "{"},
        {"a repeated intent", R"({"intents": [{"keyword": "a"}, {"keyword": "a"}]})"},
        {"wrong types", R"({"intents": {"keyword": 1}})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        source->assets["ScriptData"] = text;
        // Also shows that the failure before it left the loader free to start again.
        ASSERT_TRUE(loader->LoadResourcesToMemory());
        app.Frames(kSettle);
        EXPECT_FALSE(loader->IsLoading());
        EXPECT_FALSE(loader->isTalkButtonAvailable());
        // Bad data must not leave a half-built matcher behind.
        EXPECT_FALSE(loader->dfc());
    }
    // An asset that is absent altogether ends the load just as unreadable text does.
    source->assets.erase("ScriptData");
    loader->LoadResourcesToMemory();
    app.Frames(kSettle);
    EXPECT_FALSE(loader->isTalkButtonAvailable());
    // Unparsable filtered words leave the list unset and the load completes.
    source->assets["ScriptData"] = kTalkData;
    source->assets["NGWords"] = "[";
    loader->LoadResourcesToMemory();
    app.Frames(kSettle);
    EXPECT_TRUE(loader->isTalkButtonAvailable());
    EXPECT_FALSE(loader->ngwords());
}

TEST_F(TalkDataLoaderTest, AFunctionScriptBundleThatFailsToLoadEndsTheLoad) {
    source->missing = {"c001_function_script"};
    // The fake hands out texts without looking at the bundle, so they are removed too; otherwise
    // the talk data would still be found after the bundle failed.
    source->assets.clear();
    loader->LoadResourcesToMemory();
    app.Frames(kSettle);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(loader->isTalkButtonAvailable());
}

}  // namespace
}  // namespace lark::stage::talk
