/*
 * Checks how DFC picks an intent for a spoken text and what it reports about the choice. Tests
 * describe intents as IntentSpec rows, Make turns them into a matcher, and Look gathers the output
 * parameters of LookUp into one Outcome. The large table fixes the scoring and the text rules; the
 * tests after it cover masked words, the candidate limit, entity words, table updates and the
 * stored JSON form. The last two check the candidate filter and the lower-casing on their own.
 */
#include "stage/talk/dfc.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/desktop/regex_engine.h"

namespace lark::stage::talk {
namespace {

// Intents written as {key, priority, {patterns}}; entities and their references added per test.
struct IntentSpec {
    std::string key;
    // Weighs a thousand points per unit in the score, on top of one point per matched character.
    double priority = 0;
    std::vector<std::string> patterns;
    // Given to each phrase of the intent, not to one of them.
    std::vector<std::string> entityIds = {};
};

// Everything one lookup reports. The defaults differ from what a miss must give (score 0 against
// -1), so a miss that leaves the score unwritten shows up.
struct Outcome {
    bool matched = false;
    bool bestAnswer = false;
    std::string intentID;
    std::int32_t score = 0;
    DFC::LookUpResult result;
};

class MatcherTest : public ::testing::Test {
protected:
    // Held by the fixture, so the engine outlives the matchers that the tests build from it as
    // locals.
    std::unique_ptr<device::Regex> regex = desktop::NewRegexEngine();

    // Turns the rows into intents in the given order, which matters because the search and its
    // ties depend on it. Repeated keywords make the DFC constructor throw TalkDataError, and that
    // passes through to the test.
    DFC Make(const std::vector<IntentSpec>& specs, const std::vector<Entity>& entities = {}) {
        std::vector<Intent> intents;
        for (const auto& spec : specs) {
            std::vector<Phrase> phrases;
            for (const auto& pattern : spec.patterns) {
                phrases.push_back({pattern, spec.entityIds, {}});
            }
            Intent intent(spec.key, phrases);
            intent.yuusenJuni = spec.priority;
            intents.push_back(intent);
        }
        return DFC(*regex, entities, intents);
    }

