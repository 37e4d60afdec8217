/*
 * Checks the user's name, birthday, session days and languages, and the date record they are
 * stored in. The settings belong to the current character: a test changes current and then calls
 * OnCharacterChanged, which fills in what the new character lacks. Dates come from a fake clock
 * set in local time, so day changes can be tested to the hour. Some checks read the device's
 * preferences directly to see what was really written, not what a cache returns.
 */
#include <gtest/gtest.h>

#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

namespace User = SaveData::UserSettings;
namespace Language = SaveData::UserSettings::LanguageSetting;
using testing::FoundationTest;

class Settings : public FoundationTest {
protected:
    void SetUp() override {
        StartApp();
        SaveData::SetCurrentCharacterIdSource([this] { return current; });
        // Cached values would otherwise carry over from the previous test, whose device and
        // preferences are gone.
        User::ClearCaches();
    }
    void TearDown() override {
        SaveData::SetCurrentCharacterIdSource({});
        FoundationTest::TearDown();
    }
    // Local time in Tokyo, the fake zone.
    void SetToday(int year, int month, int day, int hour = 12) {
        // The clock holds an instant, so local time is converted first: 08:00 in Tokyo is 23:00
        // UTC of the day before.
        device.clock.SetNow(device.timeZone.FromLocal(DateTime{year, month, day, hour}));
    }
    std::string current = "c001";
};

TEST_F(Settings, AccentAndHonorific) {
    User::SetUserName("たろう");
    User::SetAccentIndex(1);
    // The index counts characters from 0, not bytes, and the mark goes after the chosen one: index
    // 1 in たろう puts it behind ろ.
    EXPECT_EQ(User::AccentedUserName(), "たろ＾う");
    User::SetUserName("たろう");
    EXPECT_EQ(User::AccentIndex(), 1) << "the same name keeps its accent";
    User::SetUserName("はなこ");
    EXPECT_EQ(User::AccentIndex(), -1);
    // Written straight to the preferences to get round the setter. はなこ has the indices 0 to 2, so
    // 3 is read as no accent.
    device.preferences.SetInt("c001CurrentAccentIndex", 3);
    EXPECT_EQ(User::AccentIndex(), -1) << "beyond the name";

    User::SetSuffixKey("Kun");
    EXPECT_EQ(User::Suffix(), "くん");
    Language::SetJimakuHyouji(1);
    // With 1 or 2 here the key itself is returned instead of the Japanese form. Nashi gives an
    // empty suffix.
    EXPECT_EQ(User::Suffix(), "Kun");
    Language::SetJimakuHyouji(2);
    EXPECT_EQ(User::Suffix(), "Kun");
    User::SetSuffixKey("Nashi");
    EXPECT_EQ(User::Suffix(), "");
}

TEST_F(Settings, AgeAndBirthdayGreetings) {
    SetToday(2021, 2, 28);
    EXPECT_EQ(User::Age(), 0) << "no birthday known";
    EXPECT_FALSE(User::isTodayUserBirthday());
    User::SetBirthday_Year(2000);
    User::SetBirthday_Month(2);
    User::SetBirthday_Day(29);
    // Somebody born on 29 February turns a year older on 28 February in a common year: 21 on that
    // day, still 20 on the 27th.
    EXPECT_EQ(User::Age(), 21);
    SetToday(2021, 2, 27);
    EXPECT_EQ(User::Age(), 20);

    User::SetBirthday_Month(6);
    User::SetBirthday_Day(5);
    SetToday(2024, 6, 5);
    EXPECT_TRUE(User::isTodayUserBirthday());
    // The greeting is stored with its full date. At 07:00 it silences the rest of 5 June 2024, but
    // not 5 June 2025.
    User::SetLastBirthday(DateTime_JSON(DateTime{2024, 6, 5, 7}));
    EXPECT_FALSE(User::isTodayUserBirthday()) << "greeted today";
    SetToday(2025, 6, 5);
    EXPECT_TRUE(User::isTodayUserBirthday()) << "last year's greeting does not count this year";
}

TEST_F(Settings, AStandInBirthdayIsNeverGreetedAndFollowsACharacterSwitch) {
    SetToday(2026, 12, 29);
    User::InitDefaultBirthday();
    EXPECT_EQ(User::Birthday_Day(), 29);
    EXPECT_FALSE(User::isTodayUserBirthday()) << "today only stands in for a birthday not given";

    current = "c002";
    // c002 has no birthday of its own, so it takes over the 29th together with the mark that says
    // whether the user gave it.
    User::OnCharacterChanged();
    EXPECT_EQ(device.preferences.GetInt("c002UserSetting-Birthday_Day"), 29);
    EXPECT_FALSE(User::isTodayUserBirthday()) << "the stand-in is carried as a stand-in";

    User::SetBirthdayGiven(true);
    EXPECT_TRUE(User::isTodayUserBirthday());
    current = "c003";
    User::OnCharacterChanged();
    EXPECT_TRUE(User::isTodayUserBirthday()) << "a given birthday is carried as given";

    // A birthday stored before the mark existed counts as given, even after a stand-in.
    User::SetBirthdayGiven(false);
    current = "c004";
    device.preferences.SetInt("c004UserSetting-Birthday_Year", 1990);
    device.preferences.SetInt("c004UserSetting-Birthday_Month", 12);
    device.preferences.SetInt("c004UserSetting-Birthday_Day", 29);
    User::OnCharacterChanged();
    EXPECT_TRUE(User::isTodayUserBirthday());
}

