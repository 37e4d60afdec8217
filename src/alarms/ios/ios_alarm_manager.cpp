/*
 * Turns an alarm's voice slots into iOS local notifications and brings up the ringing scene when
 * one has fired. Each slot is resolved to a voice line, its clip and the clip's length, and the
 * lengths add up to offsets so that the lines play one after another. AddAlarm and AddAlarm2
 * schedule directly, while AddAlarm3 returns a plan and writes missing WAV files on worker
 * threads. RegistAlarmAll must come after AddAlarm3: it waits on the shared count of pending
 * writes, then posts its callback to the main thread. Clips found in bundles are cached by bundle
 * and clip name.
 */
#include "alarms/ios/ios_alarm_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "alarms/list/alarm_list.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/scheduling/ring_time.h"
#include "alarms/store/alarm_store.h"
#include "content/items/item_catalog.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/save_data.h"
#include "foundation/utilities/small_utilities.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/clock.h"
#include "platform/device/local_notifications.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/speak_part_player.h"
#include "voice/wav/wav_utility.h"

namespace lark::alarms {

namespace Store = foundation::SaveData::Alarm;
using foundation::Debug;

namespace {

constexpr const char* kNotificationPlatform = "iOS";
constexpr std::chrono::milliseconds kWaiterStep{10};
// Scenes that GotoAlarmJikan may leave for the ringing scene. The entries are compared with the
// active scene's name, so a renamed scene has to be renamed here too.
constexpr const char* kAlarmScenes[] = {
    "Startup",     "HomeScene",          "Alarm",     "AlarmJikan",          "Closet",    "UserConfigScene",
    "OyasumiMode", "CharacterSelection", "HelpScene", "LanguageSelectScene", "Stopwatch", "Timer"};

// Null without a runtime or on a platform other than iOS. The Plugin_iOS functions all go through
// here, so elsewhere the calls do nothing and the getters answer false. Exists is tested first
// because the rest needs a current runtime.
device::LocalNotifications* Notifications() {
    if (!Runtime::Exists()) {
        return nullptr;
    }
    const auto& device = Runtime::Current().Device();
    if (!device.system || device.system->Platform() != kNotificationPlatform) {
        return nullptr;
    }
    return device.localNotifications;
}

// The line at the index of the first line list of the loaded script bundle.
voice::SpeakPartPtr LineOfScript(const std::string& scriptBundle, int serifuIndex) {
    voice::BundleAccess* access = voice::Bundles();
    if (!access) {
        return nullptr;
    }
    const auto lists = access->LineLists(scriptBundle);
    if (lists.empty() || serifuIndex < 0 ||
        serifuIndex >= static_cast<int>(lists.front()->speakParts.size())) {
        return nullptr;
    }
    return lists.front()->speakParts[serifuIndex];
}

// An alarm can hold an index that the set does not have, so the range is checked and null stands
// for no line. In a set of 5 lines, 0 to 4 are valid.
voice::SpeakPartPtr LineOfSet(const content::VoiceSet& set, int serifuIndex) {
    if (serifuIndex < 0 || serifuIndex >= static_cast<int>(set.serifuList.size())) {
        return nullptr;
    }
    return set.serifuList[serifuIndex];
}

}  // namespace

// ---- Plugin_iOS

namespace Plugin_iOS {
void userReqest() {
    if (auto* n = Notifications()) {
        n->UserRequest();
    }
}
void addAlarm(const std::string& key, int hour, int minute, int second, int dayOfWeek, int snoozeTime,
              const std::string& title, const std::string& body, const std::string& fileName,
              const std::string& ext) {
    if (auto* n = Notifications()) {
        n->AddAlarm(key, hour, minute, second, dayOfWeek, snoozeTime, title, body, fileName, ext);
    }
}
void addAlarm2(const std::string& key, int seconds, int offset, const std::string& title,
               const std::string& body, const std::string& fileName, const std::string& ext) {
    if (auto* n = Notifications()) {
        n->AddAlarm2(key, seconds, offset, title, body, fileName, ext);
    }
}
void deleteAll() {
    if (auto* n = Notifications()) {
        n->DeleteAll();
    }
}
bool getWakeUpFromNotice() {
    auto* n = Notifications();
    return n && n->GetWakeUpFromNotice();
}
void resetWakeUpFromNotice() {
    if (auto* n = Notifications()) {
        n->ResetWakeUpFromNotice();
    }
}
bool getForegroundNotice() {
    auto* n = Notifications();
    return n && n->GetForegroundNotice();
}
void resetForegroundNotice() {
    if (auto* n = Notifications()) {
        n->ResetForegroundNotice();
    }
}
}  // namespace Plugin_iOS

// ---- The fired alarm

std::optional<AlarmInstance> AlarmJikan_iOSAlarmMetadata::GetFiredAlarm() {
    // The stored plan is a JSON list of alarm IDs with their seconds until firing. The fired alarm
    // is taken to be the one with the smallest number; the clock is not consulted. With 120, 45
    // and 300 the entry with 45 is chosen, and on a tie the first in the list.
    const std::string text = foundation::SaveData::Store().GetString(KEY, "");
    if (text.empty()) {
        return std::nullopt;
    }
    foundation::ArrayJSON<AlarmJikan_iOSAlarmMetadata> list;
    try {
        list = FromJsonText<foundation::ArrayJSON<AlarmJikan_iOSAlarmMetadata>>(text);
    } catch (const std::exception& error) {
        Debug::LogWarning(
            std::string("AlarmJikan_iOSAlarmMetadata.GetFiredAlarm - the plan does not read | reason : ") +
            error.what());
        return std::nullopt;
    }
    // Needed before min_element, which would return the end iterator for an empty list and be
    // dereferenced below.
    if (list.items.empty()) {
        return std::nullopt;
    }
    const auto first =
        std::ranges::min_element(list.items, {}, &AlarmJikan_iOSAlarmMetadata::willFireAfterSeconds);
    // The plan holds only the ID, so the alarm itself comes from the store. One deleted since the
    // plan was made gives no result.
    for (const AlarmInstance& alarm : Store::LoadAll()) {
        if (alarm.ID == first->alarmID) {
            return alarm;
        }
    }
    return std::nullopt;
}

// ---- Seconds until a ring

namespace Alarm_iOSGetAlarmInSecond {

int SetWhenAlarmWillRing(const AlarmInstance& alarm) {
    bool snoozing = false;
    return SetWhenAlarmWillRing(alarm, snoozing);
}

// Returns the seconds to wait, or -1 for an alarm that is switched off. A pending snooze takes
// precedence over the regular ring, and isSnoozing tells which of the two was used; it is reset
// first so that every return leaves it defined.
int SetWhenAlarmWillRing(const AlarmInstance& alarm, bool& isSnoozing) {
    isSnoozing = false;
    if (!alarm.isActive) {
        return -1;
    }
    const auto& device = Runtime::Current().Device();
    const Instant now = device.clock->Now();
    if (auto snooze = RingTime::SnoozeRing(alarm, *device.timeZone, now)) {
        isSnoozing = true;
        return RingTime::WaitSeconds(*snooze, now);
    }
    return RingTime::WaitSeconds(RingTime::NextRegularRing(alarm, *device.timeZone, now), now);
}

}  // namespace Alarm_iOSGetAlarmInSecond

// ---- IOSAlarmManager

IOSAlarmManager& IOSAlarmManager::Instance() {
    if (!instance_.Get()) {
        instance_ = std::make_shared<IOSAlarmManager>();
    }
    return *instance_.Get();
}

bool IOSAlarmManager::isSnoozing() const {
    return std::ranges::any_of(Store::LoadAll(), [](const AlarmInstance& a) { return a.isSnoozing; });
}

// Searches the catalogue by item ID. Null means that there is no list or no such set, and the
// scheduling methods skip the slot in that case.
std::shared_ptr<content::VoiceSet> IOSAlarmManager::GetVoiceSet(const std::string& itemID) {
    const auto all = content::ItemCatalog::GetAllItemDataByType<content::VoiceSet>();
    if (!all) {
        return nullptr;
    }
    for (const auto& set : *all) {
        if (set && set->itemID == itemID) {
            return set;
        }
    }
    return nullptr;
}

std::string IOSAlarmManager::GetClipName(const std::string& itemID, int serifuIndex) {
    const auto set = GetVoiceSet(itemID);
    const auto line = set ? LineOfSet(*set, serifuIndex) : nullptr;
    if (!line) {
        return {};
    }
    std::string name;
    // The loop runs to the end, so of several phrases with clip names the last one gives the
    // result; phrases without a clip name are passed over.
    for (const auto& phrase : line->PhraseList()) {
        if (phrase && !phrase->ClipName().empty()) {
            name = phrase->ClipName();
        }
    }
    return name;
}

std::string IOSAlarmManager::GetKey(const std::string& bundle, const std::string& clipName) {
    return fmt::format("{0}_{1}", bundle, clipName);
}

std::string IOSAlarmManager::GetWavFileName(const std::string& name) {
    return fmt::format("{0}.{1}", name, extension);
}

// Replaces the last part of the cache path with Sounds: /a/Library/Caches becomes
// /a/Library/Sounds, the folder where iOS looks up an app's own notification sounds. The cache
// path must not end in a slash, or only the empty part after it would be replaced. A path with no
// slash gives the relative name Sounds.
std::string IOSAlarmManager::GetLibrarySoundsPath() {
    std::string cache = Runtime::Current().Device().system->TemporaryCacheFolder();
    const auto slash = cache.rfind('/');
    cache = slash == std::string::npos ? std::string() : cache.substr(0, slash + 1);
    return cache + "Sounds";
}

std::vector<std::string> IOSAlarmManager::GetAllWavsName(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        // The stem drops the folder and the last extension only: dir/a.b.wav gives a.b.
        names.push_back(std::filesystem::path(path).stem().string());
        Debug::Log("IOSAlarmManager.GetAllWavsName - wav name : " + names.back());
    }
    return names;
}

