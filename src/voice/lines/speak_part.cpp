/*
 * Turns lines and their phrases from JSON into objects and back, compares and copies them, and
 * finds the clip of a recorded phrase. FromJson ties each phrase to its line, and Phrase::Clip
 * depends on that tie because the bundle name comes from the line. RequestIdOf computes an id from
 * a text alone, which Phrase::GetHashCode applies to the phrase's text.
 */
#include "voice/lines/speak_part.h"

#include <fmt/format.h>

#include "platform/core/text.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/voices_manager.h"
#include "voice/tags/information.h"

namespace lark::voice {

namespace {

constexpr std::int32_t kHashSeed = 5381;
constexpr std::uint32_t kHashMix = 1566083941u;

// Leaves the field as it was when the key is missing or null, so a record may omit what should
// keep its default.
template <class T>
void Read(const Json& json, const char* key, T& field) {
    if (auto it = json.find(key); it != json.end() && !it->is_null()) {
        json_detail::ReadField(*it, field, key);
    }
}

PhrasePtr PhraseFromJson(const Json& json) {
    auto phrase = std::make_shared<Phrase>();
    int type = 0;
    Read(json, "type", type);
    // Only 1 means Voice; a missing type or any other number becomes TTS.
    phrase->type = type == 1 ? PhraseType::Voice : PhraseType::TTS;
    Read(json, "tag", phrase->tag);
    Read(json, "text", phrase->text);
    Read(json, "phonetictext", phrase->phonetictext);
    Read(json, "localizetext", phrase->localizetext);
    Read(json, "clipName", phrase->clipName);
    if (auto it = json.find("details"); it != json.end() && it->is_array()) {
        // An empty array still creates the list. Null details mean that no array was given, and
        // SamePhrase and ToJson keep the two cases apart.
        phrase->details = std::make_shared<std::vector<PhraseDetail>>();
        for (const Json& cue : *it) {
            PhraseDetail detail;
            Read(cue, "facialExpression", detail.facialExpression);
            Read(cue, "motion", detail.motion);
            Read(cue, "timeInMilliseconds", detail.timeInMilliseconds);
            phrase->details->push_back(std::move(detail));
        }
    }
    return phrase;
}

bool SamePhrase(Phrase& a, Phrase& b) {
    if (a.type != b.type || a.tag != b.tag || a.text != b.text || a.localizetext != b.localizetext ||
        a.phonetictext != b.phonetictext || a.clipName != b.clipName) {
        return false;
    }
    if (static_cast<bool>(a.details) != static_cast<bool>(b.details)) {
        return false;
    }
    return !a.details || *a.details == *b.details;
}

}  // namespace

std::string PhraseDetail::ToString() const {
    return fmt::format("{}, {}, {}", facialExpression, motion, timeInMilliseconds);
}

// Hashes the text as UTF-16 units in two 32-bit chains, a for units 0, 2, 4 and so on, b for units
// 1, 3, 5, then joins them. For a text of the single letter "a" the first chain becomes 177573 ^
// 97 = 177604, the second stays 5381, and the id is 372029373. The result is signed, so an id can
// begin with a minus sign. A change to any step gives other ids for the same texts.
std::string RequestIdOf(const std::string& value) {
    const std::u32string points = text::ToCodePoints(value);
    std::u16string units;
    for (char32_t cp : points) {
        // A code point above 0xFFFF takes two units: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    std::uint32_t a = kHashSeed;
    std::uint32_t b = kHashSeed;
    // A zero unit ends the hash just as the end of the text does; what follows it does not count.
    for (std::size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        a = (a * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) {
            break;
        }
        b = (b * 33u) ^ units[i + 1];
    }
    const auto hash = static_cast<std::int32_t>(a + b * kHashMix);
    return std::to_string(hash);
}

// Tries the clip already set, then the bundle of the owning line, then the VoicesManager index.
// What is found is not stored in clip, so the next call looks it up again. A phrase without an
// owner gives null before the index is asked.
device::ClipHandle Phrase::Clip() const {
    if (clip || clipName.empty()) {
        return clip;
    }
    const SpeakPart* owner = speakPart.Get();
    if (owner == nullptr) {
        return nullptr;
    }
    if (BundleAccess* bundles = Bundles()) {
        if (auto found = bundles->GetClip(owner->BundleName(), clipName)) {
            return found;
        }
    }
    if (VoicesManager* index = VoicesManager::instances.Get().Get()) {
        return index->LoadAudio(clipName);
    }
    return nullptr;
}

std::string Phrase::GetHashCode() const {
    return RequestIdOf(text);
}

// Replaces each slash, so "a/b" reads "a_b", and gives an empty text when unset. ToJson writes the
// stored form instead.
std::string SpeakPart::UseDescription() const {
    return _useDescription ? text::ReplaceAll(*_useDescription, "/", "_") : std::string();
}

std::vector<std::string> SpeakPart::TargetCostumeIDArray() const {
    return _targetCostumeIDArray.value_or(std::vector<std::string>{});
}

// Bundles go by the inAppID with its dots replaced: "a.b" becomes "a_b". Lookups in BundleAccess
// need this form.
std::string SpeakPart::BundleName() const {
    return text::ReplaceAll(inAppID, ".", "_");
}

std::string SpeakPart::ToString() const {
    return fmt::format("id:[{}] text:[{}] face:{} motion:{}", id, text, faceId, motionId);
}

std::string SpeakPart::GetCharacterVoiceFolder() const {
    IInformation* information = FindInformation::informationImplementation();
    return information ? information->GetCharacterFolderVoiceData(characterID) : std::string();
}

// A shallow copy: phrases and continuation are shared with the source, so a change to a phrase
// shows in both lines, and its speakPart still refers to the line it was set for.
SpeakPartPtr SpeakPart::Copy() const {
    auto copy = std::make_shared<SpeakPart>();
    copy->id = id;
    copy->inAppID = inAppID;
    copy->characterID = characterID;
    copy->continueSpeakPart = continueSpeakPart;
    copy->text = text;
    copy->localizeText = localizeText;
    copy->phrazeList = phrazeList;
    copy->faceId = faceId;
    copy->motionId = motionId;
    copy->_useDescription = _useDescription;
    copy->_targetCostumeIDArray = _targetCostumeIDArray;
    copy->isSkipOhayou = isSkipOhayou;
    return copy;
}

// Two nulls are equal, one null is not. Descriptions are compared as UseDescription gives them, so
// "a/b" equals "a_b" and unset equals empty. The faceId, motionId and continueSpeakPart take no
// part.
bool SpeakPart::Compare(const SpeakPart* a, const SpeakPart* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->id != b->id || a->inAppID != b->inAppID || a->characterID != b->characterID ||
        a->text != b->text || a->localizeText != b->localizeText ||
        a->phrazeList.size() != b->phrazeList.size() || a->UseDescription() != b->UseDescription() ||
        a->TargetCostumeIDArray() != b->TargetCostumeIDArray() || a->isSkipOhayou != b->isSkipOhayou) {
        return false;
    }
    for (std::size_t i = 0; i < a->phrazeList.size(); ++i) {
        Phrase* pa = a->phrazeList[i].get();
        Phrase* pb = b->phrazeList[i].get();
        if (pa == nullptr || pb == nullptr) {
            if (pa != pb) {
                return false;
            }
            continue;
        }
        if (!SamePhrase(*pa, *pb)) {
            return false;
        }
    }
    return true;
}

SpeakPartPtr SpeakPart::FromJson(const Json& json) {
    if (!json.is_object()) {
        throw JsonError(std::string("expected an object for SpeakPart, got ") + json.type_name());
    }
    try {
        auto line = std::make_shared<SpeakPart>();
        Read(json, "id", line->id);
        Read(json, "inAppID", line->inAppID);
        Read(json, "characterID", line->characterID);
        Read(json, "text", line->text);
        Read(json, "localizeText", line->localizeText);
        Read(json, "faceId", line->faceId);
        Read(json, "motionId", line->motionId);
        Read(json, "isSkipOhayou", line->isSkipOhayou);
        if (auto it = json.find("_useDescription"); it != json.end() && it->is_string()) {
            line->_useDescription = it->get<std::string>();
        }
        if (auto it = json.find("_targetCostumeIDArray"); it != json.end() && it->is_array()) {
            line->_targetCostumeIDArray = it->get<std::vector<std::string>>();
        }
        if (auto it = json.find("phrazeList"); it != json.end() && it->is_array()) {
            for (const Json& phrase : *it) {
                line->phrazeList.push_back(PhraseFromJson(phrase));
                line->phrazeList.back()->speakPart = Ref<SpeakPart>(line.get());
            }
        }
        if (auto it = json.find("continueSpeakPart"); it != json.end() && it->is_object()) {
            line->continueSpeakPart = FromJson(*it);
        }
        return line;
    } catch (const nlohmann::json::exception& error) {
        // Errors of the JSON library leave as JsonError, the type also thrown above for a value
        // that is no object, so callers need not know the library's own types.
        throw JsonError(error.what());
    }
}

Json SpeakPart::ToJson() const {
    Json record;
    record["id"] = id;
    record["inAppID"] = inAppID;
    record["characterID"] = characterID;
    record["continueSpeakPart"] = continueSpeakPart ? continueSpeakPart->ToJson() : Json(nullptr);
    record["text"] = text;
    record["localizeText"] = localizeText;
    Json phrases = Json::array();
    for (const auto& phrase : phrazeList) {
        Json p;
        p["type"] = static_cast<int>(phrase->type);
        p["tag"] = phrase->tag;
        p["text"] = phrase->text;
        p["phonetictext"] = phrase->phonetictext;
        p["localizetext"] = phrase->localizetext;
        p["clipName"] = phrase->clipName;
        // Without cues the key is left out, not written as an empty array, so reading the record
        // back gives null details again.
        if (phrase->details) {
            Json cues = Json::array();
            for (const auto& cue : *phrase->details) {
                cues.push_back({{"facialExpression", cue.facialExpression},
                                {"motion", cue.motion},
                                {"timeInMilliseconds", cue.timeInMilliseconds}});
            }
            p["details"] = cues;
        }
        phrases.push_back(p);
    }
    record["phrazeList"] = phrases;
    record["faceId"] = faceId;
    record["motionId"] = motionId;
    record["_useDescription"] = _useDescription ? Json(*_useDescription) : Json(nullptr);
    record["_targetCostumeIDArray"] = _targetCostumeIDArray ? Json(*_targetCostumeIDArray) : Json(nullptr);
    record["isSkipOhayou"] = isSkipOhayou;
    return record;
}

std::shared_ptr<KakinFlag> KakinFlag::FromJson(const Json& json) {
    auto list = std::make_shared<KakinFlag>();
    if (auto it = json.find("speakParts"); it != json.end() && it->is_array()) {
        for (const Json& line : *it) {
            // One unreadable line throws, and the whole list is lost with it.
            list->speakParts.push_back(SpeakPart::FromJson(line));
        }
    }
    return list;
}

bool KakinFlag::Compare(const std::vector<SpeakPartPtr>& a, const std::vector<SpeakPartPtr>& b) {
    // Two empty lists count as different, so true means that there was at least one line and that
    // all matched in order.
    if (a.empty() || b.empty() || a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SpeakPart::Compare(a[i].get(), b[i].get())) {
            return false;
        }
    }
    return true;
}

}  // namespace lark::voice
