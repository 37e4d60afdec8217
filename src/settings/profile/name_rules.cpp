/*
 * Sorts the characters of a user name into classes and decides whether the name can be used.
 * CheckName walks the name once and stops at the first number or unsupported character; a name
 * that gets through is then searched for the words that ParseNGWords read from a list. The other
 * helpers shorten a name, place the accent mark and report on spaces. Nothing is kept between
 * calls. Text comes in as UTF-8, but lengths and accent positions count UTF-16 units.
 */
#include "settings/profile/name_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/text.h"

namespace lark::settings::names {
namespace {

using Range = std::pair<char32_t, char32_t>;

// Decimal digits of every script, letter numbers and other numbers (circled, parenthesised,
// superscript, fractions, Roman numerals, counting rods ...), as the phone's character tables have them.
constexpr std::array kNumbers{
    Range{0x0030, 0x0039},   Range{0x00B2, 0x00B3},   Range{0x00B9, 0x00B9},   Range{0x00BC, 0x00BE},
    Range{0x0660, 0x0669},   Range{0x06F0, 0x06F9},   Range{0x07C0, 0x07C9},   Range{0x0966, 0x096F},
    Range{0x09E6, 0x09EF},   Range{0x09F4, 0x09F9},   Range{0x0A66, 0x0A6F},   Range{0x0AE6, 0x0AEF},
    Range{0x0B66, 0x0B6F},   Range{0x0B72, 0x0B77},   Range{0x0BE6, 0x0BF2},   Range{0x0C66, 0x0C6F},
    Range{0x0C78, 0x0C7E},   Range{0x0CE6, 0x0CEF},   Range{0x0D58, 0x0D5E},   Range{0x0D66, 0x0D78},
    Range{0x0DE6, 0x0DEF},   Range{0x0E50, 0x0E59},   Range{0x0ED0, 0x0ED9},   Range{0x0F20, 0x0F33},
    Range{0x1040, 0x1049},   Range{0x1090, 0x1099},   Range{0x1369, 0x137C},   Range{0x16EE, 0x16F0},
    Range{0x17E0, 0x17E9},   Range{0x17F0, 0x17F9},   Range{0x1810, 0x1819},   Range{0x1946, 0x194F},
    Range{0x19D0, 0x19DA},   Range{0x1A80, 0x1A89},   Range{0x1A90, 0x1A99},   Range{0x1B50, 0x1B59},
    Range{0x1BB0, 0x1BB9},   Range{0x1C40, 0x1C49},   Range{0x1C50, 0x1C59},   Range{0x2070, 0x2070},
    Range{0x2074, 0x2079},   Range{0x2080, 0x2089},   Range{0x2150, 0x2182},   Range{0x2185, 0x2189},
    Range{0x2460, 0x249B},   Range{0x24EA, 0x24FF},   Range{0x2776, 0x2793},   Range{0x2CFD, 0x2CFD},
    Range{0x3007, 0x3007},   Range{0x3021, 0x3029},   Range{0x3038, 0x303A},   Range{0x3192, 0x3195},
    Range{0x3220, 0x3229},   Range{0x3248, 0x324F},   Range{0x3251, 0x325F},   Range{0x3280, 0x3289},
    Range{0x32B1, 0x32BF},   Range{0xA620, 0xA629},   Range{0xA6E6, 0xA6EF},   Range{0xA830, 0xA835},
    Range{0xA8D0, 0xA8D9},   Range{0xA900, 0xA909},   Range{0xA9D0, 0xA9D9},   Range{0xA9F0, 0xA9F9},
    Range{0xAA50, 0xAA59},   Range{0xABF0, 0xABF9},   Range{0xFF10, 0xFF19},   Range{0x10107, 0x10133},
    Range{0x10140, 0x10178}, Range{0x1D7CE, 0x1D7FF}, Range{0x1F100, 0x1F10C},
};

bool In(char32_t c, char32_t first, char32_t last) {
    // Both ends belong to the range, so a single character can be given as a range with equal
    // ends.
    return c >= first && c <= last;
}

// The katakana of the classification: the hiragana block's shared marks count as hiragana.
bool IsKatakanaClass(char32_t c) {
    // Leaves out 0x30A0 and 0x30FC, which IsHiragana claims. The long vowel mark in らーめん therefore
    // does not make the name count as katakana.
    return In(c, 0x30A1, 0x30FB) || In(c, 0x30FD, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF65, 0xFF9F);
}

bool IsLatin(char32_t c) {
    return IsUpperLatin(c) || IsLowerLatin(c);
}

constexpr std::string_view kHeading = "word";

}  // namespace

bool IsHiragana(char32_t c) {
    return In(c, 0x3041, 0x309F) || c == 0x30A0 || c == 0x30FC;
}

bool IsKatakana(char32_t c) {
    // Wider than IsKatakanaClass and overlapping IsHiragana: the voicing marks from 0x3099 to
    // 0x309C, 0x30A0 and 0x30FC are true for both. CheckName uses the narrower test.
    return In(c, 0x3099, 0x309C) || In(c, 0x30A0, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF65, 0xFF9F);
}

bool IsUpperLatin(char32_t c) {
    // The second range holds the full-width letters, so Ａ counts like A.
    return In(c, U'A', U'Z') || In(c, 0xFF21, 0xFF3A);
}

bool IsLowerLatin(char32_t c) {
    return In(c, U'a', U'z') || In(c, 0xFF41, 0xFF5A);
}

bool IsKanji(char32_t c) {
    // Ideographs outside these three blocks, such as those above 0xFFFF, are not kanji here. The
    // zero 〇 (0x3007) is found by IsNumber instead.
    return In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FCF) || In(c, 0xF900, 0xFAFF);
}

