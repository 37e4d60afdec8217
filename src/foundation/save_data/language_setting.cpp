/*
 * Reads and writes the language choices as plain integers. Choices of the current character are
 * read through GetIntSetting, which also moves an old bare key, and written straight to the
 * character's key; the analytics choice stays under its bare key. ResetLanguageSetting brings the
 * choices in line after a switch of character and, when no menu choice exists, asks
 * IsJapaneseDeviceSetting for a starting language.
 */
#include "foundation/save_data/language_setting.h"

#include <exception>
#include <string>

#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/device/recogniser.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::foundation::SaveData::UserSettings::LanguageSetting {
namespace {

void StoreForCurrent(const char* key, int value) {
    Store().SetInt(GetKeyForCurrentCharacter(key), value);
}

}  // namespace

int menuHyouji() {
    return GetIntSetting(kMenuKey, 0);
}

void SetMenuHyouji(int value) {
    LocalizationMain::SetCurrentLanguage(static_cast<LanguageType>(value));
    StoreForCurrent(kMenuKey, value);
}

int JimakuHyouji() {
    return GetIntSetting(kJimakuKey, 0);
}

void SetJimakuHyouji(int value) {
    StoreForCurrent(kJimakuKey, value);
}

int OnseiNinshikiHyouji() {
    return GetIntSetting(kOnseiNinshikiKey, 0);
}

void SetOnseiNinshikiHyouji(int value) {
    StoreForCurrent(kOnseiNinshikiKey, value);
}

int VoiceRecognitionLanguage() {
    return GetIntSetting(kVoiceRecognitionKey, 0);
}

void SetVoiceRecognitionLanguage(int value) {
    StoreForCurrent(kVoiceRecognitionKey, value);
}

int GetVoiceRecognitionLanguage(std::string_view characterId) {
    // The bare key is not looked at here: a value not yet moved to a character reads as 0.
    return Store().GetInt(GetKeyForCharacter(characterId, kVoiceRecognitionKey), 0);
}

void SetVoiceRecognitionLanguage(std::string_view characterId, int value) {
    Store().SetInt(GetKeyForCharacter(characterId, kVoiceRecognitionKey), value);
}

int FirebaseDataTransmission() {
    return Store().GetInt(kGdprKey, 0);
}

void SetFirebaseDataTransmission(int value) {
    Store().SetInt(kGdprKey, value);
}

void ResetLanguageSetting() {
    // All four answers are taken before anything is written, as the setters below create the very
    // keys being asked about.
    const bool hasMenu = HasKey(kMenuKey);
    const bool hasJimaku = HasKey(kJimakuKey);
    const bool hasRecognition = HasKey(kVoiceRecognitionKey);
    const bool hasDisplay = HasKey(kOnseiNinshikiKey);
    if (hasMenu && hasJimaku && hasRecognition && hasDisplay) {
        // Writing back what was just read still matters: SetMenuHyouji also switches the running
        // localisation to this character's language.
        SetMenuHyouji(menuHyouji());
        SetJimakuHyouji(JimakuHyouji());
        SetVoiceRecognitionLanguage(VoiceRecognitionLanguage());
        SetOnseiNinshikiHyouji(OnseiNinshikiHyouji());
        return;
    }
    if (hasMenu) {
        SetMenuHyouji(menuHyouji());
    } else {
        SetMenuHyouji(static_cast<int>(IsJapaneseDeviceSetting() ? MenuHyouji::Nihongo : MenuHyouji::Eigo));
    }
    // A choice that exists is left as stored; only the menu language has to be applied at once.
    if (!hasJimaku) {
        SetJimakuHyouji(static_cast<int>(foundation::JimakuHyouji::Nihongo));
    }
    if (!hasRecognition) {
        SetVoiceRecognitionLanguage(static_cast<int>(VoiceRecognitionLanguageType::Nihongo));
    }
    if (!hasDisplay) {
        SetOnseiNinshikiHyouji(static_cast<int>(foundation::OnseiNinshikiHyouji::Nihongo));
    }
}

bool IsJapaneseDeviceSetting() {
    const auto& device = Runtime::Current().Device();
    std::string language;
    if (device.recogniser != nullptr) {
        try {
            language = device.recogniser->GetSystemLanguage();
        } catch (const std::exception& error) {
            // This text matches none of the names compared below, so a failed query counts as not
            // Japanese.
            language = "GetLanguage -> 言語取得に失敗！！";
            Debug::Log("LanguageSetting.IsJapaneseDeviceSetting - Exception Message : " +
                       std::string(error.what()));
        }
    } else if (device.system != nullptr) {
        // Reached only without a recogniser; the code "ja" is turned into a name the comparison
        // below accepts.
        language = device.system->Language() == "ja" ? "日本語" : device.system->Language();
    }
    return language == "日本語" || language == "japanese" || language == "Japanese";
}

}  // namespace lark::foundation::SaveData::UserSettings::LanguageSetting
