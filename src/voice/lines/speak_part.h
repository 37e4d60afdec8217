#pragma once
// Voice lines. A line (SpeakPart) is a list of phrases, each either text for the speech engine or
// a recorded clip, each with timed face and motion cues. A line may name the line that follows it.
// Lines arrive in the content bundles' line lists (KakinFlag) as JSON records with the field
// names below, or are built at run time by a feature.
//
// Lines are shared: a line list owns its lines, a player holds the line it plays, and the
// catalogue watches them through Refs, which die once the last owner lets go (an unloaded bundle).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"

namespace lark::content {
class Costume;
}

namespace lark::voice {

enum class PhraseType : int { TTS = 0, Voice = 1 };

// One cue: a face and/or a motion trigger, fired this long after the phrase's audio starts.
struct PhraseDetail {
    std::string facialExpression;
    std::string motion;
    int timeInMilliseconds = 0;

    PhraseDetail() = default;
    PhraseDetail(std::string facialExpression, std::string motion, int timeInMilliseconds)
        : facialExpression(std::move(facialExpression)),
          motion(std::move(motion)),
          timeInMilliseconds(timeInMilliseconds) {}
    std::string ToString() const;
    friend bool operator==(const PhraseDetail&, const PhraseDetail&) = default;
};

class SpeakPart;
using SpeakPartPtr = std::shared_ptr<SpeakPart>;
using CueList = std::shared_ptr<std::vector<PhraseDetail>>;

class Phrase {
public:
    PhraseType type = PhraseType::TTS;
    std::string tag;
    std::string text;
    std::string phonetictext;
    std::string localizetext;
    device::ClipHandle clip;
    std::string clipName;
    // Null means no cue list at all; phrases split from one phrase share their list.
    CueList details;
    // The line that owns the phrase; its bundle holds the phrase's clip.
    Ref<SpeakPart> speakPart;

    PhraseType Type() const { return type; }
    const std::string& Tag() const { return tag; }
    const std::string& Text() const { return text; }
    const std::string& PhoneticText() const { return phonetictext; }
    const std::string& Localizetext() const { return localizetext; }
    const std::string& ClipName() const { return clipName; }

    // The phrase's audio: its own clip, else the clip named clipName in its line's bundle, else the
    // clip of that name shipped with the application; null when none. Resolved on every read.
    device::ClipHandle Clip() const;
    void SetClip(device::ClipHandle value) { clip = std::move(value); }

    // The request id of the phrase for the speech engine: a hash of its text, as decimal text.
    std::string GetHashCode() const;

    std::shared_ptr<Phrase> Copy() const { return std::make_shared<Phrase>(*this); }
};
using PhrasePtr = std::shared_ptr<Phrase>;

class SpeakPart final : public Trackable {
public:
    std::string id;
    std::string inAppID;
    std::string characterID;
    SpeakPartPtr continueSpeakPart;
    std::string text;
    std::string localizeText;
    std::vector<PhrasePtr> phrazeList;
    std::string faceId;
    std::string motionId;
    std::optional<std::string> _useDescription;
    std::optional<std::vector<std::string>> _targetCostumeIDArray;
    bool isSkipOhayou = false;

    // The catalogue key: the stored key with every '/' as '_'; "" when none is stored.
    std::string UseDescription() const;
    void SetUseDescription(std::string value) { _useDescription = std::move(value); }
    std::vector<std::string> TargetCostumeIDArray() const;
    void SetTargetCostumeIDArray(std::vector<std::string> value) { _targetCostumeIDArray = std::move(value); }
    // The bundle that holds the line's clips: inAppID with every '.' as '_'.
    std::string BundleName() const;

    std::vector<PhrasePtr>& PhraseList() { return phrazeList; }
    const std::vector<PhrasePtr>& PhraseList() const { return phrazeList; }
    const SpeakPartPtr& ContinueSpeakPart() const { return continueSpeakPart; }
    void SetContinueSpeakPart(SpeakPartPtr next) { continueSpeakPart = std::move(next); }

    std::string ToString() const;
    // The voice-data folder of the line's character, from the information provider.
    std::string GetCharacterVoiceFolder() const;
    std::string GetCharacterLive2DFolder() const { return GetCharacterVoiceFolder(); }

    // A new line with the same fields; it shares the phrases and the continuation.
    SpeakPartPtr Copy() const;

    // Content equality. Fills missing phrase texts with "" on the way, as stored content expects.
    static bool Compare(const SpeakPart* a, const SpeakPart* b);

    // Reads a stored line record (and the lines nested behind it). Throws JsonError.
    static SpeakPartPtr FromJson(const Json& json);
    Json ToJson() const;
};

// A line list of a content bundle.
class KakinFlag final : public Trackable {
public:
    std::vector<SpeakPartPtr> speakParts;

    static std::shared_ptr<KakinFlag> FromJson(const Json& json);
    static bool Compare(const std::vector<SpeakPartPtr>& a, const std::vector<SpeakPartPtr>& b);
};

// A line to say for a costume, as the costume change lists them.
struct SpeakPart_CostumeItem {
    SpeakPartPtr speakPart;
    std::shared_ptr<content::Costume> costume;
};

// The 32-bit string hash used for request ids, as signed decimal text.
std::string RequestIdOf(const std::string& text);

}  // namespace lark::voice
