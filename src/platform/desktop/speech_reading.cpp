/*
 * Reads pronunciation notation and prepares text for speech. Functions decode UTF-8 into code
 * points, work on those and encode the result again, so that kana count as single characters and
 * not as three bytes. ParseReading accepts or refuses a whole notation and counts its morae,
 * SplitReading cuts mixed text into kana and other parts, and SplitForSpeech breaks long text into
 * lines. The functions keep no state between calls.
 */
#include "platform/desktop/speech_reading.h"

#include <algorithm>

namespace lark::desktop {

namespace {
constexpr char32_t kAccentMark = U'＾';
constexpr char32_t kLongVowel = U'ー';
constexpr char32_t kHiraganaFirst = U'ぁ', kHiraganaLast = U'ゖ';
constexpr char32_t kKatakanaFirst = U'ァ', kKatakanaLast = U'ヶ';
// Both blocks list the kana in the same order, 0x60 apart: ひ U+3072 becomes ヒ U+30D2.
constexpr char32_t kHiraganaToKatakana = kKatakanaFirst - kHiraganaFirst;

bool IsKana(char32_t c) {
    return (c >= kHiraganaFirst && c <= kHiraganaLast) || (c >= kKatakanaFirst && c <= kKatakanaLast) ||
           c == kLongVowel;
}

// Small kana that join the mora before them.
bool JoinsPrevious(char32_t c) {
    static const std::u32string small = U"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ";
    return small.find(c) != std::u32string::npos;
}

bool IsJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
}  // namespace

// Does not fail on broken input: a bad or cut-off sequence gives U+FFFD and decoding resumes one
// byte further on, so a valid character right after it is kept.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. ひ is E3 81 B2, so 3, 0x01 and 0x32 join to U+3072.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string EncodeUtf8(const std::vector<char32_t>& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Accepts kana with at most one accent mark, which must follow at least one mora; anything else,
// the empty text included, gives nullopt. "ひ＾のこ" gives ヒノコ with 3 morae and accent 1; without a
// mark the accent keeps its default.
std::optional<Reading> ParseReading(const std::string& notation) {
    Reading reading;
    std::vector<char32_t> katakana;
    bool marked = false;
    for (char32_t c : DecodeUtf8(notation)) {
        if (c == kAccentMark) {
            if (marked || reading.morae == 0)
                return std::nullopt;
            marked = true;
            reading.accent = reading.morae;
            continue;
        }
        if (!IsKana(c))
            return std::nullopt;
        // A small kana adds no mora, so "きょう" counts 2, unless it comes first and has nothing to
        // join.
        if (!JoinsPrevious(c) || reading.morae == 0)
            ++reading.morae;
        katakana.push_back(c >= kHiraganaFirst && c <= kHiraganaLast ? c + kHiraganaToKatakana : c);
    }
    if (reading.morae == 0)
        return std::nullopt;
    reading.katakana = EncodeUtf8(katakana);
    return reading;
}

// Neighbours of the same kind share a part, so kinds alternate and the parts joined give the
// decoded text back. Accent marks count as kana: "今日はひ＾" gives "今日" and "はひ＾".
std::vector<ReadingPart> SplitReading(const std::string& notation) {
    std::vector<ReadingPart> parts;
    for (char32_t c : DecodeUtf8(notation)) {
        bool kana = IsKana(c) || c == kAccentMark;
        if (parts.empty() || parts.back().kana != kana)
            parts.push_back({"", kana});
        parts.back().text += EncodeUtf8({c});
    }
    return parts;
}

std::string ToFullWidth(const std::string& text) {
    auto chars = DecodeUtf8(text);
    for (char32_t& c : chars) {
        if (c == U' ') {
            // The space needs its own case, as its full-width form lies outside the block that the
            // fixed offset reaches.
            c = U'\u3000';
        } else if (c >= 0x21 && c <= 0x7E) {
            // The printable ASCII characters sit 0xFEE0 below their full-width forms: A, 0x41,
            // becomes Ａ, 0xFF21.
            c += 0xFEE0;
        }
    }
    return EncodeUtf8(chars);
}

std::string WithoutAccentMarks(const std::string& text) {
    auto chars = DecodeUtf8(text);
    std::erase(chars, kAccentMark);
    return EncodeUtf8(chars);
}

// One Japanese character, full-width letters and punctuation included, decides against English.
// Text without any ASCII letter, such as "123", is not English either.
bool IsEnglishText(const std::string& text) {
    bool latin = false;
    for (char32_t c : DecodeUtf8(text)) {
        if (IsJapanese(c))
            return false;
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
            latin = true;
    }
    return latin;
}

// Line breaks end a line, and a line that reaches maxCharacters is cut. Lengths are in code
// points, not bytes. Lines of nothing but spaces are left out.
std::vector<std::string> SplitForSpeech(const std::string& text, std::size_t maxCharacters) {
    static const std::u32string sentenceEnds = U"。．！？!?.";
    static const std::u32string softBreaks = U"、，,　 ";
    std::vector<std::string> lines;
    auto emit = [&](std::vector<char32_t>& line) {
        // Drops leading spaces, which a cut can leave at the start of the next line. The line is
        // cleared here for its next use.
        auto first =
            std::find_if(line.begin(), line.end(), [](char32_t c) { return c != U' ' && c != U'\u3000'; });
        if (first != line.end())
            lines.push_back(EncodeUtf8({first, line.end()}));
        line.clear();
    };
    std::vector<char32_t> line;
    for (char32_t c : DecodeUtf8(text)) {
        if (c == U'\n' || c == U'\r') {
            emit(line);
            continue;
        }
        line.push_back(c == U'\t' ? U' ' : c);
        if (line.size() < maxCharacters)
            continue;
        // Too long: cut at the last sentence end, else the last soft break, else here.
        auto cut = line.end();
        for (const auto* set : {&sentenceEnds, &softBreaks}) {
            auto at = std::find_if(line.rbegin(), line.rend(),
                                   [set](char32_t x) { return set->find(x) != std::u32string::npos; });
            if (at != line.rend()) {
                // base() of the reverse iterator points just past the mark found, so the mark
                // stays with the line before it. With a maximum of 5, "あい、うえ" gives "あい、" and
                // carries "うえ" over.
                cut = at.base();
                break;
            }
        }
        // The rest is copied out before the erase and becomes the start of the next line. The cut
        // lies past at least one character, so the rest is always shorter than the line was.
        std::vector<char32_t> rest(cut, line.end());
        line.erase(cut, line.end());
        emit(line);
        line = std::move(rest);
    }
    emit(line);
    return lines;
}

}  // namespace lark::desktop