bool IsNumber(char32_t c) {
    return std::any_of(kNumbers.begin(), kNumbers.end(),
                       [c](const Range& range) { return In(c, range.first, range.second); });
}

bool IsSpace(char32_t c) {
    return c == kHankakuSpace || c == kZenkakuSpace;
}

NameCheck CheckName(std::string_view name, const std::vector<std::string>& ngWords) {
    NameCheck check;
    if (name.empty()) {
        check.problem = NameProblem::Empty;
        return check;
    }
    for (char32_t c : text::ToCodePoints(name)) {
        if (IsHiragana(c)) {
            check.hasHiragana = true;
        } else if (IsKatakanaClass(c)) {
            check.hasKatakana = true;
        } else if (IsLatin(c)) {
            check.hasAlphabet = true;
        } else if (IsKanji(c)) {
            check.hasKanji = true;
        } else if (IsNumber(c)) {
            // Needed because the return below skips the line at the end of the loop that clears
            // this flag.
            check.onlySpaces = false;
            check.problem = NameProblem::Number;
            return check;
        } else if (IsSpace(c)) {
            // Skips the clearing of onlySpaces, so a name made of spaces alone ends as Empty while
            // spaces between letters are accepted.
            continue;
        } else {
            check.problem = NameProblem::WrongCharacter;
            return check;
        }
        check.onlySpaces = false;
    }
    if (check.onlySpaces) {
        check.problem = NameProblem::Empty;
    } else if (!FindNGWord(name, ngWords).empty()) {
        check.problem = NameProblem::NGWord;
    }
    return check;
}

std::vector<std::string> ParseNGWords(std::string_view source) {
    std::vector<std::string> words;
    bool firstLine = true;
    for (std::string line : text::Split(source, "\n")) {
        // Splitting at \n leaves a \r on lines that end in \r\n; it would otherwise become part of
        // the last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the first line can be the heading; the same text further down is an ordinary entry.
        const bool heading = firstLine && line == kHeading;
        firstLine = false;
        if (heading) {
            continue;
        }
        for (std::string& piece : text::Split(line, ",")) {
            // Doubled or trailing commas leave empty pieces, so "a,,b" gives two words.
            if (!piece.empty()) {
                words.push_back(std::move(piece));
            }
        }
    }
    return words;
}

std::string FindNGWord(std::string_view name, const std::vector<std::string>& ngWords) {
    for (const std::string& word : ngWords) {
        // An empty word would be found in every name, so it is passed over even if the caller's
        // list holds one. The first hit in list order is returned.
        if (!word.empty() && text::Contains(name, word)) {
            return word;
        }
    }
    return {};
}

std::string CutToUnits(std::string_view name, std::size_t units) {
    // A kana takes one unit and a character above 0xFFFF takes two.
    return text::Utf16Substring(name, 0, units);
}

std::string InsertAccent(std::string_view name, int accentIndex) {
    std::string out;
    int unit = 0;
    for (char32_t c : text::ToCodePoints(name)) {
        text::AppendUtf8(out, c);
        // The mark follows the character that starts at this unit: さくら with index 1 gets it after
        // く. An index of -1 or past the end adds none. For hiragana, units and characters count
        // alike, so a tile's index can be used directly.
        if (unit == accentIndex) {
            text::AppendUtf8(out, kAccentMark);
        }
        unit += c > 0xFFFF ? 2 : 1;
    }
    return out;
}

std::vector<bool> SpacesOf(std::string_view name) {
    std::vector<bool> spaces;
    for (char32_t c : text::ToCodePoints(name)) {
        if (IsSpace(c)) {
            // Holds one flag for each space in order, true for a full-width one; other characters
            // add nothing.
            spaces.push_back(c == kZenkakuSpace);
        }
    }
    return spaces;
}

bool IsAllSpaces(std::string_view name) {
    const std::u32string points = text::ToCodePoints(name);
    // An empty name also gives true.
    return std::all_of(points.begin(), points.end(), IsSpace);
}

}  // namespace lark::settings::names
