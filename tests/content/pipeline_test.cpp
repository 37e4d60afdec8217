/*
 * Follows a character's files from the check of what is missing, through the size query and the
 * download, to start-up, the switch and the closet's question. The fixture lists c001 and c002 but
 * publishes no bundles, so each test sets up what is cached, shipped or served. Work that spans
 * frames is started by Execute or by creating an operation, and the test then runs the app until a
 * callback or keepWaiting reports the end. The speech services are lambdas that answer at once and
 * record their calls in the fixture's vectors.
 */
#include <gtest/gtest.h>

#include "content/characters/character_initialization.h"
#include "content/characters/character_switch.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "content_fixture.h"
#include "foundation/save_data/user_settings.h"

namespace lark::content::testing {
namespace {

using Entry = CharacterAsset::AssetDataInfo;
using S3::Address;

// The costume is named with a dot here, but its bundle is stored and served with an underscore:
// c001_f_costume.Robe becomes c001_f_costume_Robe. The tests have to use the underscore form for
// bundles.
CharacterAsset Character(const std::string& id) {
    CharacterAsset c;
    c.characterID = id;
    c.characterName = {"名前", id};
    c.functionBundleName = id + "_f_voice";
    c.freeScenarioBundleName = id + "_f_freetalk";
    c.defaultLive2DBundleName = id + "_f_costume.Robe";
    c.defaultBackgroundItemID = "all_f_bg.basic";
    return c;
}

// Tests steer the services through present and speechWorks, which the lambdas read at call time,
// so both can be changed after SetUp.
class Pipeline : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        CharacterAssetList list;
        list.CharacterList = {Character("c001"), Character("c002")};
        WriteFile(root / "shipped" / "resources" / "Character" / "CharacterMaster.json", ToJsonText(list));
        ContentNeighbours services;
        // Nothing is present by default: a test must name each speech file that should count as
        // being on the device.
        services.isTTSDataExist = [this](const std::string& name) { return present.contains(name); };
        services.downloadSpeechData = [this](const std::string& dic, const std::string& voice,
                                             std::function<void(bool)> done) {
            speechDownloads.push_back(dic + " | " + voice);
            done(speechWorks);
        };
        services.addLinesFromBundle = [this](const std::string& name) { lines.push_back(name); };
        services.restartSpeechEngine = [this](const std::string& voice, const std::string&) {
            restarts.push_back(voice);
        };
        InstallNeighbours(services);
    }

    // Publishes every bundle of a character at the server.
    void PublishCharacter(const std::string& id) {
        // Gives five bundles in all: two voice bundles, a script for each, and the costume.
        // Publishing again replaces an earlier answer, which the retry test uses to repair a
        // failing address.
        for (const std::string& name : {id + "_f_voice", id + "_f_freetalk"}) {
            Publish(name, Address::VoiceData, MakeBundle(name));
            Publish(name + "_script", Address::ScriptData, MakeBundle(name + "_script"));
        }
        Publish(id + "_f_costume_Robe", Address::Live2D, MakeBundle(id + "_f_costume_Robe"));
    }

    std::set<std::string> present;
    std::vector<std::string> speechDownloads;
    std::vector<std::string> lines;
    std::vector<std::string> restarts;
    bool speechWorks = true;
};

TEST_F(Pipeline, TheValidatorKeepsOnlyWhatIsMissing) {
    const CharacterAsset c = Character("c001");
    present = {c.TTSDataVoiceFileName(), c.TTSDataDicFileName()};
    for (const std::string& name :
         {"c001_f_voice", "c001_f_voice_script", "c001_f_freetalk", "c001_f_freetalk_script"}) {
        // Four bundles go into the cache and the costume is shipped, so the check below passes
        // only if both places count as local storage.
        AssetBundleManager::Cache().Store(name, MakeBundle(name));
    }
    Ship("c001_f_costume_Robe", MakeBundle("c001_f_costume_Robe"));
    CharacterSelection_CharacterAssetValidator everything(c);
    EXPECT_TRUE(everything.IsEveryAssetsExistOnLocalStorage());
    EXPECT_TRUE(app->Logged("ダウンロードできるバンドルがありません！"));

    // The speech data cannot fetch a dictionary without the voice archive's address.
    present = {c.TTSDataVoiceFileName()};
    CharacterSelection_CharacterAssetValidator noDictionary(c);
    const auto& kept = noDictionary.ReadOnlyAssetDataInfoList();
    // The voice archive is on the device but is listed all the same, after the dictionary. With
    // only the voice missing, the list below holds the voice alone.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].adress, Address::TTS_Dictionary);
    EXPECT_EQ(kept[1].adress, Address::TTS_Voice);

    present = {c.TTSDataDicFileName()};
    CharacterSelection_CharacterAssetValidator noVoice(c);
    ASSERT_EQ(noVoice.ReadOnlyAssetDataInfoList().size(), 1u);
    EXPECT_EQ(noVoice.ReadOnlyAssetDataInfoList()[0].adress, Address::TTS_Voice);
}

