#pragma once
// Recorded words: a Japanese word (and its English form) with a recorded clip. A synthesised
// phrase whose whole text is such a word plays the recording instead; the library's subtitles
// translate a word through the same list.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/device/audio.h"

namespace lark::voice {

enum class LanguageType : int { Japanese = 0, English = 1 };

class ReplaceToVoice {
public:
    virtual ~ReplaceToVoice() = default;
    std::string text;
    std::string english;
    std::string fileName;
    device::ClipHandle clip;
    int characterID = 0;

    const std::string& Text() const { return text; }
    const std::string& English() const { return english; }
    const std::string& FileName() const { return fileName; }
    const device::ClipHandle& Clip() const { return clip; }
};

// A name, with a second recording spoken with rising intonation, as in a call.
class ReplaceToVoiceForName final : public ReplaceToVoice {
public:
    std::string upTalkFileName;
    device::ClipHandle upTalkClip;

    const device::ClipHandle& GetNameClip(bool isUpTalk) const { return isUpTalk ? upTalkClip : clip; }
};

using ReplaceEntries = std::vector<std::shared_ptr<ReplaceToVoice>>;

// The recorded words shipped in the resource folder "ReplaceData/<voiceFolder>/": the list
// ReplaceWords.json and one WAV file per recording. A missing or unreadable list gives no entries;
// an entry whose recording is missing or unreadable has no clip, so its word is synthesised.
ReplaceEntries LoadShippedReplaceWords(const std::string& voiceFolder);

class ReplaceVoice {
public:
    static ReplaceVoice& Instance();
    // Where the entries come from: the shipped recorded words of the voice folder. Set at start.
    static inline PerRun<std::function<ReplaceEntries(const std::string& voiceFolder)>> loader;

    std::string characterID;

    // Every entry, loaded once from the shipped resources.
    const ReplaceEntries& ReplaceList();
    std::string GetCharacterVoiceFolder() const;
    // The Japanese words of the entries whose word in lang equals text.
    std::vector<std::string> Maches(const std::string& text, LanguageType lang);
    std::shared_ptr<ReplaceToVoice> Find(const std::string& text, LanguageType lang);
    std::optional<std::string> Translator(const std::string& text, LanguageType fromLang,
                                          LanguageType toLang);

private:
    std::optional<ReplaceEntries> replaceList;
};

}  // namespace lark::voice
