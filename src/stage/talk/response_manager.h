#pragma once
// A stand-alone test bench that answers a typed or recognised text by keyword: a vocabulary file
// lists triggers with words and the ids of the lines that may answer, grouped by priority, and the
// first vocabulary (most urgent first) with a word in the text says one of its lines. It acts only
// when its `update` flag is switched on and shows its trace in a text element.
//
// Not the home screen's conversation, which goes through the intent matcher.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/audio_source.h"
#include "platform/assets/bundles.h"
#include "platform/core/json.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace lark::stage::talk {

struct Vocabulary {
    enum class Priority { VeryHigh = 1, High = 2, Normal = 3, Low = 4, VeryLow = 5 };
    static constexpr int kDefaultPriority = static_cast<int>(Priority::Normal);

    std::string Trigger;
    std::vector<std::string> Words;
    std::vector<std::string> SpeakPartIDs;
    int priority = kDefaultPriority;

    Vocabulary() = default;
    Vocabulary(std::string trigger, std::vector<std::string> words, std::vector<std::string> speakPartIDs);

    // The stored priority when it is one of the five, Normal otherwise.
    Priority GetPriority() const;
    void SetPriority(Priority value) { priority = static_cast<int>(value); }
    static bool IsEmpty(const Vocabulary& vocab);
    static const char* PriorityName(Priority priority);
};

struct VocabulariesJSON {
    std::vector<Vocabulary> vocabularies;

    VocabulariesJSON() = default;
    explicit VocabulariesJSON(std::vector<Vocabulary> vocabularies) : vocabularies(std::move(vocabularies)) {}
};

LARK_JSON_RECORD(Vocabulary, Trigger, Words, SpeakPartIDs, priority)
LARK_JSON_RECORD(VocabulariesJSON, vocabularies)

class VocabularyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResponseManager : public Component {
public:
    static constexpr const char* kShippedLinesCharacter = "C001";

    // Set on the scene object.
    std::string vocabularyJson;
    Ref<ui::Text> text;
    Ref<assets::AudioSource> source;
    Ref<assets::AudioClipAsset> ohayo, konnichiwa, konbanwa, oyasumi, error;
    bool update = false;
    std::string input;

    // Runs the texts through the vocabularies, most urgent first, and says the answer.
    void PlayResult(const std::string& text);
    void PlayResult(const std::vector<std::string>& texts);

    const std::map<std::string, Vocabulary>& vocabs() const { return vocabs_; }
    const std::map<Vocabulary::Priority, std::vector<std::string>>& vocabs2() const { return vocabs2_; }
    const std::map<std::string, Ref<assets::AudioClipAsset>>& dic() const { return dic_; }

protected:
    // Throws VocabularyError for a repeated trigger and JsonError for text that is no vocabulary.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Answer(std::string trace, const std::vector<std::string>& texts);

    std::map<std::string, Vocabulary> vocabs_;
    // Priority -> triggers in the order added.
    std::map<Vocabulary::Priority, std::vector<std::string>> vocabs2_;
    std::map<std::string, Ref<assets::AudioClipAsset>> dic_;
};

}  // namespace lark::stage::talk
