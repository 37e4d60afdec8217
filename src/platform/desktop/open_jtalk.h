#pragma once
// Japanese speech through Open JTalk. The tool reads one line only and silently cuts it near 340
// characters, so longer or multi-line text is spoken line by line; its leading and trailing
// silence is trimmed. It takes no user dictionary: for a text that holds a headword, or for a
// reading, the text is cut into words with the entries added, those words become a scratch
// dictionary of their own, and the tool reads the text with that.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/speech_voice.h"
#include "platform/device/audio.h"

namespace lark::desktop {

struct SpeechTools {
    std::string openJTalk = "open_jtalk";
    std::string mecab = "mecab";
    std::string dictionaryIndexer = "/usr/lib/mecab/mecab-dict-index";
    std::filesystem::path dictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    std::filesystem::path voice = "/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice";
    std::string flite = "flite";
};

// A headword and its reading in notation ("ひ＾のこ").
struct ReadingEntry {
    std::string midashi;
    std::string yomi;
};

struct Speech {
    device::AudioClip clip;
    // The tool's text analysis and labels, line after line: tests read the accents here.
    std::string trace;
};

// Gaps between spoken lines, and the silence kept at either end.
constexpr double kPauseBetweenLines = 0.25;

class OpenJTalk {
public:
    OpenJTalk(SpeechTools tools, std::filesystem::path scratch);

    // Throws NativeError when the tool fails. `entries` are used only when the text holds one.
    Speech Speak(const std::string& text, bool isReading, const JapaneseVoice& voice,
                 const std::vector<ReadingEntry>& entries);

    // The dictionary line of an entry, or empty when the entry cannot be one.
    static std::string EntryLine(const ReadingEntry& entry);

private:
    Speech SpeakLine(const std::string& line, const JapaneseVoice& voice,
                     const std::vector<ReadingEntry>& entries, const std::filesystem::path& work);
    // A scratch dictionary for the line with the entries, or empty to use the tool's own.
    std::filesystem::path BuildDictionary(const std::string& fullWidthLine,
                                          const std::vector<ReadingEntry>& entries,
                                          const std::filesystem::path& work);
    const std::filesystem::path& Links();

    SpeechTools tools;
    std::filesystem::path scratch;
    std::filesystem::path links;
};

// Drops leading and trailing silence, keeping a little of each.
void TrimSilence(device::AudioClip& clip);
// Appends `next`, after `pause` seconds of silence when `clip` is not empty.
void AppendSpeech(device::AudioClip& clip, const device::AudioClip& next, double pause);

}  // namespace lark::desktop
