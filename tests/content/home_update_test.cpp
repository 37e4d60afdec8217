/*
 * Runs the home screen's update check inside a test app with a served web and recorded neighbour
 * services. The fixture ships and publishes identical bytes for four bundles, so a check finds
 * nothing outdated until a test changes one side. A test then starts the check, runs the app until
 * the dialog opens or the updater is gone, taps a button, and compares what the callbacks
 * recorded. The fixture must be complete before CheckForUpdate, because the check reads the
 * character list and calls the installed services.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "content/neighbours.h"
#include "content/update/home_bundle_updater.h"
#include "content_fixture.h"

namespace lark::content::testing {
namespace {

using S3::Address;

class HomeUpdate : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        CharacterAsset c;
        c.characterID = "c001";
        c.characterName = {"ひのこ", "Ember"};
        c.functionBundleName = "c001_f_voice";
        c.freeScenarioBundleName = "c001_f_freetalk";
        c.defaultLive2DBundleName = "c001_f_costume.Robe";
        CharacterAssetList list;
        list.CharacterList = {c};
        // The tests find c001 through this list, so it has to be on disk before a check starts.
        WriteFile(root / "shipped" / "resources" / "Character" / "CharacterMaster.json", ToJsonText(list));
        // The connection test requests this address, so serving it puts the app online. The
        // offline test removes it again.
        ServeText(S3::DUMMY(), "ok");
        ContentNeighbours services;
        // Speech files count as present unless a test names them in missing. The set is read at
        // call time, so a test can change it after SetUp.
        services.isTTSDataExist = [this](const std::string& name) { return !missing.contains(name); };
        services.downloadSpeechData = [this](const std::string& dic, const std::string& voice,
                                             std::function<void(bool)> done) {
            speechDownloads.push_back(dic + " | " + voice);
            // Answers within the call itself, so a speech download is already finished when
            // downloadSpeechData returns.
            done(true);
        };
        services.addLinesFromBundle = [this](const std::string& name) { lines.push_back(name); };
        services.rebootGreeting = [this] { ++greetings; };
        services.findOutdatedBackgrounds = [this](auto done) { done(backgrounds); };
        InstallNeighbours(services);
        for (const auto& [name, kind] :
             std::vector<std::pair<std::string, Address>>{{"c001_f_voice", Address::VoiceData},
                                                          {"c001_f_voice_script", Address::ScriptData},
                                                          {"c001_f_freetalk", Address::VoiceData},
                                                          {"c001_f_freetalk_script", Address::ScriptData}}) {
            const std::string bytes = MakeBundle(name, "v1");
            Ship(name, bytes);
            Publish(name, kind, bytes);
        }
    }
    // An updater that has ended its check leaves a null instance. While the check is still waiting
    // for the server the instance stays non-null.
    bool UpdaterGone() { return Home_BundleUpdater::instance() == nullptr; }

    std::vector<std::string> lines;
    std::vector<HaikeiInfo> backgrounds;
    int greetings = 0;
    std::set<std::string> missing;
    std::vector<std::string> speechDownloads;
};

TEST_F(HomeUpdate, WithNothingOutdatedNoQuestionIsAskedAndTheUpdaterGoes) {
    // A background whose header request failed counts as up to date.
    backgrounds = {HaikeiInfo::Failed()};
    Home_BundleUpdater::Instance().CheckForUpdate();
    ASSERT_TRUE(app->RunUntil([&] { return UpdaterGone(); }));
    EXPECT_EQ(DownloadAssetBundleDialog::Instance(), nullptr);
    EXPECT_EQ(greetings, 0);
}

TEST_F(HomeUpdate, ARepublishedBundleIsOfferedAndSwappedInWithItsLines) {
    // The old script is loaded first, so the update has to replace a bundle in use. The v1 check
    // proves that the v2 seen later came from the update.
    AssetBundleManager::LoadAssetBundle("c001_f_voice_script",
                                        S3::GetScriptData("c001_f_voice_script", "c001"));
    ASSERT_TRUE(app->RunUntil([] { return AssetBundleManager::IsBundleLoaded("c001_f_voice_script"); }));
    ASSERT_EQ(AssetBundleManager::GetAsset("c001_f_voice_script", "ScriptData", assets::AssetType::Text),
              "v1");
    // Only the server copy changes. The shipped copy keeps v1, and that difference makes the
    // bundle outdated.
    Publish("c001_f_voice_script", Address::ScriptData, MakeBundle("c001_f_voice_script", "v2"));

    Home_BundleUpdater::Instance().CheckForUpdate();
    ASSERT_TRUE(app->RunUntil([] { return DownloadAssetBundleDialog::Instance() != nullptr; }));
    EXPECT_NE(DownloadAssetBundleDialog::Instance()->DialogText().find("アプリの新しいデータがあります"),
              std::string::npos);
    app->Tap("DownloadAssetBundleDialog/Shade/Panel/OK");
    ASSERT_TRUE(app->RunUntil([&] { return UpdaterGone(); }));
    // The test makes no new load call, so the updater itself must have put v2 in place before it
    // went.
    EXPECT_EQ(AssetBundleManager::GetAsset("c001_f_voice_script", "ScriptData", assets::AssetType::Text),
              "v2");
    EXPECT_EQ(greetings, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c001_f_voice_script"), lines.end());

    // Declined once more after another republish: nothing changes and the greeting is left alone.
    Publish("c001_f_voice_script", Address::ScriptData, MakeBundle("c001_f_voice_script", "v3"));
    Home_BundleUpdater::Instance().CheckForUpdate();
    ASSERT_TRUE(app->RunUntil([] { return DownloadAssetBundleDialog::Instance() != nullptr; }));
    app->Tap("DownloadAssetBundleDialog/Shade/Panel/No");
    ASSERT_TRUE(app->RunUntil([&] { return UpdaterGone(); }));
    // The server now holds v3, but after No the loaded text stays v2 and the greeting count stays
    // at the 1 from the accepted round.
    EXPECT_EQ(AssetBundleManager::GetAsset("c001_f_voice_script", "ScriptData", assets::AssetType::Text),
              "v2");
    EXPECT_EQ(greetings, 1);
}

TEST_F(HomeUpdate, AMissingSpeechFileIsOfferedAndFetchedWithTheVoiceAddress) {
    const auto c = CharacterAssetList::Find("c001");
    ASSERT_TRUE(c);
    struct Case {
        std::string missingFile;
        std::string asked;
    };
    // The speech-data download reads the voice checksum before the dictionary, so it always
    // gets the voice address.
    const Case cases[] = {
        {c->TTSDataDicFileName(), c->TTSDataDicURL() + " | " + c->TTSDataVoiceURL()},
        {c->TTSDataVoiceFileName(), std::string(kTtsDicIsFileExistFlag) + " | " + c->TTSDataVoiceURL()},
    };
    // With the dictionary missing, both addresses are passed. With only the voice missing, the
    // flag takes the place of the dictionary address.
    for (const Case& each : cases) {
        missing = {each.missingFile};
        // Emptied each round, so the comparison below sees this round's download alone.
        speechDownloads.clear();
        Home_BundleUpdater::Instance().CheckForUpdate();
        ASSERT_TRUE(app->RunUntil([] { return DownloadAssetBundleDialog::Instance() != nullptr; }));
        app->Tap("DownloadAssetBundleDialog/Shade/Panel/OK");
        ASSERT_TRUE(app->RunUntil([&] { return UpdaterGone(); }));
        EXPECT_EQ(speechDownloads, std::vector<std::string>{each.asked});
    }
    // Each accepted offer restarts the greeting once, so two cases give 2.
    EXPECT_EQ(greetings, 2);
}

TEST_F(HomeUpdate, WhileOfflineTheCheckWaitsForTheServer) {
    web.Remove(S3::DUMMY());
    const double start = app->Engine().Time().unscaledTime;
    Home_BundleUpdater::Instance().CheckForUpdate();
    ASSERT_TRUE(app->RunUntil([&] { return app->Logged("isConnectedToInternet task return false"); }));
    // One failed test is three requests, two seconds apart.
    EXPECT_EQ(CallsTo(S3::DUMMY()), 3u);
    // Three requests have two pauses between them, and 2 x 2 seconds gives the 4.0.
    EXPECT_GE(app->Engine().Time().unscaledTime - start, 4.0);
    EXPECT_FALSE(UpdaterGone());
    // An error status is no answer either, and the updater keeps testing.
    web.Serve(S3::DUMMY(), {500, "", {}});
    app->RunFor(10);
    // The first failed test made 3 requests, so at least 6 shows that a second full round has run.
    EXPECT_GE(CallsTo(S3::DUMMY()), 6u);
    EXPECT_FALSE(UpdaterGone());
    ServeText(S3::DUMMY(), "ok");
    // CheckForUpdate is not called again: the updater that was waiting notices the answer and
    // finishes by itself.
    ASSERT_TRUE(app->RunUntil([&] { return UpdaterGone(); }));
}

}  // namespace
}  // namespace lark::content::testing
