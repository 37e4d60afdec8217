#pragma once
// The rules a user name must follow, apart from any screen: which characters it may hold, the list
// of words it may not contain, where typing cuts it, and the reading with its accent mark.
// Characters are classified by code point; lengths and the accent position count UTF-16 units.
#include <string>
#include <string_view>
#include <vector>

namespace lark::settings::names {

inline constexpr char32_t kAccentMark = U'＾';
inline constexpr std::string_view kAccentMarkText = "＾";
inline constexpr char32_t kHankakuSpace = U' ';
inline constexpr char32_t kZenkakuSpace = U'\u3000';

bool IsHiragana(char32_t c);
bool IsKatakana(char32_t c);
bool IsUpperLatin(char32_t c);
bool IsLowerLatin(char32_t c);
bool IsKanji(char32_t c);
// A number in the Unicode sense: decimal digits of any script, letter numbers, other numbers.
bool IsNumber(char32_t c);
bool IsSpace(char32_t c);

// What a name holds, and the first problem found in it.
enum class NameProblem { None, Empty, Number, WrongCharacter, NGWord };
struct NameCheck {
    bool hasHiragana = false;
    bool hasKatakana = false;
    bool hasKanji = false;
    bool hasAlphabet = false;
    bool onlySpaces = true;
    NameProblem problem = NameProblem::None;

    bool Ok() const { return problem == NameProblem::None; }
    // A name the speech engine can be given an accent for: hiragana, maybe spaces, nothing else.
    bool HiraganaOnly() const { return hasHiragana && !hasAlphabet && !hasKanji && !hasKatakana; }
};

// The character classes decide first (the first character outside them ends the check), then
// spaces only, then the word list.
NameCheck CheckName(std::string_view name, const std::vector<std::string>& ngWords);

// The word list: pieces between commas and line ends; empty pieces (a trailing comma, a blank
// line) and the column heading are left out. Pieces are otherwise used as they stand.
std::vector<std::string> ParseNGWords(std::string_view text);
// The first listed word that the name contains, or empty.
std::string FindNGWord(std::string_view name, const std::vector<std::string>& ngWords);

// The first `units` UTF-16 units, never splitting a character in two.
std::string CutToUnits(std::string_view name, std::size_t units);
// The name with the accent mark after the character that starts at UTF-16 index `accentIndex`;
// unchanged for -1 or an index that starts no character.
std::string InsertAccent(std::string_view name, int accentIndex);
// The spaces of the name in order: false for U+0020, true for U+3000.
std::vector<bool> SpacesOf(std::string_view name);
bool IsAllSpaces(std::string_view name);

}  // namespace lark::settings::names
