/*
 * Lets the packer try patterns and sample utterances on the application's own matching code.
 * PatternCompiles tests one pattern on an engine of its own, while a Matcher builds its engine and
 * talk data once and then answers many lookups. Spoken and Reading take a sample apart into the
 * text without its reading and the reading alone.
 */
#include "matcher.h"

#include "platform/core/error.h"
#include "platform/desktop/regex_engine.h"
#include "stage/talk/talk_data.h"

namespace lark::pack {

namespace {

stage::talk::IntentsEntitiesJsonContainer TalkOf(const nlohmann::ordered_json& talk) {
    return talk.get<stage::talk::IntentsEntitiesJsonContainer>();
}

}  // namespace

bool PatternCompiles(const std::string& pattern, std::string& error) {
    try {
        desktop::NewRegexEngine()->Compile(stage::talk::DFC::PatternOf(pattern));
        return true;
    } catch (const NativeError& failure) {
        error = failure.what();
        return false;
    }
}

// dfc_ is built from *regex_, so regex_ must stay declared first in the class.
Matcher::Matcher(const nlohmann::ordered_json& talk)
    : regex_(desktop::NewRegexEngine()), dfc_(*regex_, TalkOf(talk).entities, TalkOf(talk).intents) {}

// Cuts out each 《…》 and joins the rest; an opening mark that is never closed drops all that
// follows it.
std::string Matcher::Spoken(const std::string& sample) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        auto open = sample.find("《", at);
        out += sample.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos) {
            return out;
        }
        auto close = sample.find("》", open);
        if (close == std::string::npos) {
            return out;
        }
        at = close + std::string("》").size();
    }
}

std::string Matcher::Reading(const std::string& sample) {
    auto open = sample.find("《");
    auto close = sample.rfind("》");
    // A sample without a reading serves as its own reading.
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return sample;
    }
    // Offsets are bytes: in 七時に起こして《しちじにおこして》 the marks stand at 21 and 48, so 48 - 21 - 3 = 24
    // bytes are taken from byte 24.
    return sample.substr(open + std::string("《").size(), close - open - std::string("《").size());
}

std::string Matcher::LookUp(const std::string& text) const {
    stage::talk::DFC::LookUpResult result;
    bool bestAnswer = false;
    std::string intentID;
    std::int32_t score = 0;
    // A masked text reports the filtered-word intent without counting as a match.
    dfc_.LookUp(text, result, bestAnswer, intentID, score);
    return intentID;
}

}  // namespace lark::pack
