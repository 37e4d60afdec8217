/*
 * Drives speech requests, voice data downloads and the accent dictionary against fakes. A request
 * leaves through TextToSpeech, and its result returns as a message to the TtsReceiver object,
 * which passes it to the waiting callback once frames run. SpeechBridge turns automatic answers
 * off so that a test chooses when and how a request is answered. SpeechData serves checksums from
 * the fake web and ends engine downloads by hand, while Dictionary looks at what was stored,
 * through the functions and through the developer screens.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/text.h"
#include "support/fake_user_dictionary.h"
#include "voice/debug/voice_debug.h"
#include "voice/speech/text_to_speech.h"
#include "voice/speech/tts_data_downloader.h"
#include "voice/speech/tts_receiver.h"
#include "voice/speech/user_lex.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

class SpeechBridge : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        // With automatic answers on, a request could be finished before the test had looked at it
        // or sent its own result.
        engine.autoAnswer = false;
    }
    // Plays the engine's part by posting a message addressed to the receiver by object and method
    // name. Posting alone does nothing visible; the frames carry the message to its method.
    void Deliver(const std::string& method, const std::string& argument) {
        device.messages.Post({"TtsReceiver", method, argument});
        app->Frames(3);
    }
    std::vector<std::pair<std::string, bool>> answers;  // id, has clip
    SynthesisCallback Record() {
        // Records whether a clip came, not which one, so a failed synthesis shows up as the id
        // with false.
        return [this](const std::string& id, device::ClipHandle clip) {
            answers.emplace_back(id, clip != nullptr);
        };
    }
};

TEST_F(SpeechBridge, TheEmptyTextIsAnsweredAtOnceWithoutTheEngine) {
    TextToSpeech::Instance().SynthesizeTTS("", "7", true, Record());
    // No frame has run yet, so the answer must have come from inside the call itself.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"7", false}}));
    EXPECT_TRUE(engine.requests.empty());
}

// Both calls use the same text and id. One request goes to the engine, yet both callbacks are
// answered when it returns.
TEST_F(SpeechBridge, TheSameTextWaitingSharesOneRequestAndNothingPlaysUnasked) {
    TextToSpeech::Instance().SynthesizeTTS("やあ", "1", true, Record());
    TextToSpeech::Instance().SynthesizeTTS("やあ", "1", true, Record());
    ASSERT_EQ(engine.requests.size(), 1u);
    engine.Answer("1", lark::testing::FakeSpeechEngine::ToneFor("やあ"));
    app->Frames(5);
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"1", true}, {"1", true}}));
    // Synthesis hands the clip to the callback and leaves playing to the caller.
    EXPECT_FALSE(device.audio.IsPlaying(Speaker().Speaker()));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "speech"));  // the result file is gone
}

TEST_F(SpeechBridge, AnEngineRedirectIsSynthesisedAgainAsAReadingUnderTheBareId) {
    TextToSpeech::Instance().SynthesizeTTS("東京", "42", true, Record());
    // The prefix p_ marks a redirect: fullFilePath then holds a reading instead of a path. The
    // receiver asks again with that reading under id 42, with isNormalText false, and the first
    // callback keeps waiting for the second result.
    Deliver("OnVoiceGenerated", R"({"uniqueId":"p_42","fullFilePath":"とうきょう","text":"東京"})");
    ASSERT_EQ(engine.requests.size(), 2u);
    EXPECT_EQ(engine.requests[1].text, "とうきょう");
    EXPECT_EQ(engine.requests[1].uniqueId, "42");
    EXPECT_FALSE(engine.requests[1].isNormalText);
    engine.Answer("42", lark::testing::FakeSpeechEngine::ToneFor("x"));
    app->Frames(5);
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"42", true}}));
}

// Both callers are answered without a clip, so neither is left waiting. The files differ in fate:
// the broken one in the engine's own folder is deleted, the one under data stays.
TEST_F(SpeechBridge, AnUnreadableOrForeignResultGivesNoClip) {
    TextToSpeech::Instance().SynthesizeTTS("a", "1", true, Record());
    TextToSpeech::Instance().SynthesizeTTS("b", "2", true, Record());
    const auto broken = folder / "speech" / "broken.wav";
    std::ofstream(broken) << "RIFF";
    const auto outside = folder / "data" / "keep.wav";
    std::ofstream(outside) << "RIFF";
    // Building the message with the JSON library escapes the path, so any character in the
    // temporary folder's name still gives a valid message.
    Deliver("OnVoiceGenerated", nlohmann::json{{"uniqueId", "1"}, {"fullFilePath", broken.string()}}.dump());
    Deliver("OnVoiceGenerated", nlohmann::json{{"uniqueId", "2"}, {"fullFilePath", outside.string()}}.dump());
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"1", false}, {"2", false}}));
    EXPECT_FALSE(std::filesystem::exists(broken));
    EXPECT_TRUE(std::filesystem::exists(outside));  // not the engine's to hand us
}

TEST_F(SpeechBridge, AHeldBackResultReleasesItsRequest) {
    TextToSpeech::Instance().SynthesizeTTS("ニュース", "9", true, Record());
    // The subscriber runs when the clip is announced and clears CheckPlay, which holds the result
    // back from the callback.
    TtsReceiver::OnAudioClipGenerated->Subscribe([](device::ClipHandle) { TtsReceiver::CheckPlay = false; });
    engine.Answer("9", lark::testing::FakeSpeechEngine::ToneFor("x"));
    app->Frames(5);
    EXPECT_TRUE(answers.empty());
    // Were the entry left in the table, the next request for the same text would join it and wait
    // for an answer that has already come.
    EXPECT_FALSE(TtsReceiver::instance.Get()->Process().Exist("9"));
    TextToSpeech::Instance().SynthesizeTTS("ニュース", "9", true, Record());
    EXPECT_EQ(engine.requests.size(), 2u);  // asked afresh
}

// Percent text is parsed as a whole number and divided by 100, so "37" gives 0.37, while "3.5"
// reaches no hook. An unreadable size is logged and still reported, as 0.
TEST_F(SpeechBridge, DownloadMessagesReachTheHooks) {
    std::vector<std::string> seen;
    TtsReceiver::DownloadProgress = [&](float p) { seen.push_back(fmt::format("progress {:.2f}", p)); };
    TtsReceiver::Length = [&](long long n) { seen.push_back("length " + std::to_string(n)); };
    TtsReceiver::RemainingTime = [&](float s) { seen.push_back(fmt::format("remaining {:.0f}", s)); };
    TtsReceiver::DownloadFinished = [&](bool ok, std::string error) {
        seen.push_back(ok ? "ok" : "failed " + error);
    };
    Deliver("OnDownloadDictionaryProgress", "37");
    Deliver("OnDownloadDictionaryProgress", "3.5");
    Deliver("OnDictionaryDownloadSize", "abc");
    Deliver("OnDictionaryDownloadRemainingTime", "90");
    Deliver("OnDownloadDictionaryFinishFail", "disk full");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"progress 0.37", "length 0", "remaining 90", "failed disk full"}));
    EXPECT_TRUE(app->Logged("error parsing abc"));
}

TEST_F(SpeechBridge, ASecondReceiverDestroysItself) {
    TtsReceiver& first = TtsReceiver::Ensure();
    app->Engine().CreateObject("Other").AddComponent<TtsReceiver>();
    // Gives the extra receiver time to notice the first one and for the removal of its object to
    // take effect. The whole object goes, not just the component.
    app->Frames(2);
    EXPECT_EQ(TtsReceiver::instance.Get().Get(), &first);
    EXPECT_EQ(app->Engine().FindObject("Other"), nullptr);
}

class SpeechData : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        // The checksum's address is the archive's with .zip replaced by CRC, and the body is the
        // number as decimal text.
        device.web.Serve("https://cdn/TTSDics/x.dicLCRC", {200, "123", {}});
        device.web.Serve("https://cdn/TTSDics/y.voiceLCRC", {200, "456", {}});
    }
    // Both outcomes are counted on the fixture, so the counts run on when a test makes a second
    // downloader.
    std::shared_ptr<TTSDataDownloader> Make(const std::string& dic, const std::string& voice) {
        auto downloader = TTSDataDownloader::Create(dic, voice, "secret");
        downloader->OnDownloadFailed = [this] { ++failed; };
        downloader->OnDownloadFinished = [this] { ++finished; };
        return downloader;
    }
    int failed = 0;
    int finished = 0;
};

TEST_F(SpeechData, FetchesBothChecksumsThenHasTheEngineFetchEachArchive) {
    auto downloader = Make("https://cdn/TTSDics/x.dicL.zip", "https://cdn/TTSDics/y.voiceL.zip");
    downloader->BeginDownload();
    // Stops the test if no download was asked for, since back() on an empty list is undefined.
    ASSERT_TRUE(app->RunUntil([&] { return !engine.downloads.empty(); }));
    EXPECT_EQ(engine.downloads.back(), "https://cdn/TTSDics/x.dicL");
    EXPECT_EQ(downloader->DicCrc(), 123);
    EXPECT_EQ(downloader->VoiceCRC(), 456);
    // The voice archive is requested after the dictionary has finished, so the test has to end the
    // first download before it can see the second.
    engine.FinishDownload(true);
    ASSERT_TRUE(app->RunUntil([&] { return engine.downloads.size() == 2; }));
    EXPECT_EQ(engine.downloads.back(), "https://cdn/TTSDics/y.voiceL");
    engine.FinishDownload(true);
    ASSERT_TRUE(app->RunUntil([&] { return finished == 1; }));
    EXPECT_EQ(failed, 0);
    // The voice is known by its file name without .zip, the same form the engine was asked for.
    EXPECT_TRUE(TextToSpeech::IsTTSDataExist("y.voiceL"));
}

TEST_F(SpeechData, WithTheMarkerOnlyTheVoiceIsFetchedAndAFailedChecksumAsksNothing) {
    // The marker stands in the dictionary's place, so the first request to the engine is already
    // the voice.
    auto downloader = Make(TextToSpeech::TTS_DIC_IS_FILE_EXIST_FLAG, "https://cdn/TTSDics/y.voiceL.zip");
    downloader->BeginDownload();
    ASSERT_TRUE(app->RunUntil([&] { return !engine.downloads.empty(); }));
    EXPECT_EQ(engine.downloads, std::vector<std::string>{"https://cdn/TTSDics/y.voiceL"});
    engine.FinishDownload(false);
    ASSERT_TRUE(app->RunUntil([&] { return failed == 1; }));

    // The list still holds the first downloader's request. Clearing it lets the last check show
    // that the second one failed without asking the engine.
    engine.downloads.clear();
    auto missing = Make(TextToSpeech::TTS_DIC_IS_FILE_EXIST_FLAG, "");
    missing->BeginDownload();
    ASSERT_TRUE(app->RunUntil([&] { return failed == 2; }));
    EXPECT_TRUE(engine.downloads.empty());
}

class Dictionary : public VoiceTest {
protected:
    // The app uses lex, and members of this class are destroyed before the base destructor runs.
    // Resetting the app here ends it while lex still exists; the reset in the base then finds
    // nothing to do.
    ~Dictionary() override { app.reset(); }
    void SetUp() override {
        // Set ahead of Start, because Start builds the app from the device.
        device.userDictionary = &lex;
        Start();
    }
    lark::testing::FakeUserDictionary lex;
};

// A second write to the same word replaces the reading. A refused write returns false and leaves
// no entry behind.
TEST_F(Dictionary, OverWriteReplacesAnEntryAndRefusesAnEmptyReading) {
    EXPECT_TRUE(UserLex::OverWrite("たろう", "た＾ろう"));
    EXPECT_TRUE(UserLex::OverWrite("たろう", "たろ＾う"));
    EXPECT_EQ(lex.stored.at("たろう"), "たろ＾う");
    EXPECT_FALSE(UserLex::OverWrite("はなこ", ""));
    EXPECT_FALSE(lex.stored.contains("はなこ"));
}

TEST_F(Dictionary, AHiraganaNameIsRegisteredWithItsAccentAndHonorific) {
    // The accent index counts from zero, so 0 puts the mark after the first kana. The 2 is not
    // used here, because the index is given outright.
    ApplyAccent("たろう", "くん", 0, 2);
    EXPECT_EQ(lex.stored.at("たろうくん"), "た＾ろうくん");
    // The entry for ひのこ is written by the same call, although the caller did not name it.
    EXPECT_EQ(lex.stored.at("ひのこ"), "ひ＾のこ");
    // kSavedAccent makes the last argument count instead: 1 puts the mark after the second kana.
    // なし adds no honorific, so the key is the bare name.
    ApplyAccent("はなこ", "なし", LineFacts::kSavedAccent, 1);
    EXPECT_EQ(lex.stored.at("はなこ"), "はな＾こ");
    const int commits = lex.commits;
    ApplyAccent("Taro", "", 0, 0);  // not hiragana: nothing is written
    EXPECT_EQ(lex.commits, commits);
}

TEST_F(Dictionary, TheDeveloperScreensWriteAnEntryAndListItAgain) {
    auto& list = app->Engine().CreateObject("List").AddComponent<UserLexDebug>();
    auto& editor = app->Engine().CreateObject("Editor");
    auto& add = editor.AddComponent<UserLexAddDebug>();
    auto& title = editor.AddChild("Title").AddComponent<ui::Text>();
    auto& value = editor.AddChild("Value").AddComponent<ui::Text>();
    auto& result = editor.AddChild("Result").AddComponent<ui::Text>();
    title.text = "くろ";
    // The screen reads its input from these two texts and writes the outcome, "True", to the
    // third.
    value.text = "く＾ろ";
    add.title = &title;
    add.value = &value;
    add.result = &result;
    add.DebugAdd();
    app->Frames(2);
    EXPECT_EQ(result.text, "True");
    std::vector<std::string> rows;
    for (auto* row : list.Object().GetComponentsInChildren<UserLexContentView>()) {
        // Rows without a title are passed over, so the comparison covers the filled ones.
        if (!row->Title.empty()) {
            rows.push_back(row->Title + "=" + row->Value);
        }
    }
    EXPECT_EQ(rows, std::vector<std::string>{"くろ=く＾ろ"});
}

}  // namespace
}  // namespace lark::voice::testing
