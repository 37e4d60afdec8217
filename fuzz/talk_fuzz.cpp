// The talk data: the intent table with its entities (scored against what the user said, here the
// tail of the input), the filtered words, the keyword vocabulary and the recogniser's phrase lists.
// The first byte picks which one the rest of the input is read as.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>

#include "platform/desktop/recogniser_phrases.h"
#include "platform/desktop/regex_engine.h"
#include "stage/talk/dfc.h"
#include "stage/talk/response_manager.h"
#include "stage/talk/talk_data.h"
#include "support/harness.h"

namespace {

using namespace lark;
using namespace lark::stage::talk;

constexpr std::size_t kMaxUtterance = 256;

void Intents(const std::string& table, const std::string& utterance) {
    static const std::unique_ptr<device::Regex> regex = desktop::NewRegexEngine();
    try {
        const auto container = FromJsonText<IntentsEntitiesJsonContainer>(table);
        const DFC dfc(*regex, container.entities, container.intents);
        for (const std::string& text : DFC::EvaluateResult({utterance, LowerCase(utterance)})) {
            DFC::LookUpResult result;
            bool best = false;
            std::string intent;
            std::int32_t score = 0;
            if (dfc.LookUp(text, result, best, intent, score) && dfc.FindIntent(intent) == nullptr) {
                std::abort();  // a match names an intent the table does not have
            }
        }
    } catch (const JsonError&) {
    } catch (const TalkDataError&) {
    }
}

void FilteredWords(const std::string& text) {
    try {
        FromJsonText<NGWords>(text).SetNGWordsToLowerCase();
    } catch (const JsonError&) {
    }
}

void Vocabularies(const std::string& text) {
    try {
        for (const Vocabulary& vocabulary : FromJsonText<VocabulariesJSON>(text).vocabularies) {
            Vocabulary::PriorityName(vocabulary.GetPriority());
        }
    } catch (const JsonError&) {
    }
}

void PhraseList(const std::string& text) {
    for (const desktop::Phrase& phrase : desktop::ParsePhraseList(text)) {
        desktop::KanaToPhones(phrase.reading);
        desktop::NormaliseLocale(phrase.text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Runtime();
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const std::string utterance = input.ConsumeRandomLengthString(kMaxUtterance);
            Intents(input.ConsumeRemainingBytesAsString(), utterance);
            break;
        }
        case 1:
            FilteredWords(input.ConsumeRemainingBytesAsString());
            break;
        case 2:
            Vocabularies(input.ConsumeRemainingBytesAsString());
            break;
        default:
            PhraseList(input.ConsumeRemainingBytesAsString());
            break;
    }
    return 0;
}
