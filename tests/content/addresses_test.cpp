/*
 * Checks the text rules of the content layer: how S3 builds addresses from server, platform and
 * version, how ids and script names are cut from bundle names, and how a bundle record works out
 * its own address. Most tests use the ContentTest fixture, whose device, prefs and root they
 * change to steer the result. The name rules depend on none of that, so they run as a plain test.
 * The last test follows a record through save and load, down to the fallback on the bundle cache.
 */
#include <gtest/gtest.h>

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/s3.h"
#include "content_fixture.h"

namespace lark::content::testing {
namespace {

using Addresses = ContentTest;

TEST_F(Addresses, AreBuiltForThePlatformVersionAndCharacterFolder) {
    const std::string bundles = std::string(kServer) + "/AssetBundles/Android/1.0.0";
    EXPECT_EQ(S3::GetVoiceData("c001_f_voice", "c001"), bundles + "/c001/VoiceData/c001_f_voice");
    EXPECT_EQ(S3::GetScriptData("x", "c002"), bundles + "/c002/ScriptData/x");
    // An empty character folder is not dropped, so two slashes meet in the address.
    EXPECT_EQ(S3::GetLive2D("x", ""), bundles + "//Live2D/x");
    EXPECT_EQ(S3::ItemMaster(), bundles + "/ItemMaster.json");
    EXPECT_EQ(S3::DUMMY(), std::string(kServer) + "/dummy.txt");
    // Only a lower-case character id gets its own folder; "all", an empty id and the upper-case
    // "C002" end up in Shared.
    for (const std::string id : {"all", "", "C002"}) {
        EXPECT_EQ(S3::GetImageURL("icon", id),
                  std::string(kServer) + "/ImageContents/ItemImages/Shared/icon.png")
            << id;
    }
    EXPECT_EQ(S3::GetImageURL("icon", "c002"),
              std::string(kServer) + "/ImageContents/ItemImages/c002/icon.png");
    EXPECT_EQ(S3::GetAudioClipURL("v.wav", "c003"), std::string(kServer) + "/AudioContents/c003/v.wav");

    CharacterAsset character;
    character.characterID = "C001";
    character.characterName = {"ひのこ", "Little Ember"};
    // The id and the second name are lower-cased and the space turns into an underscore: "Little
    // Ember" gives little_ember.
    EXPECT_EQ(S3::GetTTSVoiceDataURL(character),
              std::string(kServer) + "/TTSDics/c001_ttsdata_little_ember.voiceL.zip");
    // With one name there is no second one to build from, and the answer is an empty string, not a
    // partial address.
    character.characterName = {"ひのこ"};
    EXPECT_EQ(S3::GetTTSVoiceDataURL(character), "");

    // The platform is read at each call, so changing it in mid-test takes effect. "Linux" gets the
    // iOS folder.
    device.system.platform = "Linux";
    EXPECT_EQ(S3::CharacterMaster(), std::string(kServer) + "/AssetBundles/iOS/1.0.0/CharacterMaster.json");
}

TEST(BundleNames, GiveCharacterIdsByTheStrictAndTheLooseRule) {
    struct Case {
        const char* name;
        const char* strict;
        bool looseOk;
        const char* loose;
    };
    const Case cases[] = {
        {"c001_f_voice", "c001", true, "c001"},
        {"all_f_bg_basic", "all", false, ""},
        {"C001_f_voice", "", true, "c001"},
        {"abcd_x", "", true, "abcd"},
        {"c01_x", "", true, "c01"},
        {"xy_z", "", false, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetBundleManager::GetCharaterIDFromBundleName(c.name), c.strict) << c.name;
        // Starts filled, so the empty expectations prove that a failed call clears the output.
        std::string id = "stale";
        EXPECT_EQ(AssetBundleManager::TryGetCharaterIDFromBundleName(c.name, id), c.looseOk) << c.name;
        EXPECT_EQ(id, c.loose) << c.name;
    }
    // Dots become underscores before the suffix is added, so dotted and underscored spellings
    // share one script bundle.
    EXPECT_EQ(AssetBundleManager::GetBundleNameScript("c001_f_costume.Robe"), "c001_f_costume_Robe_script");
    EXPECT_EQ(AssetBundleManager::GetBundleNameScript("c001.f.voice"),
              AssetBundleManager::GetBundleNameScript("c001_f_voice"));
}

TEST_F(Addresses, OfARecordAreRebuiltFromItsContentKind) {
    // Host and path of the stored address are ignored; the kind VoiceData in it and the bundle
    // name are enough to rebuild it.
    AssetBundleInfo info("c001_f_voice", assets::Hash128{}, 0, 0,
                         "https://elsewhere.test/old/c001/VoiceData/x");
    EXPECT_EQ(info.URL(), S3::GetVoiceData("c001_f_voice", "c001"));
    // No content kind can be found in this address, so the error constant comes back.
    info.url = "https://elsewhere.test/nothing";
    EXPECT_EQ(info.URL(), AssetBundleInfo::kLinkParseError);

    info.SetURLToStreamingAssets();
    EXPECT_EQ(info.URL(), info.url);
    // A path that only mentions the shipped folder, or leaves it, is not a shipped copy.
    for (const std::string& url : {AssetBundleManager::StreamingAssetsPath("other").string(),
                                   AssetBundleManager::StreamingAssetsPath("..").string() + "/../VoiceData/x",
                                   (root / "elsewhere" / "c001_f_voice").string()}) {
        info.url = url;
        EXPECT_NE(info.URL(), url) << url;
    }
}

TEST_F(Addresses, OnlyServerRecordsAreStoredAndAMissingRecordFallsBackToTheCache) {
    // The hash is set, so only the shipped address can be what keeps this record from being
    // stored.
    AssetBundleInfo shipped("c001_f_voice", assets::Hash128::Of("a"), 0, 0, "");
    shipped.SetURLToStreamingAssets();
    AssetBundleManager::SaveAssetBundleInfo(shipped);
    EXPECT_FALSE(AssetBundleManager::IsKeyExist("c001_f_voice"));

    const AssetBundleInfo empty = AssetBundleManager::LoadAssetBundleInfo("c001_f_voice");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Hash().IsZero());

    const std::string older = MakeBundle("c001_f_voice", "old");
    AssetBundleManager::Cache().Store("c001_f_voice", older);
    AssetBundleManager::Cache().Store("c001_f_voice", MakeBundle("c001_f_voice", "new"));
    const AssetBundleInfo fallback = AssetBundleManager::LoadAssetBundleInfo("c001_f_voice");
    // With two versions cached and no record, the one stored first is reported.
    EXPECT_EQ(fallback.Hash(), assets::Hash128::Of(older));
    EXPECT_EQ(fallback.URL(), AssetBundleInfo::kLinkParseError);

    // The fallback is for an absent record: an unreadable one gives an empty result although the
    // cache still holds both versions.
    prefs.SetString(AssetBundleManager::RecordKey("c001_f_voice"), "{not json");
    EXPECT_TRUE(AssetBundleManager::LoadAssetBundleInfo("c001_f_voice").IsEmpty());
}

}  // namespace
}  // namespace lark::content::testing
