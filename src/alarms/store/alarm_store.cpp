/*
 * Keeps the current character's alarms in the preference store and mirrors them in one in-memory
 * list, read lazily and kept sorted by GetValue. Save and Delete work on the store and the list
 * together, so readers of the list need no reload. Clear drops the list, and the next LoadAll
 * reads the records again under the character then current. A character switch runs as a routine
 * on a scene object of its own: it releases the old bundles, swaps the list, requests the new
 * bundles, waits with a time limit and ends in ResetAlarm.
 */
#include "alarms/store/alarm_store.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "alarms/editor/alarm_settings.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "content/bundles/asset_bundle_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"

namespace lark::foundation::SaveData::Alarm {

namespace {

// No value means the store has not been read since the start or the last Clear; an empty vector
// means it was read and held no usable alarm. LoadAll reads only in the first state, so an empty
// result is not read again on each call.
PerRun<std::optional<std::vector<AlarmInstance>>> list{};

std::vector<AlarmInstance>& Loaded() {
    return LoadAll();
}

// Stable, so that alarms at one time keep their order; five entries need no more than this.
void SortList(std::vector<AlarmInstance>& alarms) {
    // Insertion sort: entry k moves left while it is strictly smaller than its neighbour. With
    // values 5, 3, 3 the first 3 passes the 5, then the second passes the 5 and halts at the equal
    // 3. Starting at 1 leaves an empty list alone.
    for (std::size_t k = 1; k < alarms.size(); ++k) {
        for (std::size_t j = k; j > 0 && alarms[j].GetValue() < alarms[j - 1].GetValue(); --j) {
            std::swap(alarms[j], alarms[j - 1]);
        }
    }
}

std::string VoiceBundleName(const std::string& itemId) {
    return text::ReplaceAll(itemId, ".", "_");
}

// Runs the reload after a character switch on the main thread, so that it owns its waits.
class AlarmBundleReload final : public Component {
public:
    static void Begin(std::function<void()> onBundleLoaded) {
        SceneObject& holder = Runtime::Current().CreateObject("AlarmBundleReload");
        Runtime::Current().KeepAcrossLoads(holder);
        holder.AddComponent<AlarmBundleReload>().StartRoutine(
            Run(Ref<SceneObject>(holder), std::move(onBundleLoaded)));
    }

private:
    static Routine Run(Ref<SceneObject> holder, std::function<void()> onBundleLoaded) {
        std::vector<std::string> names;
        // Shared, because a load callback may outlive this routine: after a timeout, a late bundle
        // still decrements a live counter.
        auto remaining = std::make_shared<int>(0);
        try {
            // The order matters: UnLoadAlarmBundle takes its names from the old list, Clear drops
            // that list, and LoadAll then fills it for the current character.
            UnLoadAlarmBundle();
            Clear();
            LoadAll();
            names = AlarmBundleNames();
            *remaining = static_cast<int>(names.size());
            // The count is set before the first request, so a callback that runs at once inside
            // LoadAssetBundle is counted too: with 4 names it goes from 4 to 3.
            for (const std::string& name : names) {
                Debug::Log("SaveData.Alarm.LoadAlarmBundleForCurrentCharacer - bundleName : " + name + " ");
                const auto info = content::AssetBundleManager::LoadAssetBundleInfo(name);
                Debug::Log("SaveData.Alarm.LoadAlarmBundleForCurrentCharacer - info.URL : " + info.URL() +
                           " ");
                content::AssetBundleManager::LoadAssetBundle(name, info.URL(),
                                                             [remaining](auto&&) { --*remaining; });
            }
        } catch (const std::exception& error) {
            // With the count set to 0 the wait below ends at once. The names collected before the
            // error are kept and still go to ResetAlarm.
            Debug::LogError(
                fmt::format("SaveData.Alarm.LoadAlarmBundleForCurrentCharacer - {}", error.what()));
            *remaining = 0;
        }
        Debug::Log(Debug::Format("{0}.{1}.{2} - Wait Task {3}", "SaveData", "Alarm",
                                 "LoadAlarmBundleForCurrentCharacer", names.size()));
        const device::Clock& clock = *Runtime::Current().Device().clock;
        const auto started = clock.Monotonic();
        const auto limit = std::chrono::duration_cast<device::Clock::Duration>(
            std::chrono::duration<double>(kBundleWaitSeconds));
        // Testing for more than 0, not for unequal to 0, also ends the wait when callbacks push
        // the count below 0 after the catch block has reset it.
        co_await While([remaining, &clock, started, limit] {
            return *remaining > 0 && clock.Monotonic() - started < limit;
        });
        if (*remaining > 0) {
            Debug::LogWarning(fmt::format(
                "SaveData.Alarm.LoadAlarmBundleForCurrentCharacer - {} bundles did not arrive; going on",
                *remaining));
        }
        Debug::Log("SaveData.Alarm.LoadAlarmBundleForCurrentCharacer - Waited Task!!!! ");
        ResetAlarm(names, std::move(onBundleLoaded));
        // Comes last, since the holder carries the component that runs this very routine. It is
        // tested because onBundleLoaded may have destroyed it.
        if (holder) {
            Runtime::Current().Destroy(*holder);
        }
    }
};

}  // namespace

std::string KeyOf(int alarmID) {
    return KEY_ALARM_INSTANCE + std::to_string(alarmID);
}

std::vector<AlarmInstance>& LoadAll() {
    if (!list->has_value()) {
        std::vector<AlarmInstance> alarms;
        for (int id = 0; id < static_cast<int>(MAX_ALARM_NUMBER); ++id) {
            if (auto alarm = Load(id)) {
                alarms.push_back(std::move(*alarm));
            }
        }
        SortList(alarms);
        *list = std::move(alarms);
    }
    return **list;
}

const std::optional<std::vector<AlarmInstance>>& alarmInstances() {
    return *list;
}

std::optional<AlarmInstance> Load(int alarmID) {
    const std::string json = GetStringSetting(KeyOf(alarmID), "");
    if (json.empty()) {
        return std::nullopt;
    }
    AlarmInstance alarm;
    try {
        alarm = FromJsonText<AlarmInstance>(json);
    } catch (const JsonError& error) {
        Debug::LogError(
            fmt::format("SaveData.Alarm.Load - the stored alarm cannot be read, skipped | ID : {} | "
                        "reason : {}",
                        alarmID, error.what()));
        return std::nullopt;
    }
    // The record must name the id it was read under. Otherwise two slots could yield the same ID,
    // and Save or Delete would work on the key of another slot.
    if (auto problem = alarm.Problem(); problem || alarm.ID != alarmID) {
        Debug::LogError(
            fmt::format("SaveData.Alarm.Load - the stored alarm is not usable, skipped | ID : {} | "
                        "reason : {}",
                        alarmID, problem.value_or("it names another id")));
        return std::nullopt;
    }
    // A bad snooze date costs only the snooze; the alarm itself is kept. The change is made to the
    // copy in memory, and the stored record stays as it was until the next Save.
    if (alarm.isSnoozing && !alarm.SnoozeDateValid()) {
        Debug::LogError(fmt::format(
            "SaveData.Alarm.Load - the snooze date is no date, snooze dropped | ID : {}", alarmID));
        alarm.isSnoozing = false;
    }
    return alarm;
}

std::optional<AlarmInstance> Load(const AlarmInstance& alarm) {
    return Load(alarm.ID);
}

int GetAlarmNumber() {
    return static_cast<int>(Loaded().size());
}

int GetFreeSlotID() {
    // With ids 0, 1 and 3 held, entry 2 is the first still true and is returned. The initializer
    // must match MAX_ALARM_NUMBER: with a larger maximum the extra entries would start as false
    // and count as taken.
    bool free[MAX_ALARM_NUMBER] = {true, true, true, true, true};
    for (const AlarmInstance& alarm : Loaded()) {
        if (alarm.ID >= 0 && alarm.ID < static_cast<int>(MAX_ALARM_NUMBER)) {
            free[alarm.ID] = false;
        }
    }
    for (int id = 0; id < static_cast<int>(MAX_ALARM_NUMBER); ++id) {
        if (free[id]) {
            return id;
        }
    }
    return -1;
}

bool CheckHourMinuteEquality(int hour, int minute, int excludeAlarmID) {
    // The exclusion lets an alarm being edited keep its own time. An id that no alarm holds, such
    // as -1, excludes nothing.
    return std::ranges::any_of(Loaded(), [&](const AlarmInstance& alarm) {
        return alarm.ID != excludeAlarmID && alarm.hour == hour && alarm.minute == minute;
    });
}

bool Save(const AlarmInstance* alarm) {
    return alarm != nullptr && Save(*alarm);
}

bool Save(const AlarmInstance& given) {
    // Copied first: the caller may pass an entry of the list itself.
    const AlarmInstance alarm = given;
    if (auto problem = alarm.Problem()) {
        Debug::LogError(
            fmt::format("SaveData.Alarm.Save - refused | ID : {} | reason : {}", alarm.ID, *problem));
        return false;
    }
    // Delete below changes this same vector. The reference to the vector survives that, while a
    // reference to one of its entries might not.
    std::vector<AlarmInstance>& alarms = Loaded();
    if (HasKey(KeyOf(alarm.ID))) {
        if (std::ranges::any_of(alarms, [&](const AlarmInstance& a) { return a.ID == alarm.ID; })) {
            Delete(alarm);
        } else {
            // A key without a list entry is only logged; the save goes on and overwrites the
            // stored record.
            Debug::LogErrorFormat("Save : キーがあったのに、なんでリストにないの？？ ID : {0}", alarm.ID);
        }
    }
    // A record in the list whose key went missing is replaced too, so that an id is listed once.
    std::erase_if(alarms, [&](const AlarmInstance& a) { return a.ID == alarm.ID; });
    Store().SetString(GetKeyForCurrentCharacter(KeyOf(alarm.ID)), ToJsonText(alarm));
    // Appended, then sorted stably, so a saved alarm lands behind others with the same value.
    alarms.push_back(alarm);
    SortList(alarms);
    return true;
}

bool Delete(const AlarmInstance& given) {
    // Copied because the argument may be the entry that is erased below, and its ID is still
    // needed for DeleteKey afterwards.
    const AlarmInstance alarm = given;
    if (!HasKey(KeyOf(alarm.ID))) {
        Debug::LogErrorFormat("Shelfにキーがないのに、なぜAlarmInstanceを消そうとしている？ID : {0}",
                              alarm.ID);
        return false;
    }
    std::vector<AlarmInstance>& alarms = Loaded();
    for (auto it = alarms.begin(); it != alarms.end(); ++it) {
        Debug::LogFormat("{0} | {1}", it->ID, alarm.ID);
        if (it->ID == alarm.ID) {
            alarms.erase(it);
            DeleteKey(KeyOf(alarm.ID));
            return true;
        }
    }
    Debug::LogErrorFormat("Shelfにキーあったのに、alarmInstancesにない。ID：{0}", alarm.ID);
    return false;
}

void Clear() {
    list->reset();
}

void ResetAlarm(const std::vector<std::string>& bundleNames, std::function<void()> onBundleLoaded) {
    Debug::Log("SaveData.Alarm.ResetAlarm - Started!!!");
    alarms::Alarm_Settings::ScheduleAllAlarms();
    for (const std::string& name : bundleNames) {
        content::AssetBundleManager::Unload(name, true, true);
    }
    // Runs last, so the callback finds the alarms scheduled and must not count on the named
    // bundles being in memory. An empty callback is skipped.
    if (onBundleLoaded) {
        onBundleLoaded();
    }
}

std::vector<std::string> AlarmBundleNames() {
    std::vector<std::string> names;
    // Does not load the list itself: during a character switch that would read the new character's
    // records, and the wrong bundles would be released.
    if (!list->has_value()) {
        return names;
    }
    std::vector<std::string> seen;
    for (const AlarmInstance& alarm : **list) {
        for (const std::string& id : alarm.GetItemIDs()) {
            if (std::ranges::find(seen, id) != seen.end()) {
                continue;
            }
            seen.push_back(id);
            Debug::Log("SaveData.Alarm.LoadAlarmBundleForCurrentCharacer.AddAlarmID( " + id + " ) isAdd!");
            // Each distinct id gives two names, voice then script, so three ids give six names.
            // The reload waits for that many callbacks.
            names.push_back(VoiceBundleName(id));
            names.push_back(content::AssetBundleManager::GetBundleNameScript(id));
        }
    }
    return names;
}

void UnLoadAlarmBundle() {
    for (const std::string& name : AlarmBundleNames()) {
        Debug::Log("SaveData.Alarm.UnLoadAlarmBundle - " + name);
        if (content::AssetBundleManager::IsBundleLoaded(name)) {
            content::AssetBundleManager::Unload(name, true, true);
        }
    }
}

void LoadAlarmBundleForCurrentCharacer(std::function<void()> onBundleLoaded) {
    Runtime::Current().PostToMain([onBundleLoaded = std::move(onBundleLoaded)]() mutable {
        AlarmBundleReload::Begin(std::move(onBundleLoaded));
    });
}

}  // namespace lark::foundation::SaveData::Alarm
