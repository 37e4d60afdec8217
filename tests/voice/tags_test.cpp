/*
 * Checks how tags turn into speech pieces and English text, how a line becomes plain text and how
 * recorded words are looked up. The clock is fixed and the facts belong to the fixture, so
 * expected values can be worked out by hand and changed between two calls. Speech and English wrap
 * the processor's two conversions, which treat the same value differently. One test removes the
 * fixture's facts so that the name comes from the stored settings.
 */
#include <gtest/gtest.h>

#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/text.h"
#include "support/fake_clock.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/play_speak_part.h"
#include "voice/tags/replace_voice.h"
#include "voice/tags/tag_replace.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

class Tags : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        // Wednesday 2026-06-03 07:05:09 in Tokyo.
        device.clock.SetUtc(DateTime{2026, 6, 2, 22, 5, 9});
    }
    std::string Speech(const std::string& tag, const std::string& own = "") {
        // The bar makes the borders between pieces visible: {month_day} gives "{month}|{day}", two
        // pieces that are still tags.
        return text::Join(processor.ReplaceToVoiceText(tag, own), "|");
    }
    std::string English(const std::string& tag, const std::vector<std::string>& params = {}) {
        // The text is the tag between angle brackets. A tag with no English value therefore comes
        // back whole, as in <{year}>, and a replaced one leaves just its value inside.
        return LarkTagReplace::ReplaceTag("<" + tag + ">", tag, params);
    }
    LarkTagReplace processor;
};

