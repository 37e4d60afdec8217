// Lines and clips read from real bundle archives through the bundle registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/bundles/asset_bundle_manager.h"
#include "platform/assets/bundle_archive.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"
#include "voice/tags/tag_replace.h"
#include "voice/wav/wav_utility.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

class FromBundles : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        SetBundles(nullptr);  // the registry's own access
        LarkTagReplace::InitializeMe();
    }
    // From memory, or as the cache gives it: read from a file, which then holds the bytes.
    void LoadBundle(const std::string& greetingId, bool fromFile = false) {
        assets::BundleWriter writer("c001_voice");
        const Json line = {
            {"id", greetingId},
            {"inAppID", "c001.voice"},
            {"characterID", "c001"},
            {"text", "おはよう"},
            {"_useDescription", "おはよう/朝"},
            {"phrazeList", Json::array({{{"type", 1}, {"clipName", "c001_ohayo"}, {"text", "おはよう"}}})}};
        writer.Add(assets::AssetType::LineList, "KakinFlag",
                   Json{{"speakParts", Json::array({line})}}.dump());
        writer.Add(assets::AssetType::Audio, "c001_ohayo", WavUtility::FromAudioClip(*Silence(0.8, "x")));
        if (fromFile) {
            const auto file = folder / "c001_voice.bundle";
            std::ofstream(file, std::ios::binary) << writer.Build();
            content::AssetBundleManager::AddLoadedBundle(
                std::make_shared<const assets::BundleArchive>(assets::BundleArchive::ReadFile(file)));
        } else {
            content::AssetBundleManager::AddLoadedBundle(
                std::make_shared<const assets::BundleArchive>(assets::BundleArchive::Parse(writer.Build())));
        }
        UseDescriptionSet::AddSpeakPartToUseDescDic(std::string("c001_voice"));
    }
};

TEST_F(FromBundles, ALineOfALoadedBundleIsFoundAndPlaysItsRecordedClip) {
    LoadBundle("ohayo1");
    auto set = UseDescriptionSet::GetUseDesc("おはよう_朝");
    ASSERT_NE(set, nullptr);
    auto line = set->GetRandomScript();
    ASSERT_NE(line, nullptr);
    bool said = false;
    SpeakPartPlayer::Play(line, [&] { said = true; });
    app->Frames(2);
    ASSERT_NE(device.audio.Clip(Speaker().Speaker()), nullptr);
    EXPECT_EQ(device.audio.Clip(Speaker().Speaker())->name, "c001_ohayo");
    app->RunFor(2);
    EXPECT_TRUE(said);
    EXPECT_TRUE(engine.requests.empty());
}

// A loaded bundle holds no clip bytes of its own: a line said long after loading reads its clip from
// the file, even once a newer version has taken the file's place in the cache.
TEST_F(FromBundles, ALineOfABundleReadFromAFileStillPlaysItsClipOnceTheFileIsGone) {
    LoadBundle("ohayo1", true);
    std::filesystem::remove(folder / "c001_voice.bundle");
    app->RunFor(60);
    auto line = UseDescriptionSet::GetUseDesc("おはよう_朝")->GetRandomScript();
    ASSERT_NE(line, nullptr);
    bool said = false;
    SpeakPartPlayer::Play(line, [&] { said = true; });
    app->Frames(2);
    const device::ClipHandle clip = device.audio.Clip(Speaker().Speaker());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "c001_ohayo");
    EXPECT_NEAR(clip->Seconds(), 0.8, 0.01) << "the whole recorded clip";
    app->RunFor(2);
    EXPECT_TRUE(said);
}

TEST_F(FromBundles, ReloadingTheBundleGivesTheCatalogueLiveLinesAgain) {
    LoadBundle("first");
    content::AssetBundleManager::Unload("c001_voice", true, true);
    LoadBundle("second");
    auto set = UseDescriptionSet::GetUseDesc("おはよう_朝");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Lines().size(), 1u);
    EXPECT_EQ(set->Lines()[0]->id, "second");
}

}  // namespace
}  // namespace lark::voice::testing
