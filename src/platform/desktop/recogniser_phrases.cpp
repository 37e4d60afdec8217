/*
 * Finds the phrase list for a locale, splits its text into phrases, and spells kana readings in
 * the phones of an English model. A spelling passes through two stages: the reading is first
 * folded to bare katakana, then each mora is looked up in a constant table and joined with a small
 * kana that follows it. The functions keep no state between calls apart from that table. Unusable
 * input gives an empty result rather than an exception: a reading with an unlisted character has
 * no phones, and a locale without a matching file has no list.
 */
#include "platform/desktop/recogniser_phrases.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/desktop/speech_reading.h"

namespace lark::desktop {

namespace {
struct Sound {
    // One entry may hold two phones with a space between them, as "T S" for ツ does, so the text
    // can be appended to a spelling as it stands.
    const char* onset;  // consonant phones, or ""
    const char* vowel;  // vowel phone, or "" for ン and ッ
};

// One katakana mora: its consonant and vowel.
const std::map<char32_t, Sound>& Kana() {
    // Built once, on the first call; C++ makes that initialisation safe when threads race for it,
    // and the table is only read afterwards.
    static const std::map<char32_t, Sound> table = [] {
        std::map<char32_t, Sound> t;
        const char* vowels[] = {"AA", "IY", "UW", "EH", "OW"};
        struct Row {
            const char32_t* kana;
            const char* onsets[5];
        };
        // Position ties the three lists together: the kana at index i takes onsets[i] and
        // vowels[i]. In the row タチツテト, index 2 is ツ with "T S" and "UW", so it is spelled "T S
        // UW". A row must therefore keep five kana in the order a, i, u, e, o.
        const Row rows[] = {
            {U"アイウエオ", {"", "", "", "", ""}},          {U"カキクケコ", {"K", "K", "K", "K", "K"}},
            {U"ガギグゲゴ", {"G", "G", "G", "G", "G"}},     {U"サシスセソ", {"S", "SH", "S", "S", "S"}},
            {U"ザジズゼゾ", {"Z", "JH", "Z", "Z", "Z"}},    {U"タチツテト", {"T", "CH", "T S", "T", "T"}},
            {U"ダヂヅデド", {"D", "JH", "Z", "D", "D"}},    {U"ナニヌネノ", {"N", "N", "N", "N", "N"}},
            {U"ハヒフヘホ", {"HH", "HH", "F", "HH", "HH"}}, {U"バビブベボ", {"B", "B", "B", "B", "B"}},
            {U"パピプペポ", {"P", "P", "P", "P", "P"}},     {U"マミムメモ", {"M", "M", "M", "M", "M"}},
            {U"ラリルレロ", {"R", "R", "R", "R", "R"}},
        };
        for (const auto& row : rows) {
            for (int i = 0; i < 5; ++i)
                t[row.kana[i]] = {row.onsets[i], vowels[i]};
        }
        t[U'ヤ'] = {"Y", "AA"};
        t[U'ユ'] = {"Y", "UW"};
        t[U'ヨ'] = {"Y", "OW"};
        t[U'ワ'] = {"W", "AA"};
        t[U'ヲ'] = {"", "OW"};
        t[U'ヴ'] = {"V", "UW"};
        // The empty vowel also keeps ン from merging with a small kana after it, since KanaToPhones
        // merges only into a mora that has a vowel to replace.
        t[U'ン'] = {"N", ""};
        // Small vowels and glides, after a mora whose vowel they replace.
        t[U'ァ'] = {"", "AA"};
        t[U'ィ'] = {"", "IY"};
        t[U'ゥ'] = {"", "UW"};
        t[U'ェ'] = {"", "EH"};
        t[U'ォ'] = {"", "OW"};
        t[U'ャ'] = {"Y", "AA"};
        t[U'ュ'] = {"Y", "UW"};
        t[U'ョ'] = {"Y", "OW"};
        return t;
    }();
    return table;
}

// Each kana named here needs an entry in Kana(), because KanaToPhones fetches it with table.at,
// which throws on a missing key.
bool IsSmall(char32_t c) {
    return std::u32string(U"ァィゥェォャュョ").find(c) != std::u32string::npos;
}

// Onsets that already carry the glide of a following small ャュョ.
bool Palatal(const std::string& onset) {
    return onset == "SH" || onset == "CH" || onset == "JH";
}

// Skipping empty parts keeps double and leading spaces out of the spelling, so callers may pass a
// missing onset or vowel unchecked.
void Add(std::string& phones, const std::string& more) {
    if (more.empty())
        return;
    if (!phones.empty())
        phones += ' ';
    phones += more;
}
}  // namespace

// Works on the reading in katakana, one mora at a time. For "きゃ", キ gives K and IY, the small ャ
// adds the glide Y and replaces the vowel, and the result is "K Y AA". For "しゅ" the onset SH
// already holds the glide, so the result is "SH UW".
std::optional<std::string> KanaToPhones(const std::string& reading) {
    constexpr char32_t kHiraganaToKatakana = U'ァ' - U'ぁ';
    std::vector<char32_t> kana;
    for (char32_t c : DecodeUtf8(reading)) {
        if (c >= U'ぁ' && c <= U'ゖ')
            c += kHiraganaToKatakana;
        // Length marks, doubled consonants, pauses and spaces have no phone here, so "オハヨー" and
        // "オハヨ" are spelled alike. They go before the lookup, which would otherwise reject the
        // whole reading for them.
        if (c == U'ー' || c == U'ッ' || c == U'、' || c == U'。' || c == U' ' || c == U'　' || c == U'＾')
            continue;
        kana.push_back(c);
    }
    const auto& table = Kana();
    std::string phones;
    for (std::size_t i = 0; i < kana.size(); ++i) {
        auto it = table.find(kana[i]);
        if (it == table.end())
            return std::nullopt;
        std::string onset = it->second.onset;
        std::string vowel = it->second.vowel;
        if (i + 1 < kana.size() && IsSmall(kana[i + 1]) && !vowel.empty()) {
            const auto& small = table.at(kana[i + 1]);
            bool glide = std::string(small.onset) == "Y";
            // ウィ and ウォ are W; フィ is F; キャ is K Y; シャ is SH.
            if (onset.empty() && kana[i] == U'ウ')
                onset = "W";
            // The glide stands alone when there is no onset, which avoids a leading space.
            if (glide && !Palatal(onset))
                onset += onset.empty() ? "Y" : " Y";
            vowel = small.vowel;
            // The small kana is used up; without this step its vowel would be added a second time.
            ++i;
        }
        Add(phones, onset);
        Add(phones, vowel);
    }
    // Reached with nothing when the reading was empty or held only skipped marks.
    if (phones.empty())
        return std::nullopt;
    return phones;
}

// Keeps the order and any duplicates of the file. Only the first tab separates, so later tabs stay
// in the reading, and a line that begins with a tab has no text and is dropped.
std::vector<Phrase> ParsePhraseList(const std::string& content) {
    std::vector<Phrase> phrases;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF file in place, and it would become part of
        // the reading.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto tab = line.find('\t');
        Phrase phrase{line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)};
        if (phrase.reading.empty())
            phrase.reading = phrase.text;
        if (!phrase.text.empty())
            phrases.push_back(std::move(phrase));
    }
    return phrases;
}

