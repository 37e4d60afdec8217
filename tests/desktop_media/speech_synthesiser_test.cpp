/*
 * These tests run the synthesiser directly and judge its speech by two things it returns: the
 * trace, which shows the accent chosen for each word, and the clip, which is measured for length,
 * peak and leading silence. Exact samples are not compared, so limits are ratios or tolerances.
 * The last tests cover the pure text and preset parsing that comes before synthesis.
 */
#include <gtest/gtest.h>

#include "media_test_support.h"
#include "platform/desktop/speech_reading.h"
#include "platform/desktop/speech_synthesiser.h"

namespace lark::testing {
namespace {

using desktop::ReadingEntry;
using desktop::SpeechSynthesiser;
using desktop::VoicePreset;

// The tool's analysis line of a word: "ひのこ,名詞,...,1/3,C1,-1".
std::string AnalysisOf(const std::string& trace, const std::string& word) {
    // The leading line break ties the match to the start of a line, so a longer word that ends in
    // this one is not taken. The + 1 then skips that break and the - 1 leaves out the closing one.
    auto at = trace.find("\n" + word + ",");
    if (at == std::string::npos)
        return {};
    return trace.substr(at + 1, trace.find('\n', at + 1) - at - 1);
}

// Returns the seconds before the first sample louder than 0.01, or the whole length if there is
// none. Samples are interleaved, so the index is divided by channels and then by rate: index 4800
// in a mono clip at 48000 is 0.1 s.
double LeadingSilence(const device::AudioClip& clip) {
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        if (std::abs(clip.samples[i]) > 0.01f)
            return static_cast<double>(i) / clip.channels / clip.rate;
    }
    return clip.Seconds();
}

TEST(SpeechSynthesiser, TheAccentMarkMovesTheAccentOfAReading) {
    ScratchFolder folder;
    SpeechSynthesiser synthesiser(folder.path);
    struct Case {
        std::string reading, word, accent;
    };
    // The accent is the mora before the mark over the number of morae: ひの＾こ has it after the
    // second of three, so 2/3. In the last row the mark belongs to the second phrase only.
    for (const auto& c :
         {Case{"ひ＾のこ", "ひのこ", "1/3"}, Case{"ひの＾こ", "ひのこ", "2/3"},
          Case{"く＾ろがね", "くろがね", "1/4"}, Case{"たろうさん、おはよ＾う", "おはよう", "3/4"}}) {
        auto speech = synthesiser.Synthesise(c.reading, VoicePreset{}, false);
        // The commas on both sides make the whole field match, so 1/3 is not found inside 11/3.
        EXPECT_NE(AnalysisOf(speech.trace, c.word).find("," + c.accent + ","), std::string::npos)
            << c.reading << "\n"
            << speech.trace.substr(0, 400);
        EXPECT_GT(speech.clip.Seconds(), 0.3) << c.reading;
    }
}

TEST(SpeechSynthesiser, AHeadwordInPlainTextIsReadByItsEntryAndTheSilenceIsTrimmed) {
    ScratchFolder folder;
    SpeechSynthesiser synthesiser(folder.path);
    std::vector<ReadingEntry> entries{{"たろうさん", "た＾ろうさん"}, {"はなこ", "は＾なこ"}};
    auto speech = synthesiser.Synthesise("たろうさん、7時ですよ。", VoicePreset{}, true, entries);
    // The entry puts the mark after the first of five morae, which gives 1/5. The second entry
    // does not occur in the text.
    EXPECT_NE(AnalysisOf(speech.trace, "たろうさん").find(",1/5,"), std::string::npos)
        << speech.trace.substr(0, 400);
    EXPECT_LT(LeadingSilence(speech.clip), 0.05) << "the tool's 0.4 s lead-in is trimmed";
    EXPECT_EQ(speech.clip.rate, 48000);
}

TEST(SpeechSynthesiser, LongAndMultiLineTextIsSpokenWhole) {
    ScratchFolder folder;
    SpeechSynthesiser synthesiser(folder.path);
    std::string sentence = "今日はとても良い天気なので、公園まで散歩に行きましょう。";
    std::string many;
    for (int i = 0; i < 14; ++i)
        many += sentence;  // about 390 characters in one line
    auto one = synthesiser.Synthesise(sentence, VoicePreset{}).clip.Seconds();
    auto whole = synthesiser.Synthesise(many, VoicePreset{}).clip.Seconds();
    // Fourteen sentences must last longer than thirteen, which leaves room for slightly shorter
    // pauses but not for a dropped stretch of text.
    EXPECT_GT(whole, 13 * one) << "nothing is cut";
    auto lines = synthesiser.Synthesise(sentence + "\n" + sentence, VoicePreset{}).clip.Seconds();
    EXPECT_GT(lines, 1.9 * one);
}

TEST(SpeechSynthesiser, EnglishTextGoesToTheEnglishVoiceAndPresetsChangeTheVoice) {
    ScratchFolder folder;
    SpeechSynthesiser synthesiser(folder.path);
    auto english = synthesiser.Synthesise("Good morning! It is seven o'clock.", VoicePreset{});
    EXPECT_TRUE(english.trace.empty()) << "flite, not the Japanese voice";
    EXPECT_GT(english.clip.Seconds(), 1.0);
    EXPECT_LT(LeadingSilence(english.clip), 0.05);

    auto peak = [](const device::AudioClip& clip) {
        float p = 0;
        for (float s : clip.samples)
            p = std::max(p, std::abs(s));
        return p;
    };
    // One preset carries settings for both voices, and each voice is checked against its own
    // default below.
    auto preset = desktop::ParseVoicePreset(R"({"japanese": {"volume": 0}, "english": {"stretch": 1.5}})");
    auto loud = peak(synthesiser.Synthesise("おはようございます", preset).clip);
    auto normal = peak(synthesiser.Synthesise("おはようございます", VoicePreset{}).clip);
    EXPECT_NEAR(loud / normal, 2.0, 0.1) << "6 dB more";
    auto slowEnglish = synthesiser.Synthesise("Good morning! It is seven o'clock.", preset).clip.Seconds();
    // The stretch is 1.5, but the bound is 1.3 because the length need not grow in exact
    // proportion.
    EXPECT_GT(slowEnglish, 1.3 * english.clip.Seconds());
}

TEST(VoicePreset, ValuesAreKeptInsideWhatTheToolsAcceptAndVoicesAreFliteOwn) {
    auto preset = desktop::ParseVoicePreset(
        R"({"japanese": {"halfTone": 99, "allPass": 0.46, "speed": 0}, "english": {"voice": "http://example.invalid/v.flitevox"}})");
    // Out-of-range numbers move to the nearest limit, 99 to 24 and speed 0 to 0.5, while 0.46
    // passes unchanged. A voice given as an address falls back to slt.
    EXPECT_EQ(preset.japanese.halfTone, 24);
    EXPECT_EQ(preset.japanese.allPass, 0.46);
    EXPECT_EQ(preset.japanese.speed, 0.5);
    EXPECT_EQ(preset.english.voice, "slt");
    EXPECT_EQ(desktop::ParseVoicePreset(R"({"english": {"voice": "rms"}})").english.voice, "rms");
    EXPECT_ANY_THROW(desktop::ParseVoicePreset("not json"));
    // The flat form has no inner objects and uses other keys: halfTones fills halfTone and gainDb
    // fills volume.
    auto flat =
        desktop::ParseVoicePreset(R"({"language": "ja", "halfTones": 6, "allPass": 0.5, "gainDb": -3})");
    EXPECT_EQ(flat.japanese.halfTone, 6);
    EXPECT_EQ(flat.japanese.volume, -3);
}

TEST(SpeechText, ReadingsLanguagesAndLineSplitting) {
    auto reading = desktop::ParseReading("きょ＾うは");
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->katakana, "キョウハ");
    // きょ counts as one mora, so the mark after it gives accent 1, and きょ, う and は make three.
    EXPECT_EQ(reading->accent, 1) << "a small kana joins the mora before it";
    EXPECT_EQ(reading->morae, 3);
    EXPECT_FALSE(desktop::ParseReading("ひ＾の＾こ"));
    EXPECT_FALSE(desktop::ParseReading("taro"));

    EXPECT_TRUE(desktop::IsEnglishText("Good morning"));
    EXPECT_FALSE(desktop::IsEnglishText("おはようJohn"));
    // Digits and punctuation alone do not make a text English; it needs letters, and a single run
    // of kana rules it out.
    EXPECT_FALSE(desktop::IsEnglishText("7:30"));

    // The empty line disappears. The second line is over five characters, so it is cut after each
    // 。 and 、, and the pieces are not joined again even where two would fit.
    auto lines = desktop::SplitForSpeech("一行目\n\n二行目。三行目、四", 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"一行目", "二行目。", "三行目、", "四"}));
    EXPECT_EQ(desktop::ToFullWidth("7:30 ok"), "７：３０　ｏｋ");
}

}  // namespace
}  // namespace lark::testing