// Packs the repeat days into one number, a bit per day. Days 1 and 3 give 2 + 8 = 10; an alarm
// that does not repeat on any day gives 0.
int IOSAlarmManager::GetDayOfWeek(const AlarmInstance& alarm) {
    int mask = 0;
    for (int day : alarm.GetRepeatDayOfWeeks()) {
        mask |= 1 << day;
    }
    return mask;
}

bool IOSAlarmManager::CheckDayOfWeek(int day, const AlarmInstance& alarm) {
    // An alarm without repeat days is not tied to a weekday, so any day passes.
    if (!alarm.willThisAlarmRepeat()) {
        return true;
    }
    return alarm.RepeatsOn(static_cast<Weekday>(day));
}

device::ClipHandle IOSAlarmManager::GetBundleVoiceSound(const std::string& bundle, const std::string& asset) {
    const std::string key = GetKey(bundle, asset);
    if (auto it = sounds.find(key); it != sounds.end()) {
        return it->second;
    }
    // The cache was asked first, so a clip fetched earlier is still found when its bundle is no
    // longer loaded.
    voice::BundleAccess* access = voice::Bundles();
    if (!access || !access->IsBundleLoaded(bundle)) {
        return nullptr;
    }
    device::ClipHandle clip = access->GetClip(bundle, asset);
    // Only clips that were found are cached; a miss is looked up again at the next call, by which
    // time the bundle may have been loaded.
    if (clip) {
        sounds[key] = clip;
    }
    return clip;
}

