/*
 * Compiles entities and intents into regex tables, then scores one text against them. Build turns
 * keywords and words into patterns and links each phrase by index to the entities it names; LookUp
 * walks the tables in order, first the phrases and then the words of the entities they name, and
 * reports the highest score. A score is the matched length plus the intent's weight, so one step
 * of priority counts as much as 1000 matched UTF-16 units. LookUp only reads, while Build replaces
 * the tables, so pointers into the records end with the next Build.
 */
#include "stage/talk/dfc.h"

#include <algorithm>
#include <limits>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace lark::stage::talk {
namespace {

constexpr std::int32_t kMaxScore = std::numeric_limits<std::int32_t>::max();

// Priorities come from the server: a weight past the score's range saturates instead of wrapping,
// so a huge priority still makes the best answer.
std::int32_t WeightOf(double yuusenJuni) {
    // The negated test also sends NaN to 0, along with zero and negative priorities; a plain "<=
    // 0" would let NaN through.
    if (!(yuusenJuni > 0)) {
        return 0;
    }
    const double weight = yuusenJuni * DFC::kPriorityScale;
    // A priority of 2.5 gives 2500, while 3000000 gives 3000000000, past the 32-bit range, and
    // becomes kMaxScore. The comparison has to come before the cast, because converting an
    // out-of-range double to an integer is undefined.
    return weight < static_cast<double>(kMaxScore) ? static_cast<std::int32_t>(weight) : kMaxScore;
}

// Adds in 64 bits, since a saturated weight plus a match length would overflow 32. A 5-unit match
// with weight 2000 scores 2005.
std::int32_t ScoreOf(std::size_t length, std::int32_t weight) {
    const auto sum = static_cast<std::int64_t>(std::min<std::size_t>(length, kMaxScore)) + weight;
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, kMaxScore));
}

// The views and the pointer refer to the matcher's own tables, so a candidate copies no strings
// but must not outlive them.
struct Candidate {
    std::int32_t score = 0;
    std::string_view word;
    const Phrase* phrase = nullptr;
    std::string_view intent;
};

}  // namespace

// The regex engine is held by reference and must outlive the matcher.
DFC::DFC(const device::Regex& regex, const std::vector<Entity>& entities, const std::vector<Intent>& intents)
    : regex_(regex) {
    Build(entities, intents);
}

void DFC::UpdateContent(const IntentsEntitiesJsonContainer& container) {
    Build(container.entities, container.intents);
}

// A source that raises NativeError is noted in invalid_ and yields a null pattern, which LookUp
// treats as no match, so one bad keyword does not stop the load.
DFC::Pattern DFC::CompileSource(std::string_view source) {
    try {
        return regex_.Compile(PatternOf(source));
    } catch (const NativeError& error) {
        invalid_.emplace_back(std::string(source), error.what());
        return nullptr;
    }
}

void DFC::Build(const std::vector<Entity>& entities, const std::vector<Intent>& intents) {
    // Built aside, so that a failed build leaves the tables as they were.
    std::vector<Entity> records = entities;
    std::map<std::string, std::size_t, std::less<>> endic;
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (!endic.emplace(records[k].keyword, k).second) {
            throw TalkDataError("the talk data name the entity \"" + records[k].keyword + "\" twice");
        }
    }
    std::map<std::string, std::size_t, std::less<>> indic;
    for (std::size_t k = 0; k < intents.size(); ++k) {
        if (!indic.emplace(intents[k].keyword, k).second) {
            throw TalkDataError("the talk data name the intent \"" + intents[k].keyword + "\" twice");
        }
    }
    // intents_ and endic_ must be in place before the loops below, which store pointers into
    // intents_ and indices taken from endic_.
    entityRecords_ = std::move(records);
    intents_ = intents;
    endic_ = std::move(endic);
    indic_ = std::move(indic);
    invalid_.clear();
    entities_.clear();
    compiled_.clear();
    // entities_ is filled in the order of entityRecords_, so one index from endic_ serves both.
    for (const auto& entity : entityRecords_) {
        auto& compiled = entities_.emplace_back();
        for (const auto& word : entity.words) {
            compiled.words.emplace_back(PatternOf(word), CompileSource(word));
        }
    }
    for (const auto& intent : intents_) {
        auto& compiled = compiled_.emplace_back();
        compiled.weight = WeightOf(intent.yuusenJuni);
        compiled.filtered = intent.keyword == NGUseDesc;
        for (const auto& phrase : intent.phrases) {
            auto& slot = compiled.phrases.emplace_back();
            slot.phrase = &phrase;
            slot.pattern = CompileSource(phrase.keyword);
            for (const auto& id : phrase.EntitiesID) {
                // An id that names no entity is dropped silently; the phrase keeps its others.
                if (auto it = endic_.find(id); it != endic_.end()) {
                    slot.entities.push_back(it->second);
                }
            }
        }
    }
    for (const auto& [source, reason] : invalid_) {
        log::Warning("talk pattern \"{}\" never matches: {}", source, reason);
    }
}