TEST_F(Pipeline, TheSizeQueryAddsEveryAnswerAndFailsOnAnyUnknownSize) {
    std::vector<Entry> entries;
    int k = 0;
    // The -1 marks a file that is not served, so its size cannot be found out.
    for (int size : {100, 200, -1, 300}) {
        const std::string url = std::string(kServer) + "/file" + std::to_string(k++);
        if (size >= 0) {
            web.Serve(url, {200, std::string(static_cast<std::size_t>(size), 'x'), {}});
        }
        entries.push_back({url, Address::VoiceData});
    }
    std::optional<CharacterAssetDownloadSizeAsyncOperation::Result> result;
    CharacterAssetDownloadSizeAsyncOperation size(entries, [&](auto r) { result = r; });
    ASSERT_TRUE(app->RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->isSuccessful);
    // The unknown size enters the sum as -1: 100 + 200 - 1 + 300 = 599. The total is therefore
    // usable only when isSuccessful is true.
    EXPECT_EQ(result->downloadSize, 599);
    EXPECT_FALSE(size.keepWaiting());
}

TEST_F(Pipeline, AFailedBundleStopsTheRunAndRetryStartsAgainFromTheFirst) {
    PublishCharacter("c002");
    const std::vector<Entry> entries = {{S3::GetVoiceData("c002_f_voice", "c002"), Address::VoiceData},
                                        {S3::GetVoiceData("c002_f_freetalk", "c002"), Address::VoiceData},
                                        {S3::GetLive2D("c002_f_costume_Robe", "c002"), Address::Live2D}};
    // Must come after PublishCharacter, which would otherwise overwrite the error. The first
    // bundle succeeds, the second fails, and the third should not be reached.
    web.Serve(entries[1].url, {500, "", {}});
    auto downloader = std::make_shared<CharacterSelection_CharacterAssetDownloader>(std::nullopt, entries);
    int completions = 0;
    downloader->OnDownloadCompletedEvent.Subscribe([&](const auto&) { ++completions; });
    downloader->Execute();
    ASSERT_TRUE(app->RunUntil([] { return ErrorBandleDownload::Instance().IsOpen(); }));
    // Extra frames give a run that wrongly went on the time to add a third result or to report
    // completion.
    app->Frames(5);
    // One success and one failure. A failed bundle is recorded, but the completion event is held
    // back while the error window waits for an answer.
    EXPECT_EQ(downloader->ReadOnlyDownloadResults().size(), 2u);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(DownloadManager::Instance().IsWindowShown());
    EXPECT_FALSE(AssetBundleManager::IsBundleCached("c002_f_freetalk"));
    // Only the cached copy is wanted: the fetched bundle is not left loaded.
    EXPECT_TRUE(AssetBundleManager::IsBundleCached("c002_f_voice"));
    EXPECT_FALSE(AssetBundleManager::IsBundleLoaded("c002_f_voice"));

    // Replaces the 500 answer with the real bundle, so the retry can succeed.
    PublishCharacter("c002");
    app->Tap(ErrorBandleDownload::TEMPLATE_NAME + std::string("/Shade/Panel/Retry"));
    ASSERT_TRUE(app->RunUntil([&] { return completions == 1; }));
    // Three and not five: the retry drops the two results of the stopped run before it starts from
    // the first entry.
    EXPECT_EQ(downloader->ReadOnlyDownloadResults().size(), 3u);
    EXPECT_TRUE(downloader->isDownloadSuccess());
    EXPECT_TRUE(AssetBundleManager::IsBundleCached("c002_f_costume_Robe"));
}

