#include "platform/ui/text.h"

#include <gtest/gtest.h>

namespace lark::ui {
namespace {

std::vector<std::string> Lines(const std::string& text, float width) {
    // Without a runtime the text is measured at a fixed pitch: 40 per wide character, 20 per ASCII.
    const TextLayout layout = LayOutText(text, {40, false}, kWhite, width, true, true, 1);
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        std::string joined;
        for (const auto& run : line.runs) {
            joined += run.text;
        }
        lines.push_back(joined);
    }
    return lines;
}

TEST(TextLayout, BreaksJapaneseWithoutStrandingPunctuation) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"おはようございます", 160, {"おはよう", "ございま", "す"}},
        // "。" may not begin a line: the character before it goes down with it.
        {"おはよう。ねこ", 160, {"おはよ", "う。ねこ"}},
        // "「" may not end a line.
        {"あいう「えお」", 160, {"あいう", "「えお」"}},
        // Small kana stay with the character before them.
        {"ねこっと", 80, {"ね", "こっ", "と"}},
        {"good morning sun", 260, {"good morning", "sun"}},
        {"一行目\n二行目", 1000, {"一行目", "二行目"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text;
    }
}

TEST(TextLayout, RichTextChangesSizeAndColourOfItsRuns) {
    const TextLayout layout =
        LayOutText("a<size=80>B</size><color=#FF0000>c</color><i>", {40, false}, kWhite, 0, false, true, 1);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& runs = layout.lines[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "B");
    EXPECT_EQ(runs[1].size, 80);
    EXPECT_EQ(runs[2].colour, kRed);
    EXPECT_EQ(runs[3].text, "<i>") << "an unknown tag is shown as it is";
    EXPECT_GT(layout.lines[0].height, 40 * 1.2f) << "the line grows with its largest run";
}

}  // namespace
}  // namespace lark::ui
