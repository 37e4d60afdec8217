#pragma once
// Phrase lists of the recogniser. A list is a UTF-8 text resource, one phrase a line:
//   TEXT<TAB>READING
// TEXT is what is reported when the phrase is heard. READING is how it sounds: kana for
// Japanese ("おはよう" or "オハヨー"), words for English; without it the text is its own reading.
// Empty lines and lines starting with "#" are skipped. Lists are files named after the locale
// ("ja-JP.phrases") or its language ("ja.phrases") in the recogniser's phrase folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lark::desktop {

struct Phrase {
    std::string text;
    std::string reading;
};

std::vector<Phrase> ParsePhraseList(const std::string& content);
// The list for a locale ("ja-JP" or "ja_JP"): the locale's own file, else its language's.
std::optional<std::filesystem::path> FindPhraseList(const std::filesystem::path& folder,
                                                    const std::string& locale);
// "ja_jp" -> "ja-JP".
std::string NormaliseLocale(const std::string& locale);

// Kana as phones of the English acoustic model: "オハヨー" -> "OW HH AA Y OW". Nothing when the
// reading holds anything but kana.
std::optional<std::string> KanaToPhones(const std::string& reading);

}  // namespace lark::desktop