TEST_F(Settings, ElapsedDaysCountWholeDaysAndANewSessionDayComparesTheDate) {
    // -1 stands for a count that has not been started, apart from 0 for the first day.
    EXPECT_EQ(User::ElapsedDay(), -1);
    SetToday(2026, 3, 2, 23);
    User::InitializeElapsedDay();
    SetToday(2026, 3, 3, 8);
    // Only nine hours have passed, but the local date has changed. In UTC both moments fall on 2
    // March, so counting there would give 0.
    EXPECT_EQ(User::ElapsedDay(), 1);
    SetToday(2026, 3, 5, 0);
    // 49 hours are just two full days of 24 hours; by date it is three days from the 2nd to the
    // 5th.
    EXPECT_EQ(User::ElapsedDay(), 3);

    SetToday(2026, 3, 3);
    EXPECT_TRUE(User::WasDayElapsedSinceLastSession());
    // The first call also stores today's date, so asking again on the same day gives false. Call
    // it once per session and keep the answer.
    EXPECT_FALSE(User::WasDayElapsedSinceLastSession());
    SetToday(2026, 4, 3);
    EXPECT_TRUE(User::WasDayElapsedSinceLastSession()) << "the same day of another month is another day";
    SetToday(2026, 4, 4);
    EXPECT_TRUE(User::WasDayElapsedSinceLastSession());
    EXPECT_EQ(DateTime_JSON::Parse(device.preferences.GetString("WAS_DAY_ELAPSED_SINCE_LAST_SESSION"))->day,
              4);
}

TEST_F(Settings, ACharacterSwitchFillsTheNewCharactersLanguagesNameAndBirthday) {
    User::SetBirthday_Year(1990);
    User::SetBirthday_Month(4);
    User::SetBirthday_Day(1);
    device.recogniser.systemLanguage = "English";
    current = "c002";
    User::OnCharacterChanged();
    // Reading with a default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(device.preferences.GetInt("c002MENU", -1), 1);
    EXPECT_EQ(device.preferences.GetInt("c002JIMAKU_HYOUJI", -1), 0);
    EXPECT_EQ(device.preferences.GetInt("c002VOICE_RECOGNITION_LANGUAGE", -1), 0);
    EXPECT_EQ(device.preferences.GetInt("c002ONSEI_NINSHIKI_HYOUJI", -1), 0);
    EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::English);
    EXPECT_EQ(device.preferences.GetString("c002UserSetting-Name"), "you");
    // Copied from c001, since c002 had no birthday.
    EXPECT_EQ(device.preferences.GetInt("c002UserSetting-Birthday_Year"), 1990);
    EXPECT_EQ(device.preferences.GetInt("c002UserSetting-Birthday_Day"), 1);

    // Only a menu stored: it stays, the rest become Japanese.
    current = "c003";
    device.preferences.SetInt("c003MENU", 0);
    // MENU keeps its 0 although the device language is English, so a stored choice outranks the
    // device.
    Language::ResetLanguageSetting();
    EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::Japanese);
    EXPECT_EQ(device.preferences.GetInt("c003JIMAKU_HYOUJI", -1), 0);
    // Nothing was stored for c009; the answer is 0 and not an error.
    EXPECT_EQ(Language::GetVoiceRecognitionLanguage("c009"), 0);
}

TEST_F(Settings, AFailingRecogniserCountsAsNotJapanese) {
    device.recogniser.systemLanguage = "日本語";
    EXPECT_TRUE(Language::IsJapaneseDeviceSetting());
    // The error text is itself Japanese, so looking for Japanese characters in general would
    // wrongly say yes.
    device.recogniser.systemLanguage = "GetLanguage -> 言語取得に失敗！！";
    EXPECT_FALSE(Language::IsJapaneseDeviceSetting());
}

TEST(DateRecord, StoredFormAndSpans) {
    const DateTime_JSON record(DateTime{2021, 3, 5, 7, 8, 9, 10});
    EXPECT_EQ(record.ToJson(),
              R"({"year":2021,"month":3,"day":5,"hour":7,"minute":8,"second":9,"milliSecond":10})");
    EXPECT_EQ(*DateTime_JSON::Parse(record.ToJson()), record);
    // The record keeps the 10 milliseconds and writes them to JSON, but the conversion to a
    // DateTime drops them.
    EXPECT_EQ(record.ToDateTime()->millisecond, 0);
    using namespace std::chrono;
    // A span uses the same fields as a date: 1 day, 2 hours and 3 minutes are stored with year 0
    // and day 1, and must survive the trip through JSON.
    const DateTime_JSON span(duration_cast<Milliseconds>(days(1) + hours(2) + minutes(3)));
    EXPECT_EQ(span.year, 0);
    EXPECT_EQ(span.day, 1);
    EXPECT_EQ(DateTime_JSON::Parse(span.ToJson())->ToTimeSpan(),
              duration_cast<Milliseconds>(days(1) + hours(2) + minutes(3)));
    // 30 February can be held in a record but has no DateTime, so callers must check the result
    // before using it.
    EXPECT_FALSE(DateTime_JSON(2021, 2, 30, 0, 0, 0).ToDateTime());
    EXPECT_FALSE(DateTime_JSON::Parse("{broken"));
    EXPECT_FALSE(DateTime_JSON::Parse(""));
}

}  // namespace
}  // namespace lark::foundation
