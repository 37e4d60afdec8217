/*
 * Feeds small line sources to ParseLineFile and checks the lines, phrases and cues it returns, or
 * the first fault it reports. The sources are written out in full, so each expectation can be
 * traced to its text. Faults are collected in a vector the caller passes in, which a valid source
 * must leave empty.
 */
#include "lines.h"

#include <gtest/gtest.h>

using namespace lark::pack;

namespace {

// The last name is the one faults carry, which is why the fault test expects places that start
// with "x.lines:".
LineFile Parse(const std::string& text, std::vector<Fault>& faults) {
    return ParseLineFile("x.lines", text, "x.lines", faults);
}

}  // namespace

TEST(LineSource, SplitsTagsIntoSynthesisedPhrasesAndKeepsTheRestRecorded) {
    std::vector<Fault> faults;
    auto file = Parse(
        "bundle c001_f_voice\n"
        "@ 98_Fallback Intent costume=c001_f_costume.Robe skipohayou\n"
        "a | おはよう、{name}！ / 七時《しちじ》 | Morning {name}! / Seven | face=smile@200 2:motion=nod "
        "next=b\n"
        "@ -\n"
        "~b | 今日は{week}です | It is {week}\n",
        faults);
    ASSERT_TRUE(faults.empty()) << faults[0].what;
    ASSERT_EQ(file.lines.size(), 2u);
    const auto& a = file.lines[0];
    EXPECT_EQ(a.situation, "98_Fallback Intent");
    EXPECT_EQ(a.costumes, std::vector<std::string>{"c001_f_costume.Robe"});
    EXPECT_TRUE(a.skipOhayou);
    // The " / " between phrases and the reading in 《》 are left out of the shown text. The English
    // phrases are joined with a space instead.
    EXPECT_EQ(a.Text(), "おはよう、{name}！七時");
    EXPECT_EQ(a.English(), "Morning {name}! Seven");
    EXPECT_EQ(a.next, "b");
    // "！" cannot be spoken alone, so it stays shown but is not a phrase of its own.
    ASSERT_EQ(a.phrases.size(), 3u);
    EXPECT_FALSE(a.phrases[0].synthesised);
    EXPECT_EQ(a.phrases[0].text, "おはよう、");
    // A cue without a number in front belongs to the first phrase, and "@200" becomes its time in
    // milliseconds.
    EXPECT_EQ(a.phrases[0].cues.at(0).face, "smile");
    EXPECT_EQ(a.phrases[0].cues.at(0).timeMs, 200);
    EXPECT_TRUE(a.phrases[1].synthesised);
    EXPECT_EQ(a.phrases[1].tag, "{name}");
    EXPECT_EQ(a.phrases[2].text, "七時");
    EXPECT_EQ(a.phrases[2].reading, "しちじ");
    const auto& b = file.lines[1];
    // "@ -" gives the lines below it an empty situation.
    EXPECT_TRUE(b.situation.empty());
    // The "~" in front of the id makes the whole line synthesised, even "今日は", which holds no tag.
    // In line "a" only the tag was.
    for (const auto& p : b.phrases) {
        EXPECT_TRUE(p.synthesised) << p.text;
    }
}

TEST(LineSource, ACommandLineCarriesTheCommandAndSpeaksNothing) {
    std::vector<Fault> faults;
    auto file = Parse("bundle c001_f_voice\n@ -\n!go | [Timer:timer] | Timer\n", faults);
    ASSERT_TRUE(faults.empty());
    ASSERT_EQ(file.lines.at(0).phrases.size(), 1u);
    EXPECT_EQ(file.lines[0].Text(), "[Timer:timer]");
    // The command is the text of a single synthesised phrase, marked by this tag.
    EXPECT_EQ(file.lines[0].phrases[0].tag, "{VoiceInterface}");
    EXPECT_TRUE(file.lines[0].phrases[0].synthesised);
}

TEST(LineSource, NamesTheLineOfEachFault) {
    struct Case {
        const char* source;
        const char* fault;
    };
    // Each source breaks one rule, as only the first fault is compared. For example, "one / two |
    // one" has two Japanese phrases and one English.
    const Case cases[] = {
        {"@ x\na | b | c\n", "must begin with"},
        {"bundle b\na | b | c\n", "before any '@ situation'"},
        {"bundle b\n@ x\na | b\n", "'id | Japanese | English'"},
        {"bundle b\n@ x\na b | c | d\n", "may hold only"},
        {"bundle b\n@ x\na | one / two | one\n", "2 Japanese phrases and 1"},
        {"bundle b\n@ x\na | one | one | colour=red\n", "unknown option"},
        {"bundle b\n@ x\na | one | one | 3:face=smile\n", "names phrase 3"},
        {"bundle b\n@ x\n!a | [Nowhere:x] | x\n", "tag the router knows"},
        {"bundle b\n@ x nonsense=1\n", "unknown group option"},
    };
    for (const auto& c : cases) {
        std::vector<Fault> faults;
        Parse(c.source, faults);
        ASSERT_FALSE(faults.empty()) << c.source;
        EXPECT_NE(faults[0].what.find(c.fault), std::string::npos) << c.source << " gave: " << faults[0].what;
        EXPECT_TRUE(faults[0].where.starts_with("x.lines:")) << faults[0].where;
    }
}
