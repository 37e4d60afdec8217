// Stored records, as an older version, a damaged disk or a hand edit may leave them: the alarms
// (read, then scheduled), the profile, the language choices, a stored date, the ring store that
// Lark shares with lark-alarmd, and a ring handed over by the daemon. The first byte picks which
// one the rest of the input fills.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "alarms/editor/alarm_settings.h"
#include "alarms/ringing/alarm_receiver.h"
#include "alarms/store/alarm_store.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "platform/desktop/alarm_scheduler_store.h"
#include "support/harness.h"

namespace {

using namespace lark;
namespace SaveData = lark::foundation::SaveData;
namespace User = lark::foundation::SaveData::UserSettings;
namespace Language = lark::foundation::SaveData::UserSettings::LanguageSetting;

// Upper bound for one string, so that a single record need not use up the input meant for those
// after it. Fields filled from the remaining bytes are not held to it.
constexpr std::size_t kMaxRecord = 512;
constexpr const char* kCharacter = "c001";

// Forms the stored key the way the program does for a character. Keys used without this helper are
// shared by all characters.
std::string Key(std::string_view key) {
    return SaveData::GetKeyForCharacter(kCharacter, key);
}

// Fills the alarm slots, reads them back and schedules them. It asks only that at least one ring
// exists when some alarm is on: three active alarms and a single ring would pass.
void Alarms(fuzz::Harness& harness, FuzzedDataProvider& input) {
    auto& store = harness.device.preferences;
    for (int id = 0; id < static_cast<int>(SaveData::Alarm::MAX_ALARM_NUMBER); ++id) {
        // An older version kept the bare key; either may hold a record.
        const std::string key =
            input.ConsumeBool() ? Key(SaveData::Alarm::KeyOf(id)) : SaveData::Alarm::KeyOf(id);
        // A slot may also stay empty, so gaps between alarms are tried as well as damaged records.
        if (input.ConsumeBool()) {
            store.SetString(key, input.ConsumeRandomLengthString(kMaxRecord));
        }
    }
    // The records went straight into the preferences, not through Alarm, so its state is cleared
    // before LoadAll reads them.
    SaveData::Alarm::Clear();
    bool anyOn = false;
    for (const auto& alarm : SaveData::Alarm::LoadAll()) {
        alarm.GetRepeatDayOfWeeks();
        alarm.GetItemIDs();
        anyOn = anyOn || alarm.isActive;
    }
    SaveData::Alarm::AlarmBundleNames();
    SaveData::Alarm::GetFreeSlotID();
    alarms::Alarm_Settings::ScheduleAllAlarms();
    if (anyOn && harness.scheduler.Rings().empty()) {
        std::abort();  // a switched-on alarm was read and nothing rings
    }
    // The harness outlives this input. Scheduling once more over an empty store comes before the
    // next one, whose check above would be satisfied by any ring still in the scheduler.
    store.DeleteAll();
    SaveData::Alarm::Clear();
    alarms::Alarm_Settings::ScheduleAllAlarms();
}

// Integers are stored over their full range, so a month of -5 or a birthday year of two billion
// reaches the age and birthday code.
void Profile(fuzz::Harness& harness, FuzzedDataProvider& input) {
    auto& store = harness.device.preferences;
    store.SetString(Key(User::kNameKey), input.ConsumeRandomLengthString(kMaxRecord));
    store.SetString(Key(User::kSuffixKey), input.ConsumeRandomLengthString(kMaxRecord));
    store.SetInt(Key(User::kAccentKey), input.ConsumeIntegral<int>());
    store.SetInt(Key(User::kBirthdayYearKey), input.ConsumeIntegral<int>());
    store.SetInt(Key(User::kBirthdayMonthKey), input.ConsumeIntegral<int>());
    store.SetInt(Key(User::kBirthdayDayKey), input.ConsumeIntegral<int>());
    store.SetString(Key(User::kLastBirthdayKey), input.ConsumeRandomLengthString(kMaxRecord));
    store.SetString(User::kElapsedDayKey, input.ConsumeRandomLengthString(kMaxRecord));
    store.SetInt(User::kSelectedCharacterKey, input.ConsumeIntegral<int>());
    // The key depends on the selected character, so that number is stored first. This takes all
    // the bytes left and therefore has to be the last field filled.
    store.SetString(User::kCharacterDataPrefix + std::to_string(User::CurrentSelectedCharacterID()),
                    input.ConsumeRemainingBytesAsString());
    // The values were written past the functions below, so their caches are dropped first, and
    // again after the store is emptied, lest this profile answer for the next input.
    User::ClearCaches();
    User::UserName();
    User::AccentIndex();
    User::AccentedUserName();
    User::Suffix();
    User::lastBirthday();
    User::isTodayUserBirthday();
    User::Age();
    User::ElapsedDay();
    User::WasDayElapsedSinceLastSession();
    User::LoadCharacterData();
    store.DeleteAll();
    User::ClearCaches();
}

void Languages(fuzz::Harness& harness, FuzzedDataProvider& input) {
    auto& store = harness.device.preferences;
    for (const char* key : {Language::kMenuKey, Language::kJimakuKey, Language::kOnseiNinshikiKey,
                            Language::kVoiceRecognitionKey}) {
        // Leaving a key out lets the getters meet a missing choice beside an arbitrary one.
        if (input.ConsumeBool()) {
            store.SetInt(Key(key), input.ConsumeIntegral<int>());
        }
    }
    store.SetInt(Language::kGdprKey, input.ConsumeIntegral<int>());
    Language::ResetLanguageSetting();
    Language::menuHyouji();
    Language::JimakuHyouji();
    Language::OnseiNinshikiHyouji();
    Language::VoiceRecognitionLanguage();
    Language::FirebaseDataTransmission();
    store.DeleteAll();
    Language::ResetLanguageSetting();
}

// Text that does not parse ends here. A date that does must parse again from its own JSON; whether
// the two dates are equal is not compared.
void StoredDate(FuzzedDataProvider& input) {
    if (const auto date = foundation::DateTime_JSON::Parse(input.ConsumeRemainingBytesAsString())) {
        date->ToDateTime();
        date->ToTimeSpan();
        if (!foundation::DateTime_JSON::Parse(date->ToJson())) {
            std::abort();  // a stored date no longer reads once stored again
        }
    }
}

void RingStore(fuzz::Harness& harness, FuzzedDataProvider& input) {
    // Cleared at the start, so the store file holds this input's bytes and nothing from an earlier
    // one.
    std::filesystem::remove_all(harness.folder);
    std::filesystem::create_directories(harness.folder);
    const desktop::alarms::RingStore store(harness.folder);
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before Load opens it.
    std::ofstream(store.File(), std::ios::binary) << input.ConsumeRemainingBytesAsString();
    store.Load();
    // Whatever was there, a ring put in is found again.
    store.Update([](desktop::alarms::StoreContents& contents) { contents.Put({3, 1'800'000'000, {}}); });
    // Loaded afresh, so the check covers what reached the disk. If the damaged file already held a
    // ring 3, the new time must have replaced it.
    const auto contents = store.Load();
    if (contents.Find(3) == nullptr || contents.Find(3)->at != 1'800'000'000) {
        std::abort();
    }
}

void HandedOverRing(fuzz::Harness& harness, FuzzedDataProvider& input) {
    alarms::AlarmReceiver::Ensure().OnAlarmReceive(input.ConsumeRemainingBytesAsString());
    harness.app.Frame();
    // A ring may have led to another scene. Going back to "Fuzz", with a frame for the change to
    // take effect, gives the next input the same starting point.
    harness.app.Engine().LoadScene("Fuzz");
    harness.app.Frame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Harness& harness = fuzz::Runtime();
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes integers from the end of the input and strings from the front, so
    // the last byte makes the choice, modulo six: 8 gives 2, the languages. An empty input gives
    // 0, the alarms.
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            Alarms(harness, input);
            break;
        case 1:
            Profile(harness, input);
            break;
        case 2:
            Languages(harness, input);
            break;
        case 3:
            StoredDate(input);
            break;
        case 4:
            RingStore(harness, input);
            break;
        // Reached only by 5, the top of the range.
        default:
            HandedOverRing(harness, input);
            break;
    }
    return 0;
}
