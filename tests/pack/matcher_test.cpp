#include "matcher.h"

#include <gtest/gtest.h>

using lark::pack::Matcher;
using Json = nlohmann::ordered_json;

TEST(Matcher, ScoresAsTheApplicationDoes) {
    auto talk = Json::parse(R"({
      "entities": [{"keyword": "greeting", "words": ["hiya", "howdy"]}],
      "intents": [
        {"keyword": "long", "phrases": [{"keyword": "abcde", "EntitiesID": []}], "yuusenJuni": 0},
        {"keyword": "weighted", "phrases": [{"keyword": "ab", "EntitiesID": []}], "yuusenJuni": 1},
        {"keyword": "first", "phrases": [{"keyword": "xyz", "EntitiesID": []}], "yuusenJuni": 0},
        {"keyword": "second", "phrases": [{"keyword": "xyz", "EntitiesID": []}], "yuusenJuni": 0},
        {"keyword": "capital", "phrases": [{"keyword": "Shout", "EntitiesID": []}], "yuusenJuni": 0},
        {"keyword": "hello", "phrases": [{"keyword": "hello", "EntitiesID": ["greeting"]}], "yuusenJuni": 0},
        {"keyword": "broken", "phrases": [{"keyword": "(", "EntitiesID": []}], "yuusenJuni": 0},
        {"keyword": "questions", "phrases": [{"keyword": "why?-not!", "EntitiesID": []}], "yuusenJuni": 0}
      ]})");
    Matcher matcher(talk);
    struct Case {
        const char* text;
        const char* intent;
    };
    const Case cases[] = {
        {"abcde", "weighted"},  // 2 + 1000 beats 5
        {"xyz", "first"},       // equal scores: the first recorded wins
        {"shout", ""},          // the text is lower-cased, the pattern is not
        {"SHOUT", ""},
        {"well howdy", "hello"},  // through the entity of a phrase
        {"いや", ""},             // an exception word never matches
        {"いやだ xyz", "first"},  // a longer text that holds one is looked up
        {"**** xyz", "99_NG word Intent"},
        {"why not", "questions"},  // "?" and "!" removed, "-" read as a space
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matcher.LookUp(c.text), c.intent) << c.text;
    }
}

TEST(Matcher, SamplesCarryTheirReadingAtTheEnd) {
    EXPECT_EQ(Matcher::Spoken("今何時《いまなんじ》"), "今何時");
    EXPECT_EQ(Matcher::Reading("今何時《いまなんじ》"), "いまなんじ");
    EXPECT_EQ(Matcher::Spoken("おはよう"), "おはよう");
    EXPECT_EQ(Matcher::Reading("おはよう"), "おはよう");
}