// Looks for the clip in three places: the cache, the first phrase of the set's line, then the
// loaded bundle. Returns its length in seconds, or 0 when none of them has it.
float IOSAlarmManager::GetBundleSoundTime(const std::string& bundle, const std::string& clipName,
                                          const AlarmInstance*, const std::string& itemID, int serifuIndex) {
    if (auto it = sounds.find(GetKey(bundle, clipName)); it != sounds.end() && it->second) {
        return static_cast<float>(it->second->Seconds());
    }
    device::ClipHandle clip;
    if (const auto set = GetVoiceSet(itemID)) {
        if (const auto line = LineOfSet(*set, serifuIndex); line && !line->PhraseList().empty()) {
            clip = line->PhraseList().front()->Clip();
        }
    }
    if (!clip) {
        clip = GetBundleVoiceSound(bundle, clipName);
    }
    return clip ? static_cast<float>(clip->Seconds()) : 0.0f;
}

// Builds the plan for an alarm's slots without scheduling anything. Clip names are added to allwav
// once each, and sounds not yet on disk are handed to workers, so the files may still be missing
// when this returns. An empty slot takes no time; a filled slot without a line is still planned,
// with empty text and clip name.
std::vector<IOSAlarmManager::RegistAlarmData> IOSAlarmManager::AddAlarm3(const AlarmInstance* data,
                                                                         int alarmInSeconds,
                                                                         std::vector<std::string>& allwav) {
    std::vector<RegistAlarmData> plan;
    if (!data) {
        Debug::Log("IOSAlarmManager.AddAlarm3 - data == null");
        return plan;
    }
    int offset = 0;
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        const std::string& itemID = data->SlotItemId(slot);
        if (itemID.empty()) {
            continue;
        }
        const int index = data->SlotSerifuIndex(slot);
        std::string voiceBundle = itemID;
        // The voice bundle's name is the item ID with dots turned into underscores, so a.b.c
        // becomes a_b_c. The script bundle's name is derived from that, not from the item ID.
        std::ranges::replace(voiceBundle, '.', '_');
        const std::string script = content::AssetBundleManager::GetBundleNameScript(voiceBundle);
        const auto line = LineOfScript(script, index);
        const std::string clipName = line && !line->PhraseList().empty() && line->PhraseList().front()
                                         ? line->PhraseList().front()->ClipName()
                                         : std::string();
        const device::ClipHandle clip =
            clipName.empty() ? nullptr : GetBundleVoiceSound(voiceBundle, clipName);
        // A missing clip still gets a length, which keeps the following slots apart.
        const float length = clip ? static_cast<float>(clip->Seconds()) : kMissingClipSeconds;
        Debug::Log(fmt::format("IOSAlarmManager.AddAlarm3 - slot : {} | clip : {} | length : {}", slot,
                               clipName, length));
        if (!clipName.empty() && std::ranges::find(allwav, clipName) == allwav.end()) {
            allwav.push_back(clipName);
        }
        const std::filesystem::path file =
            std::filesystem::path(GetLibrarySoundsPath()) / (clipName + ".wav");
        // An existing file is kept as it is, so a sound is encoded and written only when its name
        // is new to the folder.
        if (clip && !std::filesystem::exists(file)) {
            try {
                auto bytes = std::make_shared<std::string>(voice::WavUtility::FromAudioClip(*clip));
                // Counted before the job is handed over. If the worker counted itself,
                // RegistAlarmAll could see zero while the write was still queued.
                ++subThreadCount;
                Runtime::Current().Workers().Run([bytes, file] {
                    // The count drops whatever the write does, or the registration would wait forever.
                    try {
                        std::filesystem::create_directories(file.parent_path());
                        std::ofstream(file, std::ios::binary) << *bytes;
                    } catch (const std::exception& error) {
                        Debug::LogError(
                            std::string("IOSAlarmManager.AddAlarm3 - the sound was not written : ") +
                            error.what());
                    }
                    --subThreadCount;
                });
            } catch (const std::exception& error) {
                Debug::LogError(
                    fmt::format("IOSAlarmManager.AddAlarm3 - Exception Message : {0} | alarmID : {1} - id : "
                                "{2} - idx : {3}",
                                error.what(), data->ID, itemID, index));
            }
        }
        // Whole seconds are used for offsets. When the rounding up leaves less than half a second
        // of silence, a later slot is pushed back by one more second. With lengths 3.2 and 2.7 the
        // first slot starts at 0 and moves the offset to 4; for the second, 3 - 2.7 is below 0.5,
        // so it starts at 5 and the next begins from 8.
        const float ceiling = std::ceil(length);
        if (offset > 0 && std::fabs(ceiling - length) < 0.5f) {
            offset += 1;
        }
        // The key joins the alarm's ID and the slot's own firing second, which differs per slot:
        // ID 7, ring in 60 seconds and offset 5 give 7_65.
        plan.push_back({fmt::format("{0}_{1}", data->ID, alarmInSeconds + offset), alarmInSeconds, length,
                        offset, line ? line->text : std::string(), clipName});
        offset += static_cast<int>(ceiling);
    }
    return plan;
}

