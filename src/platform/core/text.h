#pragma once
// UTF-8 text helpers. Text is UTF-8 in std::string everywhere; where a length or an index is
// counted in characters it is counted in UTF-16 units, as on the phone, so that stored offsets and
// lengths keep their meaning.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lark::text {

// Decodes UTF-8 into code points; malformed bytes become U+FFFD, one per byte.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);

// Length in UTF-16 units: characters outside the basic plane count two.
std::size_t Utf16Length(std::string_view utf8);
// Byte offset of the UTF-16 index, clamped to the text's end. An index inside a surrogate pair
// points at the start of that character.
std::size_t ByteOffsetOfUtf16(std::string_view utf8, std::size_t utf16Index);
// The part starting at a UTF-16 index with a UTF-16 length (clamped, never throws).
std::string Utf16Substring(std::string_view utf8, std::size_t start,
                           std::size_t length = std::string_view::npos);
// Index in UTF-16 units of the first occurrence of needle at or after from, or npos.
std::size_t Utf16Find(std::string_view utf8, std::string_view needle, std::size_t from = 0);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
// Trims ASCII white space and the ideographic space.
std::string Trim(std::string_view text);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Integer and float parsing that never throws: nullopt-like failure is reported through ok.
bool TryParseInt(std::string_view text, long long& value);
bool TryParseFloat(std::string_view text, double& value);

}  // namespace lark::text
