#pragma once
// Text rules of the speech engine: the reading notation (kana with "＾" after the mora where the
// pitch falls), full-width text for the Japanese analyser, and which voice reads a text.
#include <optional>
#include <string>
#include <vector>

namespace lark::desktop {

// One accent phrase of a reading: "ひ＾のこ" is ヒノコ, accent 1 of 3 morae.
struct Reading {
    std::string katakana;
    int accent = 0;  // morae before the fall; 0 is flat
    int morae = 0;
};

// Nothing for a reading that holds anything but kana, "ー" and one "＾".
std::optional<Reading> ParseReading(const std::string& notation);

// A reading-notation text split into its parts: kana runs (accent phrases) and what lies between
// them (punctuation, spaces), in order.
struct ReadingPart {
    std::string text;
    bool kana = false;
};
std::vector<ReadingPart> SplitReading(const std::string& notation);

// ASCII as full-width characters, as the Japanese analyser sees the text.
std::string ToFullWidth(const std::string& text);
// The text without "＾".
std::string WithoutAccentMarks(const std::string& text);

// True when the text holds Latin letters and no Japanese: flite reads it; anything else goes to
// the Japanese voice, which also reads digits and dates.
bool IsEnglishText(const std::string& text);

// Lines of at most `maxCharacters`, cut at line breaks, then at sentence ends, then at commas and
// spaces, and only then anywhere.
std::vector<std::string> SplitForSpeech(const std::string& text, std::size_t maxCharacters);

std::vector<char32_t> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::vector<char32_t>& text);

}  // namespace lark::desktop
