/*
 * Keeps the user's name, honorific, birthday, counters and flags. Settings of the current
 * character go through the migrating readers and the per-character key; the login count, the flags
 * and the day records sit under bare keys. The name, the birthday and the elapsed-day anchor are
 * also cached in memory, and their setters update cache and store together. The caches do not
 * notice a change of character, so OnCharacterChanged has to run after each switch.
 */
#include "foundation/save_data/user_settings.h"

#include "foundation/debug/debug.h"
#include "foundation/dialogs/messenger.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"

namespace lark::foundation::SaveData {

bool IsNeverSelectedCharacter(std::string_view characterId, bool isNew) {
    device::Preferences& store = Store();
    // With a login count of 0 this is false for every character. A name still under the bare key
    // also counts as a past choice, as it has not been moved to a character yet.
    return UserSettings::LoginCount() != 0 && isNew && !store.HasKey(UserSettings::kNameKey) &&
           !store.HasKey(GetKeyForCharacter(characterId, UserSettings::kNameKey));
}

}  // namespace lark::foundation::SaveData

namespace lark::foundation::SaveData::UserSettings {
namespace {

constexpr int kUnset = -1;
constexpr std::string_view kAccentMark = "＾";

PerRun<std::optional<std::string>> userName{};
PerRun<int> birthdayYear{kUnset};
PerRun<int> birthdayMonth{kUnset};
PerRun<int> birthdayDay{kUnset};
// Follows the birthday caches across a character switch.
PerRun<bool> birthdayGiven{true};
PerRun<std::optional<DateTime_JSON>> elapsedAnchor{};

void StoreIntForCurrent(const char* key, int value) {
    Store().SetInt(GetKeyForCurrentCharacter(key), value);
}

int LoadBirthdayPart(int& cache, const char* key, const char* missing) {
    // A negative cache means not loaded. A part missing from the store stays negative, so each
    // call looks again and picks it up once it is stored.
    if (cache < 0) {
        cache = GetIntSetting(key, kUnset);
        if (cache < 0) {
            Debug::Log(missing);
        }
    }
    return cache;
}

bool Flag(const char* key) {
    // A flag that was never stored reads as true.
    return Store().GetInt(key, 1) != 0;
}

void SetFlag(const char* key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

void ShowLoadFailure(const std::string& text) {
    Messenger::ShowNotice(text);
}

}  // namespace

std::string UserName() {
    // An empty name is treated as not loaded and read again on each call; a non-empty one is kept
    // until it is set or reset.
    if (!userName->has_value() || (*userName)->empty()) {
        userName = GetStringSetting(kNameKey, "");
        if ((*userName)->empty()) {
            Debug::Log("ユーザー名がロードできませんでした。");
        }
    }
    return **userName;
}

void SetUserName(const std::string& value) {
    // The accent position counts into one particular name, so it is dropped when the name changes,
    // and also when no name is cached to compare with.
    if (!userName->has_value() || **userName != value) {
        SetAccentIndex(kUnset);
    }
    Store().SetString(GetKeyForCurrentCharacter(kNameKey), value);
    userName = value;
}

void ResetUserName() {
    userName = std::optional<std::string>();
}

void InitUserName() {
    SetUserName(LanguageSetting::menuHyouji() == static_cast<int>(MenuHyouji::Eigo) ? "you" : "あなた");
}

int AccentIndex() {
    const int index = GetIntSetting(kAccentKey, kUnset);
    // A position past the end of the name is ignored: for the three characters of あなた only 0 to 2
    // are accepted.
    if (index >= static_cast<int>(text::Utf16Length(UserName()))) {
        return kUnset;
    }
    return index;
}

void SetAccentIndex(int value) {
    StoreIntForCurrent(kAccentKey, value);
}

std::string AccentedUserName() {
    const std::string name = UserName();
    const int index = AccentIndex();
    if (index < 0) {
        return name;
    }
    // The mark goes after the accented character, hence the + 1: index 0 in あなた gives あ＾なた. The
    // index counts UTF-16 units while the string is cut by bytes, so it is converted first.
    const std::size_t at = text::ByteOffsetOfUtf16(name, static_cast<std::size_t>(index) + 1);
    return name.substr(0, at) + std::string(kAccentMark) + name.substr(at);
}

std::string SuffixKey() {
    return GetStringSetting(kSuffixKey, "");
}

void SetSuffixKey(const std::string& value) {
    Store().SetString(GetKeyForCurrentCharacter(kSuffixKey), value);
}

namespace {

struct Honorific {
    std::string_view key;
    std::string_view japanese;
};
constexpr Honorific kHonorifics[] = {{"San", "さん"}, {"Kun", "くん"}, {"Sama", "さま"}, {"Chan", "ちゃん"}};

const Honorific* FindHonorific(std::string_view key) {
    for (const auto& honorific : kHonorifics) {
        if (key == honorific.key) {
            return &honorific;
        }
    }
    return nullptr;
}

}  // namespace

std::string JapaneseSuffix(const std::string& key) {
    const Honorific* honorific = FindHonorific(key);
    // A key outside the table comes back unchanged, whereas Suffix gives empty text for it.
    return honorific ? std::string(honorific->japanese) : key;
}

std::string Suffix() {
    const Honorific* honorific = FindHonorific(SuffixKey());
    if (!honorific) {
        return {};
    }
    // Both other subtitle choices, English and none, take the key itself: San gives さん or San.
    const bool japanese =
        LanguageSetting::JimakuHyouji() == static_cast<int>(foundation::JimakuHyouji::Nihongo);
    return std::string(japanese ? honorific->japanese : honorific->key);
}

int Birthday_Year() {
    return LoadBirthdayPart(birthdayYear, kBirthdayYearKey, "誕生日の年がロードできませんでした。");
}

void SetBirthday_Year(int value) {
    birthdayYear = value;
    StoreIntForCurrent(kBirthdayYearKey, value);
}

int Birthday_Month() {
    return LoadBirthdayPart(birthdayMonth, kBirthdayMonthKey, "誕生日の月がロードできませんでした。");
}

void SetBirthday_Month(int value) {
    birthdayMonth = value;
    StoreIntForCurrent(kBirthdayMonthKey, value);
}

int Birthday_Day() {
    return LoadBirthdayPart(birthdayDay, kBirthdayDayKey, "誕生日の日がロードできませんでした。");
}

void SetBirthday_Day(int value) {
    birthdayDay = value;
    StoreIntForCurrent(kBirthdayDayKey, value);
}

void InitDefaultBirthday() {
    const DateTime today = LocalNow();
    SetBirthday_Year(today.year);
    SetBirthday_Month(today.month);
    SetBirthday_Day(today.day);
    // Today's date only fills the gap, so isTodayUserBirthday must not take it for a real
    // birthday.
    SetBirthdayGiven(false);
}

bool BirthdayGiven() {
    // Birthdays stored before the mark existed were all given by the user.
    return GetIntSetting(kBirthdayGivenKey, 1) != 0;
}

void SetBirthdayGiven(bool given) {
    birthdayGiven = given;
    StoreIntForCurrent(kBirthdayGivenKey, given ? 1 : 0);
}

void ResetBirthday() {
    // A character without a birthday of its own takes the one in memory, stand-in or not.
    const bool ownBirthday = HasKey(kBirthdayYearKey);
    // The value in memory is still the previous character's and serves as the default, so a new
    // character inherits the birthday.
    SetBirthday_Year(GetIntSetting(kBirthdayYearKey, birthdayYear));
    SetBirthday_Month(GetIntSetting(kBirthdayMonthKey, birthdayMonth));
    SetBirthday_Day(GetIntSetting(kBirthdayDayKey, birthdayDay));
    // ownBirthday had to be read before the setters above, as they create the year key. A birthday
    // stored without a mark counts as given; an inherited one keeps the mark in memory.
    SetBirthdayGiven(GetIntSetting(kBirthdayGivenKey, ownBirthday || birthdayGiven ? 1 : 0) != 0);
    // A part found neither in the store nor in memory has just been written as -1; one such part
    // is enough to replace the whole date with today.
    if (birthdayYear == kUnset || birthdayMonth == kUnset || birthdayDay == kUnset) {
        InitDefaultBirthday();
    }
}

void InitDefault() {
    SetUserName("");
    SetSuffixKey("Nashi");
    InitDefaultBirthday();
}

void OnCharacterChanged() {
    // The language comes first, as InitUserName picks "you" or "あなた" by the menu language. The
    // cached name must be dropped before UserName is asked, or it would still return the previous
    // character's.
    LanguageSetting::ResetLanguageSetting();
    ResetUserName();
    if (UserName().empty()) {
        InitUserName();
    }
    ResetBirthday();
}

std::optional<DateTime_JSON> lastBirthday() {
    return DateTime_JSON::Parse(GetStringSetting(kLastBirthdayKey, ""));
}

void SetLastBirthday(const DateTime_JSON& value) {
    Store().SetString(GetKeyForCurrentCharacter(kLastBirthdayKey), value.ToJson());
}

bool isTodayUserBirthday() {
    const DateTime today = LocalNow();
    // The year counts too: last year's greeting must not silence this year's birthday.
    if (HasKey(kLastBirthdayKey)) {
        if (auto last = lastBirthday();
            last && last->year == today.year && last->month == today.month && last->day == today.day) {
            return false;
        }
    }
    // A user who gave no birthday has none to be greeted on.
    return BirthdayGiven() && today.month == Birthday_Month() && today.day == Birthday_Day();
}

int Age() {
    constexpr int kFebruary = 2;
    constexpr int kLeapDay = 29;
    const DateTime now = LocalNow();
    auto birthday = DateTime_JSON(Birthday_Year(), Birthday_Month(), Birthday_Day(), 0, 0, 0).ToDateTime();
    // A birthday that is no valid date gives age 0.
    DateTime born = birthday.value_or(now);
    if (born.month == kFebruary && born.day == kLeapDay) {
        // Someone born on 29 February turns a year older on the 28th: born in 2004, the age is 18
        // on 27 February 2023 and 19 a day later.
        born.day = kLeapDay - 1;
    }
    int age = now.year - born.year;
    if (now.month < born.month || (now.month == born.month && now.day < born.day)) {
        --age;
    }
    return age;
}

int ElapsedDay() {
    if (!elapsedAnchor->has_value()) {
        elapsedAnchor = DateTime_JSON::Parse(Store().GetString(kElapsedDayKey, ""));
    }
    if (!elapsedAnchor->has_value()) {
        return kUnset;
    }
    const auto anchor = (*elapsedAnchor)->ToDateTime();
    if (!anchor) {
        return kUnset;
    }
    const auto span = LocalNow() - *anchor;
    // Counts blocks of 24 hours from the anchor, not calendar days, starting at 1: anchored at
    // 18:00, the next day at 17:00 is still 1 and at 18:00 it is 2.
    return static_cast<int>(span.count() / DateTime::kMillisecondsPerDay) + 1;
}

void InitializeElapsedDay() {
    const DateTime_JSON now(LocalNow());
    elapsedAnchor = now;
    Store().SetString(kElapsedDayKey, now.ToJson());
}

// Asking also records today, so a second call on the same date gives false. With no readable
// record the answer is true.
bool WasDayElapsedSinceLastSession() {
    const DateTime now = LocalNow();
    // The whole date counts: the same day of another month is another day.
    if (auto last = DateTime_JSON::Parse(Store().GetString(kDayElapsedKey, ""));
        last && last->year == now.year && last->month == now.month && last->day == now.day) {
        return false;
    }
    Store().SetString(kDayElapsedKey, DateTime_JSON(now).ToJson());
    return true;
}

int LoginCount() {
    return Store().GetInt(kLoginCountKey, 0);
}

void SetLoginCount(int value) {
    Store().SetInt(kLoginCountKey, value);
}

int numberMicTutorialShowed() {
    return Store().GetInt(kMicTutorialKey, 0);
}

void SetNumberMicTutorialShowed(int value) {
    Store().SetInt(kMicTutorialKey, value);
}

bool isShowMicTutorial() {
    return numberMicTutorialShowed() < kMicTutorialShows;
}

bool firebase_fastStartUp() {
    return Flag(kFastStartUpKey);
}

void SetFirebase_fastStartUp(bool value) {
    SetFlag(kFastStartUpKey, value);
}

bool firebase_GDPRCheck() {
    return Flag(kGdprCheckKey);
}

void SetFirebase_GDPRCheck(bool value) {
    SetFlag(kGdprCheckKey, value);
}

int CurrentSelectedCharacterID() {
    return Store().GetInt(kSelectedCharacterKey, kUnset);
}

void SetCurrentSelectedCharacterID(int value) {
    Store().SetInt(kSelectedCharacterKey, value);
}

void SaveCharacterData(const CharacterData_JSON& characterData) {
    // Keyed by the record's own ID, while LoadCharacterData looks under the selected character's
    // number.
    Store().SetString(kCharacterDataPrefix + std::to_string(characterData.ID), ToJsonText(characterData));
}

std::optional<CharacterData_JSON> LoadCharacterData() {
    const std::string text =
        Store().GetString(kCharacterDataPrefix + std::to_string(CurrentSelectedCharacterID()), "");
    if (text.empty()) {
        ShowLoadFailure("Failed to load Character Data!!");
        return std::nullopt;
    }
    std::optional<CharacterData_JSON> record;
    try {
        record = FromJsonText<CharacterData_JSON>(text);
    } catch (const JsonError&) {  // NOLINT(bugprone-empty-catch): no record is reported just below
    }
    if (!record) {
        ShowLoadFailure("Loaded 'CharacterData_JSON' instance was null");
        return std::nullopt;
    }
    ShowLoadFailure("Couldn't find Character Data\n with " + std::to_string(record->ID) +
                    " ID.\n Please check if Character Data is in \n'Resources/Characters' folder.");
    return std::nullopt;
}

// Stored values stay, so the next getter reads them from the store again.
void ClearCaches() {
    userName = std::optional<std::string>();
    birthdayYear = kUnset;
    birthdayMonth = kUnset;
    birthdayDay = kUnset;
    elapsedAnchor = std::optional<DateTime_JSON>();
}

}  // namespace lark::foundation::SaveData::UserSettings