std::vector<std::string> DFC::EvaluateResult(const std::vector<std::string>& texts) {
    std::vector<std::string> kept;
    for (const auto& candidate : texts) {
        if (candidate.empty()) {
            continue;
        }
        // Length is counted in UTF-16 units: "あ" is dropped, "猫" is kept and "女" is dropped as an
        // exception word. "いや" has two units and is kept here; LookUp turns it away.
        if (text::Utf16Length(candidate) == 1) {
            const char32_t c = text::ToCodePoints(candidate).front();
            if (!IsKanji(c) || std::ranges::find(exceptionWords, candidate) != exceptionWords.end()) {
                continue;
            }
        }
        kept.push_back(candidate);
    }
    return kept;
}

// Covers three ideograph blocks. The repetition mark 々 (U+3005) lies outside them and counts as
// non-kanji.
bool DFC::IsKanji(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FCF) || (c >= 0xF900 && c <= 0xFAFF);
}

std::string DFC::PatternOf(std::string_view source) {
    std::string pattern;
    pattern.reserve(source.size());
    for (char c : source) {
        // Going byte by byte works on UTF-8 because these ASCII values never occur inside a longer
        // character. "ice-cream?" becomes "ice cream", so ? and ! never reach the regex as
        // operators.
        if (c == '?' || c == '!') {
            continue;
        }
        pattern += c == '-' ? ' ' : c;
    }
    return pattern;
}

// Null for an unknown keyword; the pointer holds until the next UpdateContent.
const Entity* DFC::FindEntity(std::string_view keyword) const {
    auto it = endic_.find(keyword);
    return it == endic_.end() ? nullptr : &entityRecords_[it->second];
}

const Intent* DFC::FindIntent(std::string_view keyword) const {
    auto it = indic_.find(keyword);
    return it == indic_.end() ? nullptr : &intents_[it->second];
}

