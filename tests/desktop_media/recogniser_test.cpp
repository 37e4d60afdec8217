/*
 * Lets the speech synthesiser speak phrases and checks what DesktopRecogniser makes of them. Some
 * tests hand it a clip directly through Recognise; others go through Init and Start, where results
 * arrive later as messages in the sink and the microphone is a file read by SDL's disk driver. The
 * fixture writes the phrase lists into a scratch folder before a test builds its recogniser. The
 * last test covers the phrase lists and kana spelling alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "media_test_support.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/recogniser.h"
#include "platform/desktop/recogniser_phrases.h"
#include "platform/desktop/speech_synthesiser.h"

namespace lark::testing {
namespace {

using desktop::DesktopRecogniser;

// A line holds the phrase as reported and, after a tab, its reading in kana; a line starting with
// # is skipped.
const char* kJapanesePhrases = R"(# what the character understands
おはよう	おはよー
おやすみ	おやすみ
ありがとう	ありがとー
今何時	いまなんじ
天気を教えて	てんきをおしえて
アラームをセットして	あらーむをせっとして
タイマー	たいまー
ニュースを読んで	にゅーすをよんで
かわいいね	かわいいね
お腹すいた	おなかすいた
)";

const char* kEnglishPhrases = R"(good morning
good night
thank you
what time is it
set an alarm
start the timer
read the news
how are you
tell me a joke
see you later
)";

class RecogniserTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    SteadyClock clock;
    CollectingSink sink;
    // Declared after folder, whose path it needs; members are built in this order.
    desktop::SpeechSynthesiser voice{folder.path / "voice"};

    void SetUp() override {
        std::ofstream(folder.path / "ja.phrases") << kJapanesePhrases;
        std::ofstream(folder.path / "en-US.phrases") << kEnglishPhrases;
    }

    desktop::RecogniserSetup Phrases() {
        desktop::RecogniserSetup setup;
        setup.phraseFolder = folder.path;
        return setup;
    }

    device::AudioClip Say(const std::string& text) {
        return voice.Synthesise(text, desktop::VoicePreset{}).clip;
    }

    // Raw float 16 kHz mono, as the disk driver's microphone reads it: a little silence around.
    std::filesystem::path Microphone(const device::AudioClip& speech) {
        auto clip = desktop::ResampleMono(speech, DesktopRecogniser::kRate);
        // Half a second of silence before the speech, and two seconds after it so that the end of
        // speech can be noticed. The resize below just adds the zeros of that tail.
        std::vector<float> samples(DesktopRecogniser::kRate / 2, 0.0f);
        samples.insert(samples.end(), clip.samples.begin(), clip.samples.end());
        samples.resize(samples.size() + DesktopRecogniser::kRate * 2, 0.0f);
        auto path = folder.path / "microphone.raw";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()),
                   static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return path;
    }
};

TEST_F(RecogniserTest, SynthesisedJapanesePhrasesAreRecognisedAndOtherSpeechIsNot) {
    DesktopRecogniser recogniser(sink, clock, Phrases());
    int right = 0;
    std::string missed;
    for (const auto& phrase : desktop::ParsePhraseList(kJapanesePhrases)) {
        auto heard = recogniser.Recognise(Say(phrase.text));
        if (heard == phrase.text) {
            ++right;
        } else {
            missed += phrase.text + " as " + heard.value_or("nothing") + "; ";
        }
    }
    // Nine of the ten phrases are enough; the collected misses are shown when the test fails.
    EXPECT_GE(right, 9) << missed;
    int accepted = 0;
    std::string wrong;
    // None of these is in the list, so a text returned for one is a false match; one of five is
    // tolerated here.
    for (std::string other : {"昨日は雨が降っていました", "電車が遅れています", "この本はとても面白い",
                              "明日は会議があります", "猫が庭で寝ている"}) {
        if (auto heard = recogniser.Recognise(Say(other))) {
            ++accepted;
            wrong += other + " as " + *heard + "; ";
        }
    }
    EXPECT_LE(accepted, 1) << wrong;
}

TEST_F(RecogniserTest, SynthesisedEnglishPhrasesAreRecognisedAndOtherSpeechIsNot) {
    DesktopRecogniser recogniser(sink, clock, Phrases());
    recogniser.SetRecognizerLanguage("en_US");
    // The underscore form is taken and reported back with a hyphen, as in the name en-US.phrases.
    EXPECT_EQ(recogniser.GetRecognizerLanguage(), "en-US");
    int right = 0;
    std::string missed;
    for (const auto& phrase : desktop::ParsePhraseList(kEnglishPhrases)) {
        auto heard = recogniser.Recognise(Say(phrase.text));
        if (heard == phrase.text) {
            ++right;
        } else {
            missed += phrase.text + " as " + heard.value_or("nothing") + "; ";
        }
    }
    EXPECT_GE(right, 9) << missed;
    int accepted = 0;
    std::string wrong;
    for (std::string other :
         {"The train was late again this morning", "Please pass me the salt",
          "My brother lives in a small town", "Yesterday it rained all day", "The library closes at six"}) {
        if (auto heard = recogniser.Recognise(Say(other))) {
            ++accepted;
            wrong += other + " as " + *heard + "; ";
        }
    }
    EXPECT_EQ(accepted, 0) << wrong;
}

TEST_F(RecogniserTest, ThroughTheMicrophoneAPhraseIsHeardToTheEndOfSpeechAndOtherSpeechIsNoMatch) {
    auto input = Microphone(Say("おやすみ"));
    SdlDriver driver("disk", folder.path / "speaker.raw", input);
    DesktopRecogniser recogniser(sink, clock, Phrases());
    recogniser.Init();
    // Init answers through messages: the first state is Initializing and the second tells the
    // outcome.
    ASSERT_TRUE(WaitUntil(
        [&] { return !sink.Of("OnReceiveState").empty() && sink.Of("OnReceiveState").size() >= 2; }));
    EXPECT_EQ(sink.Of("OnReceiveState")[1].argument, "State (InitSuccess)");

    recogniser.Start();
    // Waits for either outcome, so a failure shows at once in the checks below rather than after
    // ten seconds.
    ASSERT_TRUE(
        WaitUntil([&] { return !sink.Of("OnReceiveText").empty() || !sink.Of("OnReceiveError").empty(); },
                  std::chrono::milliseconds(10000)));
    ASSERT_EQ(sink.Of("OnReceiveText").size(), 1u);
    EXPECT_EQ(sink.Of("OnReceiveText")[0].argument, "おやすみ");
    std::vector<std::string> states;
    for (const auto& m : sink.Of("OnReceiveState"))
        states.push_back(m.argument);
    // The exact list, from Init to the end of listening: a state sent twice or out of order fails
    // too.
    EXPECT_EQ(states, (std::vector<std::string>{"State (Initializing)", "State (InitSuccess)",
                                                "State (Listening)", "State (Stopped)"}));
    auto partials = sink.Of("OnReceivePartialText");
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.back().argument, "おやすみ");

    // Writes new speech to the path the driver already points at. The first listening has stopped
    // by now, so the file does not change under a running capture.
    Microphone(Say("電車が遅れています"));
    recogniser.Start();
    ASSERT_TRUE(
        WaitUntil([&] { return !sink.Of("OnReceiveError").empty(); }, std::chrono::milliseconds(10000)));
    EXPECT_EQ(sink.Of("OnReceiveError")[0].argument, "7") << "no match";
    // The sink keeps earlier messages, so one text still means that none was added.
    EXPECT_EQ(sink.Of("OnReceiveText").size(), 1u);
}

TEST_F(RecogniserTest, InitLoadsNoModelButReportsMissingFilesAsFailure) {
    struct Case {
        const char* what;
        std::function<void(desktop::RecogniserSetup&)> change;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"all there", [](desktop::RecogniserSetup&) {}, "State (InitSuccess)"},
        {"no model", [this](desktop::RecogniserSetup& s) { s.model = folder.path / "none"; },
         "State (InitFailed)"},
        {"no dictionary", [this](desktop::RecogniserSetup& s) { s.dictionary = folder.path / "none.dict"; },
         "State (InitFailed)"},
        {"no phrases", [this](desktop::RecogniserSetup& s) { s.phraseFolder = folder.path / "none"; },
         "State (InitFailed)"},
    };
    for (const auto& c : cases) {
        // A sink for each case, so the count of states starts at zero; it is declared before the
        // recogniser and so outlives it.
        CollectingSink states;
        auto setup = Phrases();
        c.change(setup);
        DesktopRecogniser recogniser(states, clock, setup);
        ::testing::internal::CaptureStderr();
        recogniser.Init();
        ASSERT_TRUE(WaitUntil([&] { return states.Of("OnReceiveState").size() >= 2; })) << c.what;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(states.Of("OnReceiveState")[1].argument, c.state) << c.what;
        EXPECT_FALSE(recogniser.HoldsModel()) << c.what;
    }
}

TEST_F(RecogniserTest, TheModelIsLetGoWhenUnusedAndLoadedAgainForTheNextPhrase) {
    auto setup = Phrases();
    // No keeping time at all: the model goes once it is idle, but not necessarily before Recognise
    // returns, hence the wait.
    setup.keepModelFor = std::chrono::milliseconds(0);
    DesktopRecogniser recogniser(sink, clock, setup);
    EXPECT_EQ(recogniser.Recognise(Say("おやすみ")), "おやすみ");
    ASSERT_TRUE(WaitUntil([&] { return !recogniser.HoldsModel(); }));
    EXPECT_EQ(recogniser.Recognise(Say("ありがとう")), "ありがとう");
}

TEST_F(RecogniserTest, WithoutAMicrophoneListeningFailsWithAnAudioErrorAndSaysWhy) {
    SdlDriver driver("no-such-driver");
    DesktopRecogniser recogniser(sink, clock, Phrases());
    ::testing::internal::CaptureStderr();
    recogniser.Start();
    ASSERT_TRUE(WaitUntil([&] { return !sink.Of("OnReceiveError").empty(); }));
    auto said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sink.Of("OnReceiveError")[0].argument, "3");
    EXPECT_NE(said.find("cannot listen"), std::string::npos) << said;
    EXPECT_EQ(sink.Of("OnReceiveState").back().argument, "State (Error)");
}

TEST(RecogniserPhrases, KanaAreSpelledInTheModelPhonesAndLocalesFindTheirList) {
    struct Case {
        std::string kana, phones;
    };
    // The long mark in オハヨー adds no phone, while the written う in きょう does. Small っ is dropped, as
    // in ちょっと, and small ィ and ゃ join the kana before them: フィ is F IY, しゃ is SH AA.
    for (const auto& c : {Case{"オハヨー", "OW HH AA Y OW"}, Case{"きょう", "K Y OW UW"},
                          Case{"しゃしん", "SH AA SH IY N"}, Case{"つくえ", "T S UW K UW EH"},
                          Case{"ちょっと", "CH OW T OW"}, Case{"フィルム", "F IY R UW M UW"}}) {
        EXPECT_EQ(desktop::KanaToPhones(c.kana).value_or("none"), c.phones) << c.kana;
    }
    // Kanji have no spelling here, which is why a phrase with kanji carries a reading.
    EXPECT_FALSE(desktop::KanaToPhones("漢字"));
    ScratchFolder folder;
    std::ofstream(folder.path / "en.phrases") << "hello\n";
    std::ofstream(folder.path / "ja-JP.phrases") << "おはよう\n";
    // Underscore and hyphen are the same for the lookup, and a country without a list falls back
    // to the bare language.
    EXPECT_EQ(desktop::FindPhraseList(folder.path, "ja_JP"), folder.path / "ja-JP.phrases");
    EXPECT_EQ(desktop::FindPhraseList(folder.path, "en-GB"), folder.path / "en.phrases");
    EXPECT_FALSE(desktop::FindPhraseList(folder.path, "fr-FR"));
    // en.phrases exists at this moment, so a lookup that merely dropped the path would find it;
    // the result has to be none.
    EXPECT_FALSE(desktop::FindPhraseList(folder.path, "../en"));
    // The shipped lists carry a country; every other country of that language finds one of them.
    std::filesystem::remove(folder.path / "en.phrases");
    std::ofstream(folder.path / "en-US.phrases") << "hello\n";
    std::ofstream(folder.path / "en-ZA.phrases") << "hello\n";
    // With no plain en list and two countries present, en-US is the answer in each case, not
    // en-ZA.
    for (const char* locale : {"en-GB", "en_IE", "en"})
        EXPECT_EQ(desktop::FindPhraseList(folder.path, locale), folder.path / "en-US.phrases") << locale;
    EXPECT_EQ(desktop::FindPhraseList(folder.path, "en-ZA"), folder.path / "en-ZA.phrases");
    EXPECT_FALSE(desktop::FindPhraseList(folder.path, "fr-FR"));
    // A comment, a blank line, a Windows line end and a phrase without a reading. The carriage
    // return must not stay in the reading, and the missing reading is filled with the phrase.
    auto phrases = desktop::ParsePhraseList("# comment\n\n今何時\tいまなんじ\r\nおはよう\n");
    ASSERT_EQ(phrases.size(), 2u);
    EXPECT_EQ(phrases[0].reading, "いまなんじ");
    EXPECT_EQ(phrases[1].reading, "おはよう");
}

}  // namespace
}  // namespace lark::testing