TEST_F(Tags, SpeechPiecesAndEnglishValues) {
    // 90 seconds is 1.5 minutes, so {Remain_min} gives 2 while {Remain_sec} gives 90.
    facts.remaining = 90;
    facts.stopwatch = std::array<int, 3>{0, 0, 0};
    // The three unit names, then the separator, then the word before the last part.
    const std::vector<std::string> units = {"h", "m", "s", ", ", " and "};
    struct Case {
        std::string tag;
        std::string speech;
        std::string english;
    };
    // The other values follow from TestFacts: age 20 makes the next age 21, and a timer of 0, 5, 0
    // has no hours. An hour of zero is silent in speech but becomes ZERO in English.
    const std::vector<Case> cases = {
        {"{name}", "たろうくん", "<たろう-kun>"},
        {"{age}", "20歳", "<20>"},
        {"{next_age}", "21歳", "<21>"},
        {"{B_year}", "2006年", "<{B_year}>"},
        {"{B_month}", "6月", "<{B_month}>"},
        {"{Elapsed_day}", "3日目", "<3>"},
        {"{Confi_hour}", "", "<ZERO>"},
        {"{Confi_min}", "5分", "<5>"},
        {"{Remain_min}", "2分", "<2>"},
        {"{Remain_sec}", "90秒", "<90>"},
        {"{Elapsed_sec}", "0秒", "<ZERO>"},
        {"{Elapsed_min}", "", "<ZERO>"},
        {"{hour}", "7時", "<07>"},
        {"{min}", "5分", "<05>"},
        {"{sec}", "9秒", "<09>"},
        {"{year}", "2026年", "<{year}>"},
        {"{week}", "水曜日", "<{week}>"},
        {"{month_day}", "{month}|{day}", "<{month_day}>"},
        {"{month}", "6月", "<{month}>"},
        {"{dayofweek}", "水曜日", "<{dayofweek}>"},
        {"{ampm}", "午前", "<{ampm}>"},
        {"{hour_12h}", "7時", "<{hour_12h}>"},
        {"{unknown}", "{unknown}", "<{unknown}>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Speech(c.tag), c.speech) << c.tag;
        EXPECT_EQ(English(c.tag), c.english) << c.tag;
    }
    // With {ttsscript} or no tag, the phrase's own text is spoken unchanged.
    EXPECT_EQ(Speech("{ttsscript}", "そのまま"), "そのまま");
    EXPECT_EQ(Speech("", "タグなし"), "タグなし");
    // Parts that are zero are left out, so 0, 5, 0 gives just "5m". With three parts the separator
    // joins the first two and the last word comes before the third.
    EXPECT_EQ(English("{Timer_Config}", units), "<5m>");
    facts.timer = {1, 30, 0};
    EXPECT_EQ(English("{Timer_Config}", units), "<1h and 30m>");
    facts.timer = {1, 2, 3};
    EXPECT_EQ(English("{Timer_Config}", units), "<1h, 2m and 3s>");
    // These tags take a date pattern and a culture, and the culture decides the language of month
    // and weekday names.
    EXPECT_EQ(English("{Birthday}", {"MMMM d, yyyy", "en-US"}), "<June 1, 2006>");
    EXPECT_EQ(English("{Today}", {"yyyy年M月d日(ddd)", "ja-JP"}), "<2026年6月3日(水)>");
    EXPECT_EQ(English("{Today}", {"dddd, MMM dd", "en-US"}), "<Wednesday, Jun 03>");
    EXPECT_EQ(facts.accents.size(), 2u);  // the name was registered each time it was made
}

// The stored profile as the application reads it: "Nashi" is no honorific at all.
TEST_F(Tags, TheNameTagTakesTheStoredHonorificInBothLanguages) {
    // Without facts set by the test, the processor reads the saved name, honorific and subtitle
    // language.
    SetFacts(nullptr);
    namespace user = foundation::SaveData::UserSettings;
    user::SetUserName("ひなた");
    struct Case {
        std::string key;
        int subtitles;
        std::string speech;
        std::string english;
    };
    const Case cases[] = {
        {"Nashi", 0, "ひなた", ""},
        {"Nashi", 1, "ひなた", "<ひなた>"},
        {"Kun", 0, "ひなたくん", ""},
        {"Kun", 1, "ひなたくん", "<ひなた-kun>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.subtitles));
        user::SetSuffixKey(c.key);
        user::LanguageSetting::SetJimakuHyouji(c.subtitles);
        EXPECT_EQ(Speech("{name}"), c.speech);
        if (!c.english.empty()) {  // English values are made only for English subtitles
            EXPECT_EQ(English("{name}"), c.english);
        }
    }
}

TEST_F(Tags, RemainingTimeRoundsHalvesToEvenAndToleratesNoTimerInSpeech) {
    // 150 seconds is 2.5 minutes and goes down to 2, while 1.5 hours goes up to 2. Rounding halves
    // upward would give 3 for the first.
    facts.remaining = 150;
    EXPECT_EQ(Speech("{Remain_min}"), "2分");
    facts.remaining = 3600 * 1.5;
    EXPECT_EQ(Speech("{Remain_hour}"), "2時間");
    facts.remaining.reset();
    EXPECT_EQ(Speech("{Remain_sec}"), "0秒");
    // Zero seconds are silent here because the hour is not zero. In the table above, a stopwatch
    // of all zeros is spoken as 0秒.
    facts.stopwatch = std::array<int, 3>{1, 0, 0};
    EXPECT_EQ(Speech("{Elapsed_sec}"), "");
    EXPECT_EQ(Speech("{Elapsed_hour}"), "1時間");
}

TEST_F(Tags, PlainTextOfALineRemovesBracesOfRecordedPhrasesInLongerLines) {
    // A line of one phrase keeps its text as written, braces included.
    auto single = Line("s", {Tts("そのまま{name}です", "")});
    EXPECT_EQ(LarkTagReplace::ConvertToPlainText(*single), "そのまま{name}です");
    // The recorded phrases lose {name} and everything from the unclosed brace on, the tagged
    // phrase gives たろうくん, and the following line adds 20歳.
    auto longer = Line("l", {Recorded("a", "おはよう{name}"), Tts("", "{name}"), Recorded("b", "ね{迷子")});
    longer->continueSpeakPart = Line("n", {Tts("{age}", "{age}")});
    EXPECT_EQ(LarkTagReplace::ConvertToPlainText(*longer), "おはようたろうくんね20歳");
}

TEST_F(Tags, BracketedPartsAreTheOutermostPairs) {
    // The inner pair stays inside its outer one instead of being listed by itself. A closing brace
    // before the first opening one, or an opening one left open, gives no parts.
    EXPECT_EQ(LarkTagReplace::GetTag("a{b{c}d}e{f}", '{', '}', true),
              (std::vector<std::string>{"{b{c}d}", "{f}"}));
    EXPECT_TRUE(LarkTagReplace::GetTag("a}b{c}", '{', '}', false).empty());
    EXPECT_EQ(LarkTagReplace::GetTag("{never", '{', '}', false), std::vector<std::string>{});
}

TEST_F(Tags, TheApplicationProcessorIsInstalledOnce) {
    LarkTagReplace::InitializeMe();
    auto installed = PlaySpeakPart::TagReplace();
    LarkTagReplace::InitializeMe();
    // Comparing the pointers shows that the second call kept the first processor instead of
    // replacing it.
    EXPECT_EQ(PlaySpeakPart::TagReplace(), installed);
    EXPECT_NE(dynamic_cast<LarkTagReplace*>(installed.get()), nullptr);
}

TEST_F(Tags, RecordedWordsAreFoundByTheWholeTextOnly) {
    auto hello = std::make_shared<ReplaceToVoice>();
    hello->text = "おはよう";
    hello->english = "Good morning";
    hello->clip = Silence(0.3, "ohayo");
    auto name = std::make_shared<ReplaceToVoiceForName>();
    name->text = "おはよう";
    name->clip = Silence(0.3, "second");
    // Capturing by value copies the shared pointers, so the loader owns its entries. It is set
    // before the list is asked for.
    ReplaceVoice::loader = [=](const std::string&) { return ReplaceEntries{hello, name}; };
    auto& words = ReplaceVoice::Instance();
    EXPECT_EQ(words.Maches("おはよう", LanguageType::Japanese).size(), 2u);
    // Both entries match the text, and Find returns the one loaded first.
    EXPECT_EQ(words.Find("おはよう", LanguageType::Japanese), hello);
    EXPECT_EQ(words.Find("おはようございます", LanguageType::Japanese), nullptr);
    EXPECT_EQ(words.Translator("おはよう", LanguageType::Japanese, LanguageType::English), "Good morning");
    EXPECT_TRUE(app->Logged("おはようございます is not found."));
}

}  // namespace
}  // namespace lark::voice::testing
