/*
 * Loads the recorded words of a voice folder and looks them up by their exact text. The first
 * lookup fetches the list through the loader, for the folder that the character information names,
 * and the singleton keeps it for later lookups. A recording that fails to load costs only its own
 * clip, while an exception in reading the list leaves no entries at all.
 */
#include "voice/tags/replace_voice.h"

#include <stdexcept>

#include "platform/assets/bundle_archive.h"
#include "platform/assets/resources.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "voice/tags/information.h"
#include "voice/wav/wav_utility.h"

namespace lark::voice {

namespace {

PerRun<std::shared_ptr<ReplaceVoice>> holder;

// The returned reference points into the entry, so it is valid only while the entry lives. The
// throw is reached only by a number outside the enum, and its message names the caller's
// parameter.
const std::string& WordIn(const ReplaceToVoice& entry, LanguageType lang, const char* argument) {
    switch (lang) {
        case LanguageType::Japanese:
            return entry.text;
        case LanguageType::English:
            return entry.english;
    }
    throw std::out_of_range(argument);
}

constexpr const char* kReplaceRoot = "ReplaceData/";
constexpr const char* kListName = "ReplaceWords";
constexpr const char* kNameType = "ReplaceToVoiceForName";

// One recording of the folder; none when it is missing or not a WAV file.
device::ClipHandle LoadRecording(const assets::Resources& resources, const std::string& folder,
                                 const std::string& fileName) {
    // File names come with the content: a name with a folder in it could leave the folder.
    if (fileName.empty() || fileName.find('/') != std::string::npos || !assets::IsSafeAssetName(fileName)) {
        log::Warning("ReplaceVoice - refused recording name {}", fileName);
        return nullptr;
    }
    const auto bytes = resources.LoadText(folder + fileName + ".wav");
    if (!bytes) {
        log::Warning("ReplaceVoice - the recording {} is missing", fileName);
        return nullptr;
    }
    try {
        // A conversion that throws is caught here, so one bad file does not reach the handler in
        // LoadShippedReplaceWords, which would drop the whole list.
        return std::make_shared<const device::AudioClip>(WavUtility::ToAudioClip(*bytes, 0, fileName));
    } catch (const std::exception& error) {
        log::Warning("ReplaceVoice - the recording {} cannot be read: {}", fileName, error.what());
        return nullptr;
    }
}

}  // namespace

ReplaceEntries LoadShippedReplaceWords(const std::string& voiceFolder) {
    // Without a runtime there is no Engine() to take the resources from, so this check must come
    // first.
    if (voiceFolder.empty() || !Runtime::Exists()) {
        return {};
    }
    const auto& resources = assets::Resources::Of(Engine());
    const std::string folder = kReplaceRoot + voiceFolder + "/";
    const auto text = resources.LoadText(folder + kListName);
    if (!text) {
        return {};
    }
    ReplaceEntries entries;
    try {
        const Json list = ParseJson(*text);
        for (const Json& item : list.value("entries", Json::array())) {
            if (!item.is_object()) {
                continue;
            }
            std::shared_ptr<ReplaceToVoice> entry;
            // The type has to be known before the object is made, since only a name entry has room
            // for the second recording. The fields common to both kinds are then filled through
            // the base pointer.
            if (item.value("type", "") == kNameType) {
                auto name = std::make_shared<ReplaceToVoiceForName>();
                name->upTalkFileName = item.value("upTalkFileName", "");
                name->upTalkClip = LoadRecording(resources, folder, name->upTalkFileName);
                entry = name;
            } else {
                entry = std::make_shared<ReplaceToVoice>();
            }
            entry->text = item.value("text", "");
            entry->english = item.value("english", "");
            entry->fileName = item.value("fileName", "");
            entry->characterID = item.value("characterID", 0);
            // An entry without its recording still translates; its word is synthesised.
            entry->clip = LoadRecording(resources, folder, entry->fileName);
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception& error) {
        log::Error("ReplaceVoice - the recorded words cannot be read: {}", error.what());
        // Entries read before the exception are dropped too, so callers never see half a list.
        return {};
    }
    return entries;
}

ReplaceVoice& ReplaceVoice::Instance() {
    if (!holder.Get()) {
        holder = std::make_shared<ReplaceVoice>();
    }
    return *holder.Get();
}

std::string ReplaceVoice::GetCharacterVoiceFolder() const {
    // Without character information the folder is empty, for which LoadShippedReplaceWords returns
    // no entries.
    IInformation* information = FindInformation::informationImplementation();
    return information ? information->GetCharacterFolderVoiceData(characterID) : std::string();
}

const ReplaceEntries& ReplaceVoice::ReplaceList() {
    if (!replaceList) {
        // The recorded words do not change while the application runs.
        replaceList = loader.Get() ? loader.Get()(GetCharacterVoiceFolder()) : ReplaceEntries{};
    }
    return *replaceList;
}

std::vector<std::string> ReplaceVoice::Maches(const std::string& text, LanguageType lang) {
    std::vector<std::string> words;
    for (const auto& entry : ReplaceList()) {
        // The match may be on the English word, but what is collected is the Japanese one. Two
        // entries with the same word give it twice.
        if (entry && WordIn(*entry, lang, "lang") == text) {
            log::Info("ReplaceVoice.Maches - match: {}", entry->text);
            words.push_back(entry->text);
        }
    }
    return words;
}

// Returns the first match in list order. The caller shares ownership of the entry and must be
// ready for null.
std::shared_ptr<ReplaceToVoice> ReplaceVoice::Find(const std::string& text, LanguageType lang) {
    for (const auto& entry : ReplaceList()) {
        if (entry && WordIn(*entry, lang, "lang") == text) {
            return entry;
        }
    }
    log::Warning("ReplaceVoice.Find - {} is not found.", text);
    return nullptr;
}

// An empty optional means that no entry matched; an entry whose target word is empty gives an
// empty string instead. Unlike Find, a miss is not logged.
std::optional<std::string> ReplaceVoice::Translator(const std::string& text, LanguageType fromLang,
                                                    LanguageType toLang) {
    for (const auto& entry : ReplaceList()) {
        if (entry && WordIn(*entry, fromLang, "lang") == text) {
            return WordIn(*entry, toLang, "toLang");
        }
    }
    return std::nullopt;
}

}  // namespace lark::voice