    static Outcome Look(const DFC& dfc, std::string_view text) {
        Outcome out;
        out.matched = dfc.LookUp(text, out.result, out.bestAnswer, out.intentID, out.score);
        return out;
    }
};

TEST_F(MatcherTest, ScoresTiesAndLimits) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // One lookup against its own small set of intents. On a miss the expected intent is "" and the
    // score -1.
    struct Case {
        const char* name;
        std::vector<IntentSpec> intents;
        const char* text;
        bool matched;
        const char* intent;
        // The priority times 1000, truncated, plus the match length. Priority 1 with two
        // characters gives 1002; priority 0.0015 gives 1.5, cut to 1, and with two characters 3.
        std::int32_t score;
        // Set when the score is so high that the search stops there. 999999.999 * 1000 + 1 =
        // 1000000000 is such a score, so the second intent, which would get one point more, is not
        // chosen.
        bool best;
    };
    // Lengths count UTF-16 units, so 𠮷 counts 2 and 𠮷野 gives 3. Sums beyond int32 stay at the
    // maximum: 2147483.647 * 1000 is already 2147483647, and the three matched characters must not
    // wrap it. In the runaway case each pattern of the priority 9 intent has to count as no match;
    // if the third one got as far as matching b, it would score 9001 and beat the expected 1.
    const std::vector<Case> cases = {
        {"the match length in characters",
         {{"greet", 0, {"おはよう"}}},
         "ねえおはようさん",
         true,
         "greet",
         4,
         false},
        {"a priority outweighs length",
         {{"a", 0, {"おはようさ"}}, {"b", 1, {"おは"}}},
         "おはようさん",
         true,
         "b",
         1002,
         false},
        {"fractional priority truncates", {{"a", 0.0015, {"ab"}}}, "abc", true, "a", 3, false},
        {"equal scores go to the first recorded",
         {{"first", 0, {"朝"}}, {"second", 0, {"ご飯"}}},
         "朝ご",
         true,
         "first",
         1,
         false},
        {"negative and NaN priorities weigh nothing",
         {{"a", -5, {"abc"}}, {"b", std::numeric_limits<double>::quiet_NaN(), {"ab"}}},
         "abc",
         true,
         "a",
         3,
         false},
        {"a best answer ends the search",
         {{"a", 999999.999, {"x"}}, {"b", 999999.999, {"xy"}}},
         "xy",
         true,
         "a",
         1000000000,
         true},
        {"a huge priority saturates instead of wrapping",
         {{"a", 1e300, {"x"}}},
         "x y",
         true,
         "a",
         kMax,
         true},
        {"a priority just under the range saturates with the length",
         {{"a", 2147483.647, {"xyz"}}},
         "xyz",
         true,
         "a",
         kMax,
         true},
        {"an exception word never matches", {{"no", 0, {"いや"}}}, "いや", false, "", -1, false},
        {"a text that contains an exception word is looked up",
         {{"no", 0, {"いや"}}},
         "いやだ",
         true,
         "no",
         2,
         false},
        {"a single kana is too short", {{"a", 0, {"あ"}}}, "あ", false, "", -1, false},
        {"a single kanji is enough", {{"rain", 0, {"雨"}}}, "雨", true, "rain", 1, false},
        {"the filtered-word intent is never matched by patterns",
         {{DFC::NGUseDesc, 5, {"ばか"}}, {"other", 0, {"か"}}},
         "ばか",
         true,
         "other",
         1,
         false},
        {"the text is lower-cased", {{"gm", 0, {"good morning"}}}, "Good MORNING", true, "gm", 12, false},
        {"a pattern with capitals never matches", {{"gm", 0, {"Good"}}}, "Good", false, "", -1, false},
        {"? and ! are dropped and - is a space",
         {{"gm", 0, {"good-morning!?"}}},
         "good morning",
         true,
         "gm",
         12,
         false},
        {"patterns see characters, not bytes", {{"gm", 0, {"^お.よ\\w$"}}}, "おはよう", true, "gm", 4, false},
        {"a character outside the basic plane counts as two",
         {{"y", 0, {"𠮷野"}}},
         "𠮷野家",
         true,
         "y",
         3,
         false},
        {"a malformed pattern is no match and the search goes on",
         {{"bad", 9, {"(["}}, {"good", 0, {"ok"}}},
         "ok",
         true,
         "good",
         2,
         false},
        {"a runaway pattern gives up and the search goes on",
         {{"bad", 9, {"(a+)+$", "(a?){30}a{30}", "(*LIMIT_MATCH=100000000)(a+)+$|b"}}, {"good", 0, {"b"}}},
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab!",
         true,
         "good",
         1,
         false},
        {"no intent matches", {{"a", 0, {"xyz"}}}, "abc", false, "", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new matcher for each row, so no row sees another's intents.
        const auto dfc = Make(c.intents);
        const auto out = Look(dfc, c.text);
        EXPECT_EQ(out.matched, c.matched);
        EXPECT_EQ(out.intentID, c.intent);
        EXPECT_EQ(out.score, c.score);
        EXPECT_EQ(out.bestAnswer, c.best);
        // A miss must hand back the fixed Unmatch() value, not a half-filled result.
        if (!c.matched) {
            EXPECT_EQ(out.result, DFC::LookUpResult::Unmatch());
        } else {
            EXPECT_EQ(out.result.responseID, c.intent);
            EXPECT_EQ(out.result.matchFlag, "true");
        }
    }
}

TEST_F(MatcherTest, MaskedTextGivesTheFilteredWordResultThatNeverWins) {
    const auto dfc = Make({{"a", 0, {"ば"}}});
    // The text contains ば, which the intent would match for one point, yet the mask takes
    // precedence. The result is filled in although LookUp returns false, so callers must look at
    // the intent id as well as the return value.
    const auto out = Look(dfc, "ば**だ");
    EXPECT_FALSE(out.matched);
    EXPECT_EQ(out.intentID, DFC::NGUseDesc);
    EXPECT_EQ(out.score, -1);
    EXPECT_EQ(out.result, (DFC::LookUpResult{DFC::NGUseDesc, "NGワード", "true"}));
}

TEST_F(MatcherTest, TheEleventhMatchEndsTheSearchWithTheBestOfTen) {
    std::vector<IntentSpec> intents;
    // Fills the candidate list exactly. i3 scores 2 * 1000 + 1 = 2001, the others 1001.
    for (int k = 0; k < DFC::kMaxCandidates; ++k) {
        intents.push_back({"i" + std::to_string(k), k == 3 ? 2.0 : 1.0, {"a"}});
    }
    // Would score 50001 if it took part; it ends the search instead, and the winner comes from
    // those already recorded.
    intents.push_back({"eleventh", 50, {"a"}});
    const auto out = Look(Make(intents), "ab");
    EXPECT_EQ(out.intentID, "i3");
    EXPECT_EQ(out.score, 2001);
}

TEST_F(MatcherTest, EntityWordsScoreForTheFirstPhraseThatNamesThem) {
    Entity place;
    place.keyword = "place";
    // Entity words are patterns too: 大阪府? matches both 大阪府 and 大阪. It stands before the plain 大阪,
    // so it is the word that gets recorded.
    place.words = {"東京", "大阪府?", "大阪"};
    // Both weather and travel name the entity, and the first phrase to do so owns its score: 大阪府
    // gives 1 * 1000 + 3 = 1003, where travel would have given 5003. For 大阪旅行 the entity gives
    // weather 1002, while travel's own pattern gives 5 * 1000 + 2 = 5002 and wins.
    const auto dfc = Make({{"weather", 1, {"天気"}, {"place", "nowhere"}},
                           {"travel", 5, {"旅行"}, {"place"}},
                           {"plain", 0, {"ぷれーん"}, {"nowhere"}}},
                          {place});
    // Only the first word of an entity that matches is recorded: "大阪府" (pattern "大阪府").
    auto out = Look(dfc, "大阪府は");
    EXPECT_EQ(out.intentID, "weather");
    EXPECT_EQ(out.score, 1003);
    // The phrase reported is the one that names the entity, even though its own keyword does not
    // occur in the text.
    EXPECT_EQ(out.result.phrase, "天気");
    // A phrase match of a later, weightier intent outranks the entity.
    EXPECT_EQ(Look(dfc, "大阪旅行").intentID, "travel");
    // An id that names no entity leaves the phrase's own pattern working.
    EXPECT_EQ(Look(dfc, "ぷれーんな").intentID, "plain");
}

TEST_F(MatcherTest, RepeatedKeywordsFailTheBuildAndAnUpdateKeepsTheOldTables) {
    EXPECT_THROW(Make({{"a", 0, {"x"}}, {"a", 0, {"y"}}}), TalkDataError);
    EXPECT_THROW(Make({}, {Entity("e"), Entity("e")}), TalkDataError);

    auto dfc = Make({{"old", 0, {"x"}}});
    ASSERT_EQ(Look(dfc, "xx").intentID, "old");
    IntentsEntitiesJsonContainer repeated;
    // The second intent has no phrases at all; the repeated keyword is enough to refuse the data.
    repeated.intents = {Intent("n", {{"y", {}, {}}}), Intent("n", {})};
    EXPECT_THROW(dfc.UpdateContent(repeated), TalkDataError);
    // A refused update must leave the working tables untouched, so a bad download cannot silence
    // the talk.
    EXPECT_EQ(Look(dfc, "xx").intentID, "old");

    IntentsEntitiesJsonContainer fresh;
    fresh.intents = {Intent("new", {{"y", {}, {}}})};
    dfc.UpdateContent(fresh);
    // A successful update replaces the tables and does not merge them: the old pattern is gone.
    EXPECT_EQ(Look(dfc, "xx").intentID, "");
    EXPECT_EQ(Look(dfc, "yy").intentID, "new");
}

TEST_F(MatcherTest, TalkDataParseFromTheStoredForm) {
    // The unknown key "extra" must be tolerated. 夜 is reached through the entity, and priority 0.5
    // makes its score 500 + 1 = 501.
    const auto container = FromJsonText<IntentsEntitiesJsonContainer>(R"({
        "entities": [{"keyword": "time", "words": ["朝", "夜"]}],
        "intents": [{"keyword": "挨拶", "response": [], "yuusenJuni": 0.5, "extra": 1,
                     "phrases": [{"keyword": "こんにちは", "EntitiesID": ["time"], "phraseKeys": []}]}]})");
    const DFC dfc(*regex, container.entities, container.intents);
    EXPECT_EQ(Look(dfc, "夜だよ").score, 501);
    EXPECT_EQ(dfc.FindEntity("time")->words.size(), 2u);
    EXPECT_EQ(dfc.FindIntent("挨拶")->yuusenJuni, 0.5);
    EXPECT_THROW(FromJsonText<IntentsEntitiesJsonContainer>(R"({"intents": 3})"), JsonError);
}

TEST(CandidateCleaning, DropsEmptySingleKanaAndExceptionKanji) {
    // A single character survives only as a kanji outside the exception list, so 雨 stays while 女
    // and 目 go. いや stays here, although LookUp refuses a text that consists of it alone.
    EXPECT_EQ(DFC::EvaluateResult({"", "あ", "女", "雨", "目", "a", "いや", "おはよう"}),
              (std::vector<std::string>{"雨", "いや", "おはよう"}));
    EXPECT_TRUE(DFC::IsKanji(U'漢'));
    EXPECT_TRUE(DFC::IsKanji(0x3400));
    EXPECT_FALSE(DFC::IsKanji(U'か'));
    // Inside the CJK Unified Ideographs block but above the range IsKanji accepts, so this pins
    // the upper bound as 0x3400 pins a lower one.
    EXPECT_FALSE(DFC::IsKanji(0x9FD0));
}

TEST(LowerCasing, FollowsTheLetterCasesAndLeavesTheRest) {
    // The traps are the irregular spots. × sits among the capitals, and adding 0x20 as for À would
    // turn it into ÷. Ĺ and Ž are capitals at odd code points, unlike Ā. Ÿ (U+0178) maps back to ÿ
    // (U+00FF).
    EXPECT_EQ(LowerCase("ABC xyz ÀÉ×Þ ĀĹŸŽ ΑΣ ДЁ ＡＺ オハヨウ 1!"),
              "abc xyz àé×þ āĺÿž ασ дё ａｚ オハヨウ 1!");
}

}  // namespace
}  // namespace lark::stage::talk
