#include "voice/tags/replace_voice.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "voice/tags/information.h"

namespace lark::voice {

namespace {

PerRun<std::shared_ptr<ReplaceVoice>> holder;

const std::string& WordIn(const ReplaceToVoice& entry, LanguageType lang, const char* argument) {
    switch (lang) {
        case LanguageType::Japanese:
            return entry.text;
        case LanguageType::English:
            return entry.english;
    }
    throw std::out_of_range(argument);
}

}  // namespace

ReplaceVoice& ReplaceVoice::Instance() {
    if (!holder.Get()) {
        holder = std::make_shared<ReplaceVoice>();
    }
    return *holder.Get();
}

std::string ReplaceVoice::GetCharacterVoiceFolder() const {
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
        if (entry && WordIn(*entry, lang, "lang") == text) {
            log::Info("ReplaceVoice.Maches - match: {}", entry->text);
            words.push_back(entry->text);
        }
    }
    return words;
}

std::shared_ptr<ReplaceToVoice> ReplaceVoice::Find(const std::string& text, LanguageType lang) {
    for (const auto& entry : ReplaceList()) {
        if (entry && WordIn(*entry, lang, "lang") == text) {
            return entry;
        }
    }
    log::Warning("ReplaceVoice.Find - {} is not found.", text);
    return nullptr;
}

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