bool DFC::LookUp(std::string_view input, LookUpResult& lookUpResult, bool& bestAnswer, std::string& intentID,
                 std::int32_t& searchScore) const {
    if (std::ranges::find(exceptionWords, input) != exceptionWords.end()) {
        lookUpResult = LookUpResult::Unmatch();
        intentID.clear();
        bestAnswer = false;
        searchScore = -1;
        return false;
    }
    // This case fills in a result flagged "true" and an intentID but still returns false, so the
    // return value alone does not tell it from a plain miss.
    if (input.find("**") != std::string_view::npos) {
        lookUpResult = {NGUseDesc, NGPhrase, "true"};
        intentID = NGUseDesc;
        bestAnswer = false;
        searchScore = -1;
        return false;
    }
    bestAnswer = false;
    const std::string lowered = LowerCase(input);
    // A single character other than a kanji is too little to match anything on.
    const bool tooShort = text::Utf16Length(lowered) == 1 && !IsKanji(text::ToCodePoints(lowered).front());
    std::vector<Candidate> candidates;
    candidates.reserve(kMaxCandidates);
    // Each entity belongs to the first phrase that names it: (entity, intent, phrase), in that order.
    struct Named {
        std::size_t entity;
        std::size_t intent;
        const Phrase* phrase;
    };
    std::vector<Named> named;
    std::vector<bool> isNamed(entities_.size(), false);

    const auto recorded = [&candidates](std::string_view word, std::string_view intent) {
        const bool hasWord =
            std::ranges::any_of(candidates, [&](const Candidate& c) { return c.word == word; });
        const bool hasIntent =
            std::ranges::any_of(candidates, [&](const Candidate& c) { return c.intent == intent; });
        return hasWord && hasIntent;
    };
    const auto matchLength = [&lowered](const Pattern& pattern) -> std::optional<std::size_t> {
        if (!pattern) {
            return std::nullopt;
        }
        auto match = pattern->Match(lowered);
        if (!match) {
            return std::nullopt;
        }
        return text::Utf16Length(std::string_view(lowered).substr(match->offset, match->length));
    };

    const auto search = [&]() {
        for (std::size_t i = 0; i < compiled_.size(); ++i) {
            const auto& intent = compiled_[i];
            const std::string_view key = intents_[i].keyword;
            for (const auto& slot : intent.phrases) {
                for (std::size_t entity : slot.entities) {
                    // Claiming comes before the filter check, so an entity first named by the
                    // filtered intent stays with it and its words are passed over in the second
                    // pass.
                    if (!isNamed[entity] && !entityRecords_[entity].keyword.empty()) {
                        isNamed[entity] = true;
                        named.push_back({entity, i, slot.phrase});
                    }
                }
                if (intent.filtered || tooShort) {
                    continue;
                }
                const auto length = matchLength(slot.pattern);
                if (!length) {
                    continue;
                }
                // The cap is tested after a match, so a full list ends the search only when a
                // further hit turns up. The return leaves the whole search, entity pass included.
                if (candidates.size() >= kMaxCandidates) {
                    return;
                }
                if (recorded(slot.phrase->keyword, key)) {
                    continue;
                }
                const auto& added = candidates.emplace_back(
                    Candidate{ScoreOf(*length, intent.weight), slot.phrase->keyword, slot.phrase, key});
                // A priority of 1000000 gets here, as its weight of 1000000000 is past the
                // threshold. Earlier candidates were all below it, so the pick after the search
                // still chooses this one.
                if (added.score >= BEST_ANSWER_CHARACTER) {
                    bestAnswer = true;
                    return;
                }
            }
        }
        for (const auto& [entity, i, phrase] : named) {
            const auto& intent = compiled_[i];
            if (intent.filtered || tooShort) {
                continue;
            }
            for (const auto& [word, pattern] : entities_[entity].words) {
                const auto length = matchLength(pattern);
                if (!length) {
                    continue;
                }
                if (candidates.size() >= kMaxCandidates) {
                    return;
                }
                if (recorded(word, intents_[i].keyword)) {
                    continue;
                }
                const auto& added = candidates.emplace_back(
                    Candidate{ScoreOf(*length, intent.weight), word, phrase, intents_[i].keyword});
                if (added.score >= BEST_ANSWER_CHARACTER) {
                    bestAnswer = true;
                    return;
                }
                // One recorded word per entity is enough. A word skipped as already recorded does
                // not reach this line, so the next word is tried.
                break;
            }
        }
    };
    search();

    if (candidates.empty()) {
        lookUpResult = LookUpResult::Unmatch();
        intentID.clear();
        searchScore = -1;
        return false;
    }
    const Candidate* best = &candidates.front();
    for (const auto& candidate : candidates) {
        // Strictly greater keeps the earliest of equal scores, so a phrase hit wins over an entity
        // hit of the same score.
        if (candidate.score > best->score) {
            best = &candidate;
        }
    }
    intentID = std::string(best->intent);
    searchScore = best->score;
    // After an entity hit this is the keyword of the phrase that named the entity, not the word
    // that matched.
    lookUpResult = {intentID, best->phrase->keyword, "true"};
    return true;
}

}  // namespace lark::stage::talk
