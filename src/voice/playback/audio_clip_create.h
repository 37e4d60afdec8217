#pragma once
// Turns a line and the lines chained behind it into clips: fills the tags, writes the subtitle,
// plays recorded words in place of synthesis where one exists, sends the rest to the speech engine
// and hands the ordered phrases on once every clip is in. It works on copies of the line's
// phrases, so that preparing a line never changes it for its next use.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "voice/lines/speak_part.h"

namespace lark::voice {

class ITagProcessor;

class AudioClipCreate : public std::enable_shared_from_this<AudioClipCreate> {
public:
    using EditPhraseText = std::function<std::string(const std::string& baseString)>;
    using OnGenerateClips = std::function<void(std::vector<PhrasePtr> clips)>;
    using OnGenerateScripts = std::function<void(const std::string& script)>;

    // Told before a synthesis request goes out; emptied after.
    static inline PerRun<Event<>> OnBeforeSynthesizeTTSStart;
    // A one-shot edit of the text of the next synthesised phrase.
    static inline PerRun<EditPhraseText> ReplaceString;

    AudioClipCreate(SpeakPartPtr speakPart, std::shared_ptr<ITagProcessor> tagReplace);

    void SetGeneratedClips(OnGenerateClips completed) { onComplete = std::move(completed); }
    void SetOnGeneratedScripts(OnGenerateScripts generated) { onGeneratedScripts = std::move(generated); }
    // Told when a line's clips were ready but playback was no longer wanted.
    void SetOnDropped(std::function<void()> dropped) { onDropped = std::move(dropped); }

    void GenerateScripts();
    void GenerateScripts(const SpeakPart* line);
    // Prepares one line of the chain; throws std::invalid_argument for a line outside it.
    void GenerateClips(const SpeakPart* line);
    std::vector<std::string> ReplaceTag(const Phrase& phrase);
    device::ClipHandle GetAudioClipFromText(const std::string& text);
    void OnGeneratedVoice(const std::string& uniqueId, device::ClipHandle clip);
    void OnCompleted();

    const SpeakPartPtr& SpeakPart() const { return speakPart; }
    const std::vector<SpeakPartPtr>& AllSpeakPart() const { return allSpeakPart; }
    // The working phrases of a chained line, after the tag step.
    const std::vector<PhrasePtr>& WorkingList(const lark::voice::SpeakPart* line) const;
    bool IsUpTalk = false;

private:
    SpeakPartPtr speakPart;
    std::vector<SpeakPartPtr> allSpeakPart;
    std::map<const lark::voice::SpeakPart*, std::vector<PhrasePtr>> phraseListList;
    std::set<const lark::voice::SpeakPart*> speakPartScriptGenerated;
    std::shared_ptr<ITagProcessor> tagReplace;
    std::vector<PhrasePtr> ttsPhraseList;
    std::vector<PhrasePtr> toPlayPhraseList;
    OnGenerateClips onComplete;
    OnGenerateScripts onGeneratedScripts;
    std::function<void()> onDropped;
    bool walking = false;
    bool handedOn = true;
};

}  // namespace lark::voice