TEST_F(Pipeline, AMissingDictionaryIsFetchedAlsoWhenTheVoiceIsPresent) {
    const CharacterAsset c = Character("c002");
    struct Case {
        std::vector<Entry> entries;
        std::string asked;
    };
    // The first case asks for both files and passes both addresses. The second lists the voice
    // alone, and the flag tells the service that the dictionary is already there.
    const Case cases[] = {
        {{{c.TTSDataDicURL(), Address::TTS_Dictionary}, {c.TTSDataVoiceURL(), Address::TTS_Voice}},
         c.TTSDataDicURL() + " | " + c.TTSDataVoiceURL()},
        {{{c.TTSDataVoiceURL(), Address::TTS_Voice}},
         std::string(kTtsDicIsFileExistFlag) + " | " + c.TTSDataVoiceURL()},
    };
    for (const Case& each : cases) {
        speechDownloads.clear();
        auto downloader =
            std::make_shared<CharacterSelection_CharacterAssetDownloader>(std::nullopt, each.entries);
        std::vector<CharacterSelection_CharacterAssetDownloader::DownloadResult> results;
        downloader->OnDownloadCompletedEvent.Subscribe([&](const auto& r) { results = r; });
        downloader->Execute();
        ASSERT_TRUE(app->RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(speechDownloads, std::vector<std::string>{each.asked});
        // Both cases give two results, even the one with a single entry, because one speech
        // download reports on the dictionary and the voice together.
        EXPECT_EQ(results.size(), 2u);
    }
}

TEST_F(Pipeline, AFailedSpeechDownloadReportsBothFilesAndStillCompletes) {
    speechWorks = false;
    const CharacterAsset c = Character("c002");
    auto downloader = std::make_shared<CharacterSelection_CharacterAssetDownloader>(
        std::nullopt, std::vector<Entry>{{c.TTSDataDicURL(), Address::TTS_Dictionary},
                                         {c.TTSDataVoiceURL(), Address::TTS_Voice}});
    std::vector<bool> flags;
    // Unlike a failed bundle, a failed speech download does not hold back the event. Subscribers
    // must look at each result's flag and not take completion for success.
    downloader->OnDownloadCompletedEvent.Subscribe([&](const auto& results) {
        for (const auto& r : results) {
            flags.push_back(r.isDownloadSuccess);
        }
    });
    downloader->Execute();
    ASSERT_TRUE(app->RunUntil([&] { return !flags.empty(); }));
    EXPECT_EQ(flags, (std::vector<bool>{false, false}));
    EXPECT_TRUE(ErrorBandleDownload::Instance().IsOpen());
    // The subscriber is still attached after the failed run, so a repeated run could report to it
    // again.
    EXPECT_EQ(downloader->OnDownloadCompletedEvent.Count(), 1u);
}

TEST_F(Pipeline, StartUpLoadsTheCurrentCharacterAndEndsEvenWithoutItsBundles) {
    CharacterAssetInitializeCharacterAssetAsyncOperation noUser;
    // Without a user name the operation is finished as soon as it is created, before any frame has
    // run.
    EXPECT_FALSE(noUser.keepWaiting());
    EXPECT_TRUE(restarts.empty());

    foundation::SaveData::UserSettings::SetUserName("たろう");
    PublishCharacter("c001");
    CharacterAssetInitializeCharacterAssetAsyncOperation start;
    // The operation starts working when it is created. No separate start call is needed, but the
    // bundles must be published beforehand.
    EXPECT_TRUE(start.keepWaiting());
    ASSERT_TRUE(app->RunUntil([&] { return !start.keepWaiting(); }));
    EXPECT_EQ(lines, std::vector<std::string>{"c001_f_voice_script"});
    EXPECT_TRUE(AssetBundleManager::IsBundleLoaded("c001_f_costume_Robe"));
    EXPECT_EQ(restarts.size(), 1u);

    // Offline and nothing cached: it still ends.
    AssetBundleManager::Unload("c001_f_voice", true, true);
    AssetBundleManager::Cache().RemoveAll("c001_f_voice");
    prefs.DeleteKey(AssetBundleManager::RecordKey("c001_f_voice"));
    web.Remove(S3::GetVoiceData("c001_f_voice", "c001") + ".json");
    CharacterAssetInitializeCharacterAssetAsyncOperation offline;
    // Only the end is checked, not success: a start-up that waited for the missing bundle would
    // never let the app continue.
    ASSERT_TRUE(app->RunUntil([&] { return !offline.keepWaiting(); }));
}

TEST_F(Pipeline, TheSwitchMakesTheNewCharacterCurrentAndCompletesOnce) {
    PublishCharacter("c001");
    PublishCharacter("c002");
    int completions = 0;
    std::vector<std::string> order;
    CharacterAsset::onCharacterChanged().Subscribe([&](const CharacterAsset&, const CharacterAsset& to) {
        // Notes how many speech restarts had happened when the event came, which puts the two in
        // order. The expected "restarts 1" means that the speech engine was restarted before
        // listeners heard of the change.
        order.push_back("changed to " + to.characterID + ", restarts " + std::to_string(restarts.size()));
    });
    // The new character comes first and the one being left second. Swapping them would switch the
    // wrong way.
    auto handler =
        std::make_shared<CharacterSelection_ChangeCharacterHandler>(Character("c002"), Character("c001"));
    handler->OnCompletedEvent.Subscribe([&] { ++completions; });
    handler->Execute();
    ASSERT_TRUE(app->RunUntil([&] { return completions > 0; }));
    // The wait ends at the first completion, so a few more frames are run to catch a second one.
    app->Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(order, std::vector<std::string>{"changed to c002, restarts 1"});
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c002");
    EXPECT_TRUE(AssetBundleManager::IsBundleLoaded("c002_f_voice_script"));
    EXPECT_TRUE(AssetBundleManager::IsBundleLoaded("c002_f_costume_Robe"));
    EXPECT_FALSE(AssetBundleManager::IsBundleLoaded("c001_f_voice"));
}

TEST_F(Pipeline, TheClosetSwitchesAtOnceWhenNoChangeIsNeededAndAsksOtherwise) {
    int changed = 0;
    int canceled = 0;
    // The current character c001 and the owner "all" need no switch. The callback runs before the
    // call returns, so both counts are checked without running a frame.
    ClosetCharacterChanger::TryChangeCharacter("c001", [&] { ++changed; }, [&] { ++canceled; });
    ClosetCharacterChanger::TryChangeCharacter("all", [&] { ++changed; }, [&] { ++canceled; });
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(CharacterChangeMessage::instance(), nullptr);

    ClosetCharacterChanger::TryChangeCharacter("c002", [&] { ++changed; }, [&] { ++canceled; });
    // The message gets one frame to come up before its button is tapped.
    app->Frame();
    app->Tap("CharacterChangeMessage/Shade/Panel/No");
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c001");

    // Everything of c002 is present: Yes switches without a size question.
    const CharacterAsset c = Character("c002");
    // Seven parts make c002 complete: two speech files here and five cached bundles below. If one
    // were missing, Yes would lead to a download question instead of the switch.
    present = {c.TTSDataVoiceFileName(), c.TTSDataDicFileName()};
    PublishCharacter("c002");
    for (const std::string& name : {"c002_f_voice", "c002_f_voice_script", "c002_f_freetalk",
                                    "c002_f_freetalk_script", "c002_f_costume_Robe"}) {
        AssetBundleManager::Cache().Store(name, MakeBundle(name));
    }
    ClosetCharacterChanger::TryChangeCharacter("c002", [&] { ++changed; }, [&] { ++canceled; });
    app->Frame();
    app->Tap("CharacterChangeMessage/Shade/Panel/Yes");
    // The counter carries on from the two immediate calls above, so the confirmed switch brings it
    // to 3.
    ASSERT_TRUE(app->RunUntil([&] { return changed == 3; }));
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c002");
    // The dialog may never have been created, so the pointer is tested before IsOpen is called on
    // it.
    EXPECT_FALSE(DownloadDialog::instance() && DownloadDialog::instance()->IsOpen());
    EXPECT_FALSE(CharacterChangeMessage::Instance().IsOpen());
}

}  // namespace
}  // namespace lark::content::testing
