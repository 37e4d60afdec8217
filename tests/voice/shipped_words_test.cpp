/*
 * Says lines against a resource folder that the fixture builds and the tests fill with word lists,
 * recordings and line records. SetUp starts the app, points its resource root at that folder and
 * loads one bundled clip, "hello". A test then writes its files, says a line and steps frames
 * while PlayedClips notes what sounds and Say's callback collects how the line ended. Comparing
 * the clips with the fake engine's requests tells whether a phrase came from a recording or was
 * synthesised.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/resources.h"
#include "voice/playback/speak_part_player.h"
#include "voice/tags/replace_voice.h"
#include "voice/voice_services.h"
#include "voice/wav/wav_utility.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

// Recorded words shipped the way the packer lays them out, in a folder of the test's own.
class ShippedWords : public VoiceTest {
protected:
    void SetUp() override {
        // Start has to come first, since the resource root below is set on the engine of the
        // running app.
        Start();
        InstallVoiceServices("");
        const auto shipped = folder / "shipped";
        words = shipped / "resources" / "ReplaceData" / "Assets" / "larkalarmmanager" / "CharacterMedia" /
                "default" / "Audio";
        // An output stream does not create folders, so without this the writes in the tests would
        // fail silently.
        std::filesystem::create_directories(words);
        assets::Resources::Of(app->Engine()).SetRoot(shipped);
        bundles.loaded = {"voice_bundle"};
        bundles.clips["voice_bundle"]["hello"] = Silence(0.5, "hello");
    }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line runs. Binary mode keeps the WAV bytes unchanged.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(words / name, std::ios::binary) << bytes;
    }
    void WriteRecording(const std::string& fileName) {
        // The clip is called "unnamed" on purpose of the checks: the names they expect, such as
        // rw_ohayou, can then come from the file name alone.
        Write(fileName + ".wav", WavUtility::FromAudioClip(*Silence(0.5, "unnamed")));
    }

    void Say(SpeakPartPtr line) {
        SpeakPartPlayer::Play(std::move(line), nullptr, [this](LineEnd end) { ends.push_back(end); });
    }
    // Counts 30 frames to a second, so 4 seconds is 120 frames and 1.5 seconds is 45. A silent gap
    // does not reset the last name, so the same clip played twice in a row is listed once.
    std::vector<std::string> PlayedClips(double seconds) {
        std::vector<std::string> played;
        for (int frame = 0; frame < seconds * 30; ++frame) {
            app->Frame();
            const std::string now = NowPlaying();
            if (!now.empty() && (played.empty() || played.back() != now)) {
                played.push_back(now);
            }
        }
        return played;
    }

    std::filesystem::path words;
    std::vector<LineEnd> ends;
};

TEST_F(ShippedWords, APhraseThatIsARecordedWordPlaysTheRecording) {
    Write("ReplaceWords.json", R"({"entries": [
        {"type": "ReplaceToVoice", "text": "おはよう", "english": "Good morning",
         "fileName": "rw_ohayou", "characterID": 1},
        {"type": "ReplaceToVoiceForName", "text": "ひのこ", "english": "Ember",
         "fileName": "rw_name_hinoko", "characterID": 1, "upTalkFileName": "rw_name_hinoko_up"}]})");
    WriteRecording("rw_ohayou");
    WriteRecording("rw_name_hinoko");
    WriteRecording("rw_name_hinoko_up");

    // A recorded phrase between them keeps the two synthesised phrases from being joined.
    Say(Line("greet", {Tts("おはよう"), Recorded("hello"), Tts("おはようございます")},
             "おはようおはようございます"));
    const auto played = PlayedClips(4);
    // The third clip is the synthesised one. Its name is left unchecked, and the request below
    // identifies it.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], "rw_ohayou");
    EXPECT_EQ(played[1], "hello");
    // Only the phrase that is not a whole recorded word reaches the engine.
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].text, "おはようございます");
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Completed});

    // The cast succeeds only if the "type" text in the list chose the class. The flag then picks
    // between the two recordings, true giving the one from upTalkFileName.
    auto name = std::dynamic_pointer_cast<ReplaceToVoiceForName>(
        ReplaceVoice::Instance().Find("ひのこ", LanguageType::Japanese));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->GetNameClip(true), nullptr);
    EXPECT_EQ(name->GetNameClip(true)->name, "rw_name_hinoko_up");
    EXPECT_EQ(name->GetNameClip(false)->name, "rw_name_hinoko");
    // Half a second at the 1000 samples per second that Silence uses is 500 samples, so the trip
    // through WAV neither loses nor adds one.
    EXPECT_EQ(name->GetNameClip(false)->samples.size(), 500u);
}

TEST_F(ShippedWords, AWordWithoutAUsableRecordingTranslatesAndIsSynthesised) {
    // Three ways to have no recording: a file that was not written, a name that climbs out of the
    // folder, and a file too short to be a WAV.
    Write("ReplaceWords.json", R"({"entries": [
        {"type": "ReplaceToVoice", "text": "おやすみ", "english": "Good night", "fileName": "rw_oyasumi"},
        {"type": "ReplaceToVoice", "text": "おかえり", "english": "Welcome back", "fileName": "../../x"},
        {"type": "ReplaceToVoice", "text": "ただいま", "english": "I'm home", "fileName": "rw_broken"}]})");
    Write("rw_broken.wav", "RIFF....WAVE");

    Say(Line("night", {Tts("おやすみ")}, "おやすみ"));
    app->RunFor(3);
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].text, "おやすみ");
    auto& list = ReplaceVoice::Instance();
    EXPECT_EQ(list.Translator("おかえり", LanguageType::Japanese, LanguageType::English), "Welcome back");
    for (const char* word : {"おやすみ", "おかえり", "ただいま"}) {
        auto entry = list.Find(word, LanguageType::Japanese);
        ASSERT_NE(entry, nullptr) << word;
        // The entry stays in the list without its clip, so translation keeps working and the
        // phrase falls back to the engine.
        EXPECT_EQ(entry->Clip(), nullptr) << word;
    }
    EXPECT_TRUE(app->Logged("refused recording name ../../x"));
}

TEST_F(ShippedWords, AMissingOrBrokenListGivesNoWords) {
    EXPECT_TRUE(ReplaceVoice::Instance().ReplaceList().empty());
    Write("ReplaceWords.json", "{\"entries\": [");
    // Calls the loader directly on the cut-off JSON. The path is the one SetUp created, below
    // resources/ReplaceData.
    EXPECT_TRUE(LoadShippedReplaceWords("Assets/larkalarmmanager/CharacterMedia/default/Audio").empty());
}

// Lines said by id lie among the shipped resources in the packer's record form.
TEST_F(ShippedWords, ALineShippedInsideTheApplicationIsSaidByItsId) {
    const auto lines = folder / "shipped" / "resources" / "C001" / "SpeakParts";
    std::filesystem::create_directories(lines);
    // inAppID and clipName together lead to the "hello" clip that SetUp put in the loaded bundle.
    std::ofstream(lines / "1001.json") << R"({"id":"1001","inAppID":"voice_bundle","characterID":"c001",
        "continueSpeakPart":null,"text":"やあ","localizeText":"Hi","phrazeList":[{"type":1,"tag":"",
        "text":"やあ","phonetictext":"","localizetext":"Hi","clipName":"hello","details":[]}],
        "faceId":"","motionId":"","_useDescription":"","_targetCostumeIDArray":[],"isSkipOhayou":false})";
    std::ofstream(lines / "1002.json") << "{ not a record";

    // A good record, one that does not parse, one that does not exist and an id that contains a
    // path. The last three must end alike, as Missing with nothing played.
    for (const char* id : {"1001", "1002", "9999", "../1001"}) {
        SCOPED_TRACE(id);
        // Each id is expected to report exactly one end, so the previous id's result has to go
        // first.
        ends.clear();
        SpeakPartPlayer::Play(std::string(id), nullptr, [this](LineEnd end) { ends.push_back(end); });
        const auto played = PlayedClips(1.5);
        if (std::string(id) == "1001") {
            EXPECT_EQ(played, std::vector<std::string>{"hello"});
            EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Completed});
        } else {
            EXPECT_TRUE(played.empty());
            EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Missing});
        }
    }
}

}  // namespace
}  // namespace lark::voice::testing
