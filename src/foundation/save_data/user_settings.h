#pragma once
// The user's profile as each character knows it (name, honorific, accent of the name, birthday),
// the day of the last birthday greeting, and the installation's start counters and first-start
// flags. The profile is per character; counters and flags are global. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/save_data/date_time_json.h"
#include "platform/core/json.h"

namespace lark::foundation {

// A character record left by an older version.
struct CharacterData_JSON {
    int ID = 0;
    bool isDownloaded = false;
};
LARK_JSON_RECORD(CharacterData_JSON, ID, isDownloaded)

}  // namespace lark::foundation

namespace lark::foundation::SaveData {
// True when the user has used Lark before, the character is new, and no name was ever stored for it.
bool IsNeverSelectedCharacter(std::string_view characterId, bool isNew);
}  // namespace lark::foundation::SaveData

namespace lark::foundation::SaveData::UserSettings {

inline constexpr const char* kNameKey = "UserSetting-Name";
inline constexpr const char* kSuffixKey = "UserSetting-Suffix_key";
inline constexpr const char* kAccentKey = "CurrentAccentIndex";
inline constexpr const char* kBirthdayYearKey = "UserSetting-Birthday_Year";
inline constexpr const char* kBirthdayMonthKey = "UserSetting-Birthday_Month";
inline constexpr const char* kBirthdayDayKey = "UserSetting-Birthday_Day";
// 0 while the birthday is today's stand-in for one the user never gave; absent or 1 otherwise.
inline constexpr const char* kBirthdayGivenKey = "UserSetting-Birthday_Given";
inline constexpr const char* kLastBirthdayKey = "SAVE_DATA_USER_SETTING_LAST_BIRTHDAY";
inline constexpr const char* kLoginCountKey = "LOGIN_COUNT";
inline constexpr const char* kMicTutorialKey = "PLAYERSENTENCE";
inline constexpr const char* kFastStartUpKey = "FIREBASE_FAST_STARTUP";
inline constexpr const char* kGdprCheckKey = "FIREBASE_GDPRCHECK";
inline constexpr const char* kSelectedCharacterKey = "CurrentSelectedCharacterID";
inline constexpr const char* kElapsedDayKey = "KEY_ELAPSED_DAY";
inline constexpr const char* kDayElapsedKey = "WAS_DAY_ELAPSED_SINCE_LAST_SESSION";
inline constexpr const char* kCharacterDataPrefix = "CharacterData.";
inline constexpr int kMicTutorialShows = 3;

std::string UserName();
// A new name resets the accent position.
void SetUserName(const std::string& value);
void ResetUserName();
// "you" with English menus, "あなた" otherwise.
void InitUserName();

// -1 when unset or beyond the name.
int AccentIndex();
void SetAccentIndex(int value);
// The name with "＾" after the accented character: the reading given to the speech engine.
std::string AccentedUserName();

std::string SuffixKey();
void SetSuffixKey(const std::string& value);
// The honorific of the suffix key, in Japanese with Japanese subtitles.
std::string Suffix();
// The Japanese form of an honorific key ("Kun" gives "くん"); any other text comes back unchanged.
std::string JapaneseSuffix(const std::string& key);

int Birthday_Year();
void SetBirthday_Year(int value);
int Birthday_Month();
void SetBirthday_Month(int value);
int Birthday_Day();
void SetBirthday_Day(int value);
// Today's date, standing in for a birthday the user has not given.
void InitDefaultBirthday();
void ResetBirthday();
// False while the stored birthday is a stand-in: no birthday greeting then.
bool BirthdayGiven();
void SetBirthdayGiven(bool given);
void InitDefault();
// Called by the character switch once the new character is current.
void OnCharacterChanged();

std::optional<DateTime_JSON> lastBirthday();
void SetLastBirthday(const DateTime_JSON& value);
// Today is the birthday and the user has not been greeted for it today.
bool isTodayUserBirthday();
// 0 when no birthday is known.
int Age();

// Day 1 is the day of the first profile entry; -1 before it.
int ElapsedDay();
void InitializeElapsedDay();
// True at the first start on a new calendar date; remembers today when so.
bool WasDayElapsedSinceLastSession();

int LoginCount();
void SetLoginCount(int value);
int numberMicTutorialShowed();
void SetNumberMicTutorialShowed(int value);
bool isShowMicTutorial();
bool firebase_fastStartUp();
void SetFirebase_fastStartUp(bool value);
bool firebase_GDPRCheck();
void SetFirebase_GDPRCheck(bool value);
int CurrentSelectedCharacterID();
void SetCurrentSelectedCharacterID(int value);

void SaveCharacterData(const CharacterData_JSON& characterData);
// The legacy record of the selected character; nothing (and a notice) when it is missing or
// unreadable. No character data ships any more, so a found record names a character Lark lacks.
std::optional<CharacterData_JSON> LoadCharacterData();

// The caches follow the store only through these calls; tests and a restart clear them.
void ClearCaches();

}  // namespace lark::foundation::SaveData::UserSettings
