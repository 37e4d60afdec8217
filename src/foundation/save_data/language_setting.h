#pragma once
// The language choices: menus, subtitles, how recognised speech is shown, the recognition language
// (each per character) and whether analytics may be sent (for the installation). The numbers are
// the stored format.
#include <string_view>

namespace lark::foundation {

enum class MenuHyouji : int { Nihongo = 0, Eigo = 1 };
enum class JimakuHyouji : int { Nihongo = 0, Eigo = 1, Nashi = 2 };
enum class OnseiNinshikiHyouji : int { Nihongo = 0, Eigo = 1, Nashi = 2 };
enum class VoiceRecognitionLanguageType : int {
    Nihongo = 0,
    Eigo_US = 1,
    Eigo_IE = 2,
    Eigo_CA = 3,
    Eigo_SG = 4,
    Eigo_NZ = 5,
    Eigo_ZA = 6,
    Eigo_AU = 7,
    Eigo_ID = 8,
    Eigo_GB = 9,
};
enum class FirebaseDataTransmissionMode : int { ON = 0, OFF = 1 };

}  // namespace lark::foundation

namespace lark::foundation::SaveData::UserSettings::LanguageSetting {

inline constexpr const char* kMenuKey = "MENU";
inline constexpr const char* kJimakuKey = "JIMAKU_HYOUJI";
inline constexpr const char* kOnseiNinshikiKey = "ONSEI_NINSHIKI_HYOUJI";
inline constexpr const char* kVoiceRecognitionKey = "VOICE_RECOGNITION_LANGUAGE";
inline constexpr const char* kGdprKey = "GDPR";

// Values outside the enumerations come back as they were stored.
int menuHyouji();
// Switches the localisation first (announcing a change), then stores the value.
void SetMenuHyouji(int value);
int JimakuHyouji();
void SetJimakuHyouji(int value);
int OnseiNinshikiHyouji();
void SetOnseiNinshikiHyouji(int value);
int VoiceRecognitionLanguage();
void SetVoiceRecognitionLanguage(int value);
// Of a given character, read and written directly.
int GetVoiceRecognitionLanguage(std::string_view characterId);
void SetVoiceRecognitionLanguage(std::string_view characterId, int value);
int FirebaseDataTransmission();
void SetFirebaseDataTransmission(int value);

// After a character switch: re-applies the character's choices, or fills the missing ones
// (menus in the device's language, Japanese for the rest).
void ResetLanguageSetting();
// Whether the device's language is Japanese, as the recogniser reports it.
bool IsJapaneseDeviceSetting();

}  // namespace lark::foundation::SaveData::UserSettings::LanguageSetting
