#pragma once
// The intent matcher: scores one recognised text against a character's intent table and reports
// the best intent, whose key is also the situation key of the reply lines. Patterns come from the
// server; each is compiled once per load, and a malformed or runaway one simply never matches.
//
// Built once per load of the talk data and then only read, so lookups may run on workers. Not for
// choosing the reply line itself, nor for masking filtered words.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/regex.h"
#include "stage/talk/talk_data.h"

namespace lark::stage::talk {

// The talk data repeat an entity or intent keyword.
class TalkDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DFC {
public:
    static constexpr const char* NGUseDesc = "99_NG word Intent";
    static constexpr const char* NGPhrase = "NGワード";
    static constexpr std::array<std::string_view, 4> exceptionWords{"いや", "もう", "女", "目"};
    static constexpr std::int32_t BEST_ANSWER_CHARACTER = 999999999;
    static constexpr int kPriorityScale = 1000;
    static constexpr int kMaxCandidates = 10;

    struct LookUpResult {
        std::string responseID;
        std::string phrase;
        std::string matchFlag;

        static LookUpResult Unmatch() { return {"Unmatch", "Unmatch", "false"}; }
        friend bool operator==(const LookUpResult&, const LookUpResult&) = default;
    };

    // Throws TalkDataError when a keyword repeats.
    DFC(const device::Regex& regex, const std::vector<Entity>& entities, const std::vector<Intent>& intents);
    // The compiled tables point into the records, which a move keeps in place and a copy would not.
    DFC(const DFC&) = delete;
    DFC& operator=(const DFC&) = delete;
    DFC(DFC&&) = default;

    // Builds both tables again from new talk data; not while a lookup runs.
    void UpdateContent(const IntentsEntitiesJsonContainer& container);

    // Keeps the order; drops empty texts, single non-kanji characters and single-kanji exception words.
    static std::vector<std::string> EvaluateResult(const std::vector<std::string>& texts);
    static bool IsKanji(char32_t c);
    // The pattern that a phrase keyword or entity word stands for.
    static std::string PatternOf(std::string_view source);

    // True when an intent matched. `bestAnswer` tells the caller to look no further.
    bool LookUp(std::string_view input, LookUpResult& lookUpResult, bool& bestAnswer, std::string& intentID,
                std::int32_t& searchScore) const;

    const Entity* FindEntity(std::string_view keyword) const;
    const Intent* FindIntent(std::string_view keyword) const;
    // The intents in the order of the file.
    const std::vector<Intent>& Intents() const { return intents_; }
    // The sources whose patterns did not compile, with the reason.
    const std::vector<std::pair<std::string, std::string>>& InvalidPatterns() const { return invalid_; }

private:
    using Pattern = std::shared_ptr<const device::CompiledRegex>;

    struct CompiledPhrase {
        const Phrase* phrase = nullptr;
        Pattern pattern;
        // Indices into entities_ of the ids that resolved, in the order named.
        std::vector<std::size_t> entities;
    };
    struct CompiledIntent {
        std::vector<CompiledPhrase> phrases;
        std::int32_t weight = 0;
        bool filtered = false;
    };
    struct CompiledEntity {
        std::vector<std::pair<std::string, Pattern>> words;
    };

    void Build(const std::vector<Entity>& entities, const std::vector<Intent>& intents);
    Pattern CompileSource(std::string_view source);

    const device::Regex& regex_;
    std::vector<Entity> entityRecords_;
    std::vector<Intent> intents_;
    std::map<std::string, std::size_t, std::less<>> endic_;
    std::map<std::string, std::size_t, std::less<>> indic_;
    std::vector<CompiledEntity> entities_;
    std::vector<CompiledIntent> compiled_;
    std::vector<std::pair<std::string, std::string>> invalid_;
};

}  // namespace lark::stage::talk
