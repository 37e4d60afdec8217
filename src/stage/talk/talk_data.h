#pragma once
// The records of a character's talk data: the intent table that the matcher scores a recognised
// text against, and the list of words masked in the user's shown utterance. Both arrive as JSON
// text assets of the character's function script bundle, and both can come from the server.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.h"
#include "platform/device/web.h"

namespace lark::stage::talk {

// A named list of synonym patterns that phrases refer to by keyword.
struct Entity {
    std::string keyword;
    std::vector<std::string> words;

    Entity() = default;
    // An entity whose only word is its keyword.
    explicit Entity(std::string keyword);
    const std::string& ToString() const { return keyword; }
};

// One pattern of an intent (not a spoken phrase of a voice line).
struct Phrase {
    std::string keyword;
    std::vector<std::string> EntitiesID;
    std::vector<std::string> phraseKeys;
};

struct Intent {
    // The intent key, which is also the situation key of its reply lines.
    std::string keyword;
    std::vector<std::string> response;
    std::vector<Phrase> phrases;
    // The priority weight: every thousandth of it outweighs one matched character.
    double yuusenJuni = 0;

    Intent() = default;
    Intent(std::string keyword, std::vector<Phrase> phrases);
};

struct IntentsEntitiesJsonContainer {
    std::vector<Entity> entities;
    std::vector<Intent> intents;
};

LARK_JSON_RECORD(Entity, keyword, words)
LARK_JSON_RECORD(Phrase, keyword, EntitiesID, phraseKeys)
LARK_JSON_RECORD(Intent, keyword, response, phrases, yuusenJuni)
LARK_JSON_RECORD(IntentsEntitiesJsonContainer, entities, intents)

// The filtered words of the shown utterance.
struct NGWords {
    std::vector<std::string> words;

    // Lower-cases every word where the recogniser hands over lower-cased text (Android); elsewhere
    // the words stay as written.
    void SetNGWordsToLowerCase();
    // The list at the address; nothing when the fetch fails. Text that is not a list throws
    // JsonError. Blocks, so call it from a worker.
    static std::optional<NGWords> DownloadNGWords(const std::string& url);
};

LARK_JSON_RECORD(NGWords, words)

// Fetches talk data text in the background. `json` is empty while the fetch runs, then holds the
// text or DOWNLOAD_FAILED.
class DFCUpdater {
public:
    static constexpr const char* DOWNLOAD_FAILED = "DOWNLOAD_FAILED";

    explicit DFCUpdater(std::string url);
    std::string json() const;

private:
    std::shared_ptr<device::WebRequest> request_;
};

// Lower-cases Latin, Greek and Cyrillic letters (full-width Latin included) as the "en-US" rules
// do; every other character stays.
std::string LowerCase(std::string_view text);

}  // namespace lark::stage::talk
