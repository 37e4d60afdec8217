/*
 * Checks the greeting spoken when the home screen opens: which set it takes its line from, what it
 * waits for, and that it is tried only once. Each greeting test fills the catalogue from one fake
 * bundle, creates the greeter object and then watches the audio device or the speech requests.
 * Whether a greeting was played is a static flag, so it outlives the greeter object. The last test
 * covers clips shipped as files, which stand in when a bundle lacks a recording.
 */
#include <gtest/gtest.h>

#include "voice/greeting/voice_on_boot.h"
#include "voice/lines/use_description_set.h"
#include "voice/lines/voices_manager.h"
#include "voice/wav/wav_utility.h"
#include "voice_fixture.h"

#include <fstream>

namespace lark::voice::testing {
namespace {

class Greeting : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        bundles.loaded = {"voice_bundle"};
        bundles.clips["voice_bundle"]["boot_clip"] = Silence(0.5, "boot_clip");
    }
    SpeakPartPtr BootLine(const std::string& id, const std::string& key, PhrasePtr phrase) {
        auto line = Line(id, {std::move(phrase)});
        line->_useDescription = key;
        return line;
    }
    void Fill(std::vector<SpeakPartPtr> lines) {
        auto list = std::make_shared<KakinFlag>();
        list->speakParts = std::move(lines);
        bundles.lists["voice_bundle"] = {list};
        UseDescriptionSet::AddSpeakPartToUseDescDic(std::string("voice_bundle"));
    }
    void OpenHome() {
        app->Engine().CreateObject("Greeter").AddComponent<VoiceOnBoot>();
        app->Frames(3);
    }
    // Runs up to 30 frames and returns the first clip that is really playing. An empty result
    // means silence for that whole stretch, so the call also moves time on.
    std::string Said() {
        for (int i = 0; i < 30; ++i) {
            app->Frame();
            if (auto clip = device.audio.Clip(Speaker().Speaker());
                clip && device.audio.IsPlaying(Speaker().Speaker())) {
                return clip->name;
            }
        }
        return "";
    }
};

TEST_F(Greeting, TheLimitedEditionSetIsPreferredAndWaitsAreHonoured) {
    Fill({BootLine("normal", "VoiceOnBoot", Tts("ふつう", "{ttsscript}")),
          BootLine("limited", "sp_VoiceOnBoot", Recorded("boot_clip"))});
    bool news = true;
    VoiceOnBoot::newsPending = [&] { return news; };
    OpenHome();
    EXPECT_EQ(Said(), "");
    VoiceOnBoot::Instance.Get()->Reboot();  // still waiting: no second greeting
    EXPECT_FALSE(VoiceOnBoot::isPlayed);
    news = false;
    EXPECT_EQ(Said(), "boot_clip");
    app->RunFor(2);
    EXPECT_TRUE(VoiceOnBoot::isPlayed);
}

TEST_F(Greeting, TheNormalSetIsUsedWhenNoLimitedOneExistsAndSynthesisedLinesAreValid) {
    Fill({BootLine("normal", "VoiceOnBoot", Tts("ふつう", "{ttsscript}"))});
    OpenHome();
    app->RunFor(1);
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].text, "ふつう");
}

TEST_F(Greeting, ALineWithoutItsClipsIsSkippedAndALaterHomeScreenDoesNotGreet) {
    Fill({BootLine("lost", "VoiceOnBoot", Recorded("missing_clip"))});
    OpenHome();
    app->RunFor(1);
    // A line that fails the check uses up the greeting, just as a spoken one does.
    EXPECT_TRUE(VoiceOnBoot::isPlayed);
    EXPECT_TRUE(app->Logged("SpeaakPart is Not Valid"));
    EXPECT_FALSE(VoiceOnBoot::IsValidSpeakPart(Line("elsewhere", {Tts("x")}, "", "not_loaded").get()));

    // The old greeter must be gone before a new one opens. The flag stays set, so the valid line
    // filled next is not spoken either.
    app->Engine().Destroy(*app->Engine().FindObject("Greeter"));
    app->Frames(2);
    Fill({BootLine("normal", "VoiceOnBoot", Tts("ふつう", "{ttsscript}"))});
    OpenHome();
    app->RunFor(1);
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_TRUE(app->Logged("VoiceOnBoot - is'nt Booted"));
}

TEST_F(Greeting, ShippedClipsBackARecordedPhraseWhoseBundleLacksIt) {
    std::filesystem::create_directories(folder / "shipped");
    auto clip = Silence(0.2, "x");
    // The clip is called "x" when written, so the name checked below can only come from the index.
    std::ofstream(folder / "shipped" / "bell.wav", std::ios::binary) << WavUtility::FromAudioClip(*clip);
    // Paths and names pair up by position: "bell" is known as "bell_clip" and "../outside" as
    // "bad". The second path leaves the folder, and asking for it gives null, as does a name that
    // is not listed.
    auto& index = app->Engine().CreateObject("Voices").AddComponent<VoicesManager>(
        R"({"paths": ["bell", "../outside"], "names": ["bell_clip", "bad"]})", (folder / "shipped").string());
    app->Frames(1);
    auto phrase = Recorded("bell_clip");
    auto line = Line("l", {phrase});
    ASSERT_NE(line->phrazeList[0]->Clip(), nullptr);
    EXPECT_EQ(line->phrazeList[0]->Clip()->name, "bell_clip");
    EXPECT_EQ(index.LoadAudio("unlisted"), nullptr);
    EXPECT_EQ(index.LoadAudio("bad"), nullptr);
}

}  // namespace
}  // namespace lark::voice::testing
