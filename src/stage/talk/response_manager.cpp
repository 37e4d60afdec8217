/*
 * Loads a vocabulary from JSON at creation and answers texts by plain substring search. OnCreate
 * stores each vocabulary under its trigger and files the trigger under its priority; Answer walks
 * those lists from VeryHigh to VeryLow, stops at the first vocabulary with a word in one of the
 * texts and plays one of its lines. Both PlayResult forms only start the trace and hand over to
 * Answer.
 */
#include "stage/talk/response_manager.h"

#include <algorithm>
#include <memory>

#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage::talk {
namespace {

constexpr std::array kPriorities = {Vocabulary::Priority::VeryHigh, Vocabulary::Priority::High,
                                    Vocabulary::Priority::Normal, Vocabulary::Priority::Low,
                                    Vocabulary::Priority::VeryLow};

// An empty word is found in every text, so a vocabulary listing one answers whatever is said.
bool Contains(const std::string& text, const std::string& word) {
    return text.find(word) != std::string::npos;
}

}  // namespace

Vocabulary::Vocabulary(std::string trigger, std::vector<std::string> words,
                       std::vector<std::string> speakPartIDs)
    : Trigger(std::move(trigger)), Words(std::move(words)), SpeakPartIDs(std::move(speakPartIDs)) {}

// The number comes straight from the JSON, so values outside 1 to 5 are possible: 0 or 9 is filed
// as Normal.
Vocabulary::Priority Vocabulary::GetPriority() const {
    const bool known =
        priority >= static_cast<int>(Priority::VeryHigh) && priority <= static_cast<int>(Priority::VeryLow);
    return known ? static_cast<Priority>(priority) : Priority::Normal;
}

bool Vocabulary::IsEmpty(const Vocabulary& vocab) {
    return vocab.Trigger.empty() || vocab.Words.empty();
}

const char* Vocabulary::PriorityName(Priority priority) {
    switch (priority) {
        case Priority::VeryHigh:
            return "VeryHigh";
        case Priority::High:
            return "High";
        case Priority::Normal:
            return "Normal";
        case Priority::Low:
            return "Low";
        case Priority::VeryLow:
            return "VeryLow";
    }
    return "Normal";
}

void ResponseManager::OnCreate() {
    // Creates all five lists up front, so each priority has an entry even when no vocabulary uses
    // it.
    for (auto priority : kPriorities) {
        vocabs2_[priority];
    }
    const auto parsed = FromJsonText<VocabulariesJSON>(vocabularyJson);
    for (const auto& vocab : parsed.vocabularies) {
        if (!vocabs_.emplace(vocab.Trigger, vocab).second) {
            throw VocabularyError("the vocabulary names the trigger \"" + vocab.Trigger + "\" twice");
        }
        // Filed only after vocabs_ has accepted the trigger, which is why the at() in Answer
        // always finds it.
        vocabs2_[vocab.GetPriority()].push_back(vocab.Trigger);
    }
}

void ResponseManager::OnStart() {
    dic_ = {{"おはよう", ohayo}, {"こんにちは", konnichiwa}, {"こんばんは", konbanwa}, {"おやすみ", oyasumi}};
    log::Info("\"おはようございま~す\" contains \"おはよう\": {}",
              Contains("おはようございま~す", "おはよう"));
}

void ResponseManager::OnUpdate() {
    if (update) {
        // Cleared before playing, so one switch-on gives one answer, even if PlayResult throws.
        update = false;
        PlayResult(input);
    }
}

void ResponseManager::PlayResult(const std::string& texts) {
    Answer("Input : " + texts, {texts});
}

void ResponseManager::PlayResult(const std::vector<std::string>& texts) {
    std::string trace = "Input : ";
    for (const auto& each : texts) {
        trace += each + "\n";
    }
    Answer(std::move(trace), texts);
}

void ResponseManager::Answer(std::string trace, const std::vector<std::string>& texts) {
    for (auto priority : kPriorities) {
        for (const auto& trigger : vocabs2_[priority]) {
            const auto& vocab = vocabs_.at(trigger);
            // Any word in any text is enough: the word "天気" is heard in "今日の天気は".
            const bool heard = std::ranges::any_of(vocab.Words, [&texts](const std::string& word) {
                return std::ranges::any_of(texts,
                                           [&word](const std::string& each) { return Contains(each, word); });
            });
            if (!heard) {
                continue;
            }
            std::string id;
            // Without line ids nothing is drawn and the player is called with an empty id.
            if (!vocab.SpeakPartIDs.empty()) {
                const int pick = Engine().Random().Range(0, static_cast<int>(vocab.SpeakPartIDs.size()));
                id = vocab.SpeakPartIDs[static_cast<std::size_t>(pick)];
            }
            trace += std::string("\nPriority : ") + Vocabulary::PriorityName(priority) + "\nResult : " + id;
            // The player reports a missing line at once, before it returns.
            const auto missing = std::make_shared<bool>(false);
            voice::SpeakPartPlayer::Play(id, {}, [missing](voice::LineEnd end) {
                if (end == voice::LineEnd::Missing) {
                    *missing = true;
                }
            });
            if (*missing) {
                trace += "\n NULL";
            }
            if (text) {
                text->text = trace;
            }
            // The first vocabulary heard settles the answer, even if its line is missing; less
            // urgent ones are not tried.
            return;
        }
    }
    trace += "\nResult : Error!!";
    if (text) {
        text->text = trace;
    }
    // Reached only when no vocabulary was heard. Both the audio source and the clip may be left
    // unset, and then only the trace tells of it.
    if (source && error) {
        source->SetClip(error);
        source->SetLoop(false);
        source->Play();
    }
}

}  // namespace lark::stage::talk
