/*
 * Checks text helpers that take UTF-8 strings but count and cut in UTF-16 units, and the
 * splitting, trimming and number parsing beside them.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace lark::text {
namespace {

// "A", "あ" (3 bytes, 1 unit), "😀" (4 bytes, 2 units), "b".
const std::string kMixed =
    "Aあ\xF0\x9F\x98\x80"
    "b";

TEST(Text, CountsUtf16Units) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("おはよう"), 4u);
    EXPECT_EQ(Utf16Length(kMixed), 5u);
}

TEST(Text, CutsByUtf16Units) {
    struct Case {
        std::size_t start, length;
        std::string expected;
    };
    // Units of kMixed: A is 0, あ is 1, the emoji 2 and 3, b 4. A length past the end is cut short,
    // and a start past it gives an empty string.
    const Case cases[] = {
        {0, 2, "Aあ"},
        {2, 2, "\xF0\x9F\x98\x80"},
        {4, 1, "b"},
        {3, 2,
         "\xF0\x9F\x98\x80"
         "b"},  // from inside the pair: the whole character
        {1, 100,
         "あ\xF0\x9F\x98\x80"
         "b"},
        {9, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16Substring(kMixed, c.start, c.length), c.expected) << c.start << "+" << c.length;
    }
    // Units, not bytes: b is at byte 8.
    EXPECT_EQ(Utf16Find(kMixed, "b"), 4u);
}

TEST(Text, MalformedBytesDoNotStopDecoding) {
    const std::string broken = "a\xE3\x81z";  // a cut-off three-byte sequence
    // Both stray bytes become a U+FFFD of their own, and z survives.
    EXPECT_EQ(ToCodePoints(broken), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'z'}));
}

TEST(Text, SplitsTrimsAndParses) {
    EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Trim("\u3000 名前 \n"), "名前");
    long long n = 0;
    EXPECT_TRUE(TryParseInt(" 42", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(TryParseInt("4x", n));
    EXPECT_FALSE(TryParseInt("", n));
}

}  // namespace
}  // namespace lark::text