// Everything before the first dash becomes lower case and everything after it upper case, so
// "zh_hans_cn" turns into "zh-HANS-CN". File names are compared with this form.
std::string NormaliseLocale(const std::string& locale) {
    std::string out = locale;
    std::replace(out.begin(), out.end(), '_', '-');
    auto dash = out.find('-');
    std::transform(out.begin(),
                   dash == std::string::npos ? out.end() : out.begin() + static_cast<std::ptrdiff_t>(dash),
                   out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (dash != std::string::npos) {
        std::transform(out.begin() + static_cast<std::ptrdiff_t>(dash), out.end(),
                       out.begin() + static_cast<std::ptrdiff_t>(dash),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return out;
}

// For "en_GB" this tries "en-GB.phrases", then "en.phrases", then the files that begin with "en-".
std::optional<std::filesystem::path> FindPhraseList(const std::filesystem::path& folder,
                                                    const std::string& locale) {
    auto normal = NormaliseLocale(locale);
    auto language = normal.substr(0, normal.find('-'));
    for (const auto& name : {normal, language}) {
        // A locale is a name, not a path.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            continue;
        auto path = folder / (name + ".phrases");
        if (std::filesystem::is_regular_file(path))
            return path;
    }
    // Another country's list of the same language (en-GB is heard with en-US), the first by name.
    if (language.empty() || language.find('/') != std::string::npos ||
        language.find("..") != std::string::npos)
        return std::nullopt;
    std::optional<std::filesystem::path> sibling;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing.
    // Entries come in no fixed order, so the smallest path is tracked to make the choice
    // repeatable.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        auto name = entry.path().filename().string();
        // The dash in the prefix keeps a longer language code that merely starts with the same
        // letters from matching.
        if (name.starts_with(language + "-") && name.ends_with(".phrases") && entry.is_regular_file(error) &&
            (!sibling || entry.path() < *sibling))
            sibling = entry.path();
    }
    return sibling;
}

}  // namespace lark::desktop