void IOSAlarmManager::RegistAlarmAll(std::function<void()> onCopied) {
    Runtime& runtime = Runtime::Current();
    device::Clock* clock = runtime.Device().clock;
    // The wait runs on a worker so that the calling thread is not blocked. The default stop token
    // can never be triggered, so the loop ends only when the count of pending writes reaches zero.
    runtime.Workers().Run([&runtime, clock, onCopied = std::move(onCopied)] {
        while (subThreadCount.load() > 0) {
            clock->SleepFor(kWaiterStep, std::stop_token());
        }
        if (onCopied) {
            runtime.PostToMain(onCopied);
        }
    });
}

// Schedules the slots at once instead of returning a plan, and leaves their clip names in
// newSoundsFileNames, which is emptied first and so describes the latest alarm only. Failures
// while looking up a set, a name or a length are logged and do not stop the remaining slots.
void IOSAlarmManager::AddAlarm2(const AlarmInstance* data, int alarmInSeconds) {
    iOSDEBUGMENU::Log2("AddAlarm-Log-Start");
    if (!data) {
        iOSDEBUGMENU::Log2("AddAlarm-Data==Null");
        return;
    }
    newSoundsFileNames.clear();
    iOSDEBUGMENU::Log2("AddAlarm-Log-1");
    int offset = 0;
    float length = 0;
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        const std::string& itemID = data->SlotItemId(slot);
        const int index = data->SlotSerifuIndex(slot);
        std::shared_ptr<content::VoiceSet> set;
        try {
            set = GetVoiceSet(itemID);
        } catch (const std::exception& error) {
            iOSDEBUGMENU::Log2(std::string("AddAlarm-GetVoiceSet-Error : ") + error.what());
        }
        // Slots without a set or a line are skipped before the offset moves, so they leave no gap
        // between the others.
        if (!set) {
            continue;
        }
        if (set->serifuList.empty()) {
            iOSDEBUGMENU::Log2("AddAlarm-SerifuList==Null");
        }
        const auto line = LineOfSet(*set, index);
        if (!line) {
            continue;
        }
        std::string clipName;
        try {
            clipName = GetClipName(itemID, index);
        } catch (const std::exception& error) {
            iOSDEBUGMENU::Log2(std::string("AddALrarm - GetClipName = Error :  ") + error.what());
        }
        if (!clipName.empty()) {
            Debug::Log("IOSAlarmManager.AddAlarm2 - wavName : ");
            newSoundsFileNames.push_back(clipName);
            try {
                length = GetBundleSoundTime(set->bundleName, clipName, data, itemID, index);
            } catch (const std::exception& error) {
                iOSDEBUGMENU::Log2(std::string("AddAlarm- GetBundleSoundTime - Error :  ") + error.what());
            }
        }
        // A line without a clip name is still scheduled, with its text and an empty sound name.
        Plugin_iOS::addAlarm2(fmt::format("{0}_{1}", data->ID, alarmInSeconds + offset), alarmInSeconds,
                              offset, line->text, "", clipName, extension);
        offset += static_cast<int>(std::ceil(length));
    }
}

