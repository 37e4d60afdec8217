/*
 * The functions that count characters walk the text through one decoder, which yields a code point
 * and moves the byte index on, so they agree on where a character begins and on how a malformed
 * byte counts. Indexes in UTF-16 units are first turned into byte offsets, the search or cut is
 * done on bytes, and a found position is turned back into units. Replacing, splitting, joining and
 * the prefix tests compare plain bytes without decoding. No state is kept between calls.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace lark::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

// Decodes one character at i and advances i; returns kReplacement for a malformed sequence.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    // Where char is signed, a byte above 0x7F would be negative without the cast and would pass
    // the lead < 0x80 test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, starts no character.
        ++i;
        return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC starts with cp 0x02, goes to 0x82, then to
    // 0x20AC, and i moves on by 3.
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so decoding goes on at the byte right after it. A
            // text that ends in E2 82 gives two replacements.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::size_t Units(char32_t cp) {
    // U+1F600 counts 2. The replacement character counts 1, so each malformed byte takes up one
    // unit.
    return cp >= kFirstSupplementary ? 2 : 1;
}

bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x3000;
}

}  // namespace

std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(DecodeOne(utf8, i));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        AppendUtf8(out, cp);
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        units += Units(DecodeOne(utf8, i));
    }
    return units;
}

std::size_t ByteOffsetOfUtf16(std::string_view utf8, std::size_t utf16Index) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t next = i;
        const std::size_t size = Units(DecodeOne(utf8, next));
        // In "a" + U+1F600 + "b", index 2 lies inside the pair: after "a" units is 1, and 1 + 2 >
        // 2 returns byte 1. Index 3 returns byte 5, the "b".
        if (units + size > utf16Index) {
            return i;
        }
        units += size;
        i = next;
    }
    return utf8.size();
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    const std::size_t from = ByteOffsetOfUtf16(utf8, start);
    // npos means up to the end and is handled apart, because start + npos would wrap around.
    if (length == std::string_view::npos) {
        return std::string(utf8.substr(from));
    }
    const std::size_t to = ByteOffsetOfUtf16(utf8, start + length);
    return std::string(utf8.substr(from, to - from));
}

std::size_t Utf16Find(std::string_view utf8, std::string_view needle, std::size_t from) {
    const std::size_t byteFrom = ByteOffsetOfUtf16(utf8, from);
    const std::size_t at = utf8.find(needle, byteFrom);
    if (at == std::string_view::npos) {
        return std::string_view::npos;
    }
    // The match is a byte offset; the length of the text before it is the index in units.
    return Utf16Length(utf8.substr(0, at));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving i, so the loop would not end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t i = 0;
    while (true) {
        const std::size_t at = text.find(from, i);
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            return out;
        }
        out.append(text.substr(i, at - i));
        out.append(to);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        i = at + from.size();
    }
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t i = 0;
    while (true) {
        const std::size_t at = text.find(separator, i);
        if (at == std::string_view::npos) {
            // The rest is added even when it is empty: ",a," split at "," gives "", "a", "", and
            // an empty text gives one empty part.
            parts.emplace_back(text.substr(i));
            return parts;
        }
        parts.emplace_back(text.substr(i, at - i));
        i = at + separator.size();
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            out.append(separator);
        }
        out.append(parts[k]);
    }
    return out;
}

std::string Trim(std::string_view text) {
    // The ideographic space is three bytes long, so the ends are compared as code points. The
    // result is encoded anew, which turns malformed bytes into U+FFFD.
    std::u32string cps = ToCodePoints(text);
    auto begin = std::find_if_not(cps.begin(), cps.end(), IsSpace);
    auto end = std::find_if_not(cps.rbegin(), std::make_reverse_iterator(begin), IsSpace).base();
    return FromCodePoints(std::u32string_view(&*begin, static_cast<std::size_t>(end - begin)));
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // Bytes of multi-byte characters lie outside A to Z and stay as they are.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool TryParseInt(std::string_view text, long long& value) {
    std::string trimmed = Trim(text);
    std::string_view s = trimmed;
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text: "12x" returns false, although value is then already 12.
    return error == std::errc() && end == s.data() + s.size();
}

bool TryParseFloat(std::string_view text, double& value) {
    std::string trimmed = Trim(text);
    if (trimmed.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtod needs a terminated string, which the trimmed copy provides. value is written even
    // when the result is false.
    value = std::strtod(trimmed.c_str(), &end);
    return end == trimmed.c_str() + trimmed.size();
}

}  // namespace lark::text
