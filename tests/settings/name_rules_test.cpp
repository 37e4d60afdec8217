#include <gtest/gtest.h>

#include "settings/profile/name_rules.h"

namespace lark::settings::names {
namespace {

const std::vector<std::string> kWords{"ばか", "アホ"};

struct NameCase {
    const char* name;
    NameProblem problem;
    bool hiraganaOnly;
};

TEST(NameRules, EachNameMeetsItsFirstProblemOrPasses) {
    const NameCase cases[] = {
        {"はるか", NameProblem::None, true},
        {"はる\u3000かな", NameProblem::None, true},  // two words and a full-width space
        {"ゆうやー", NameProblem::None, true},        // the long vowel mark counts as hiragana
        {"山田", NameProblem::None, false},
        {"一郎", NameProblem::None, false},  // a kanji numeral is a kanji
        {"カタカナ", NameProblem::None, false},
        {"ｶﾀｶﾅ", NameProblem::None, false},
        {"Haruka", NameProblem::None, false},
        {"Ｈａｒｕ", NameProblem::None, false},
        {"はるかHaruka", NameProblem::None, false},
        {"abc1", NameProblem::Number, false},
        {"abc１", NameProblem::Number, false},  // full-width digit
        {"はる①", NameProblem::Number, false},
        {"Ⅻ", NameProblem::Number, false},
        {"abc!", NameProblem::WrongCharacter, false},
        {"はる😀", NameProblem::WrongCharacter, false},
        {"はる・か", NameProblem::None, false},  // the middle dot is katakana
        {"", NameProblem::Empty, false},
        {"   ", NameProblem::Empty, false},
        {"\u3000 ", NameProblem::Empty, false},
        {"おおばかもの", NameProblem::NGWord, true},  // a listed word inside a longer one
        {"アホ", NameProblem::NGWord, false},
        // The first problem decides: the digit comes before the listed word.
        {"ばか1", NameProblem::Number, false},
    };
    for (const NameCase& c : cases) {
        const NameCheck check = CheckName(c.name, kWords);
        EXPECT_EQ(check.problem, c.problem) << c.name;
        if (check.Ok()) {
            EXPECT_EQ(check.HiraganaOnly(), c.hiraganaOnly) << c.name;
        }
    }
}

TEST(NameRules, EmptyPiecesOfTheWordListMatchNothing) {
    // A trailing comma, blank lines and the column heading leave no empty word behind, which
    // would be found in every name.
    const auto words = ParseNGWords("word\nばか,\n\nアホ\r\n,,");
    EXPECT_EQ(words, (std::vector<std::string>{"ばか", "アホ"}));
    EXPECT_TRUE(CheckName("はるか", words).Ok());
    EXPECT_EQ(CheckName("はるか", {"", ","}).problem, NameProblem::None);
    EXPECT_EQ(CheckName("ばかな", ParseNGWords("ばか,アホ")).problem, NameProblem::NGWord);
}

TEST(NameRules, CuttingKeepsWholeCharactersAndTheAccentFollowsUnits) {
    EXPECT_EQ(CutToUnits("あいうえおかきくけこさしすせ", 13), "あいうえおかきくけこさしす");
    // The emoji takes two units: a cut through it leaves it out whole.
    EXPECT_EQ(CutToUnits("あいう😀", 4), "あいう");
    EXPECT_EQ(CutToUnits("あいう😀", 5), "あいう😀");

    EXPECT_EQ(InsertAccent("はるか", 0), "は＾るか");
    EXPECT_EQ(InsertAccent("はるか", 2), "はるか＾");
    EXPECT_EQ(InsertAccent("はるか", -1), "はるか");
    EXPECT_EQ(InsertAccent("はるか", 3), "はるか");
}

}  // namespace
}  // namespace lark::settings::names