// Schedules one line at the alarm's time of day plus plusSecond, with the repeat days and the
// snooze time. Returns the clip's length in seconds, or 0 when nothing was scheduled or the clip
// has no known length.
float IOSAlarmManager::AddAlarm(int key, const AlarmInstance* data, int plusSecond,
                                const std::vector<std::string>&, const std::string& itemID, int serifuIndex) {
    if (!data || itemID.empty()) {
        return 0;
    }
    const auto set = GetVoiceSet(itemID);
    const auto line = set ? LineOfSet(*set, serifuIndex) : nullptr;
    if (!line) {
        return 0;
    }
    const std::string clipName = GetClipName(itemID, serifuIndex);
    const float length =
        clipName.empty() ? 0 : GetBundleSoundTime(set->bundleName, clipName, data, itemID, serifuIndex);
    // Carries the extra seconds into minutes and hours. For 23:59 and 75 seconds: minutes is 60,
    // hour is 24 and wraps to 0, and the notification gets 0:00:15. Only one day is taken off, so
    // plusSecond must stay within 24 hours.
    const int minutes = data->minute + plusSecond / 60;
    int hour = data->hour + minutes / 60;
    if (hour > 23) {
        hour -= 24;
    }
    Plugin_iOS::addAlarm(std::to_string(key), hour, minutes % 60, plusSecond - 60 * (plusSecond / 60),
                         GetDayOfWeek(*data), data->snoozeTime, line->text, "", clipName, extension);
    return length;
}

void IOSAlarmManager::GotoAlarmJikan() {
    const auto fired = AlarmJikan_iOSAlarmMetadata::GetFiredAlarm();
    // Set before the scene check, so the ringing alarm is recorded even when the current scene is
    // not left. Without a fired alarm the earlier value is cleared.
    AlarmJikanManager::SetAlarmInstance(fired ? std::optional<AlarmInstance>(AlarmInstance::CopyOf(*fired))
                                              : std::nullopt);
    const std::string active = Runtime::Current().ActiveScene().Name();
    if (std::ranges::find(kAlarmScenes, active) == std::end(kAlarmScenes)) {
        return;
    }
    // The player's listeners are cleared before the scene changes, so that callbacks registered
    // until now do not run in the ringing scene.
    voice::SpeakPartPlayer::ClearOnCompletedListener();
    voice::SpeakPartPlayer::ClearOnGeneratedListener();
    if (auto* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene("AlarmJikan");
    } else {
        Runtime::Current().LoadScene("AlarmJikan");
    }
}

void IOSAlarmManager::TurnOffForFireTime(const AlarmInstance& alarm) {
    if (!alarm.isActive || alarm.willThisAlarmRepeat()) {
        return;
    }
    // Only compared with now; nothing is switched off here.
    const std::string text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:00", alarm.year, alarm.month,
                                         alarm.day, alarm.hour, alarm.minute);
    const auto& device = Runtime::Current().Device();
    const DateTime now = device.timeZone->ToLocal(device.clock->Now());
    // The month is checked first because DaysInMonth is asked about it next, and a DateTime is
    // built only from a date that exists. 30 February, or a month of 0, is passed over without a
    // log line.
    if (alarm.month >= 1 && alarm.month <= 12 && alarm.day >= 1 &&
        alarm.day <= DaysInMonth(alarm.year, alarm.month)) {
        const DateTime at{alarm.year, alarm.month, alarm.day, alarm.hour, alarm.minute};
        Debug::Log(fmt::format("IOSAlarmManager.TurnOffForFireTime - {} | passed : {}", text, at < now));
    }
}

void IOSAlarmManager::CheckFireAlarmData() {
    for (const AlarmInstance& alarm : std::vector<AlarmInstance>(Store::LoadAll())) {
        TurnOffForFireTime(alarm);
    }
}

// Brings the switches in line with their rows' alarms by clicking those that differ, so the
// switch's own click handling runs. The store supplies only the IDs to match, and rows whose alarm
// is not stored are left alone. The loop walks its own copy of the list, so a click that changes
// the store cannot upset it.
void IOSAlarmManager::ChangeSwitchOnAppFocus(const std::vector<Ref<Alarm_Instance>>& rows) {
    for (const AlarmInstance& alarm : std::vector<AlarmInstance>(Store::LoadAll())) {
        for (const auto& row : rows) {
            if (row && row->alarmInstance.ID == alarm.ID && row->Switch &&
                row->Switch->value != row->alarmInstance.isActive) {
                row->Switch->OnClick();
            }
        }
    }
}

// ---- AlarmHelperIOS, iOSDEBUGMENU

void AlarmHelperIOS::OnCreate() {
    // The helper removes its own scene object as soon as it is created.
    OwnerRuntime().Destroy(Object());
}

// The lines kept by Debug, which are separate from the stored text that Log2 writes.
std::vector<std::string> iOSDEBUGMENU::loglist() {
    return Debug::KeptLog();
}

std::string iOSDEBUGMENU::DebugLog() {
    return foundation::SaveData::Store().GetString(kLogKey, kNoLog);
}

void iOSDEBUGMENU::SetDebugLog(const std::string& text) {
    foundation::SaveData::Store().SetString(kLogKey, text);
}

// Reads the whole stored text and writes it back with one more line, so each call costs more as
// the log grows. It lives in the save data store and can be read after a restart.
void iOSDEBUGMENU::Log2(const std::string& text) {
    SetDebugLog(DebugLog() + text + "\n");
}

void iOSDEBUGMENU::Open() {
    if (go) {
        go->SetActive(true);
    }
}

void iOSDEBUGMENU::Close() {
    if (go) {
        go->SetActive(false);
    }
}

// Copies the log as it is now; entries added later appear at the next call.
void iOSDEBUGMENU::Print() {
    if (txt) {
        txt->text = DebugLog();
    }
}

void iOSDEBUGMENU::ClearLog() {
    if (txt) {
        txt->text = "No Log";
    }
    // Both logs are emptied: the lines kept by Debug and the stored text.
    Debug::ClearKeptLog();
    SetDebugLog("No Log");
}

}  // namespace lark::alarms
