#pragma once
// The notification path of alarms: where the system offers local notifications instead of an alarm
// service, an alarm becomes a chain of notifications, one per voice slot, each titled with the
// slot's line and sounding its recorded clip, spaced by the clips before it. The clips are copied
// as WAV files into the folder where the system looks for notification sounds.
//
// Also: the lookup of the alarm that fired, the foreground check the alarm list runs when the
// application comes back, and a small on-screen log panel. On a system with an alarm service the
// notification calls do nothing.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarms/store/alarm_instance.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/items/item_data.h"
#include "foundation/save_data/date_time_json.h"
#include "platform/core/per_run.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace lark::alarms {

class Alarm_Instance;

// The native entry points of local notifications; outside the notification platform every call
// does nothing and both getters answer false.
namespace Plugin_iOS {
void userReqest();
void addAlarm(const std::string& key, int hour, int minute, int second, int dayOfWeek, int snoozeTime,
              const std::string& title, const std::string& body, const std::string& fileName,
              const std::string& extension);
void addAlarm2(const std::string& key, int seconds, int offset, const std::string& title,
               const std::string& body, const std::string& fileName, const std::string& extension);
void deleteAll();
bool getWakeUpFromNotice();
void resetWakeUpFromNotice();
bool getForegroundNotice();
void resetForegroundNotice();
}  // namespace Plugin_iOS

// A notification that was planned, as the native side keeps it.
struct AlarmJikan_iOSAlarmMetadata {
    static constexpr const char* KEY = "ALARMJIKAN_IOSALARMMETADATA";

    int alarmID = 0;
    bool isSnooze = false;
    foundation::DateTime_JSON settingAlarmDate;
    int willFireAfterSeconds = 0;

    std::optional<DateTime> settingalarmdate() const { return settingAlarmDate.ToDateTime(); }
    // The stored alarm of the planned notification that fires first, or nothing.
    static std::optional<AlarmInstance> GetFiredAlarm();
};
LARK_JSON_RECORD(AlarmJikan_iOSAlarmMetadata, alarmID, isSnooze, settingAlarmDate, willFireAfterSeconds)

namespace Alarm_iOSGetAlarmInSecond {
// Whole seconds until the alarm rings: its pending snooze, else its next regular ring; -1 for an
// alarm that is off. Taken to the instant of the local time, so daylight saving moves nothing.
int SetWhenAlarmWillRing(const AlarmInstance& alarm);
int SetWhenAlarmWillRing(const AlarmInstance& alarm, bool& isSnoozing);
}  // namespace Alarm_iOSGetAlarmInSecond

class IOSAlarmManager {
public:
    static constexpr const char* extension = "wav";
    // A slot whose clip is missing counts this long in the plan.
    static constexpr float kMissingClipSeconds = 3;

    struct RegistAlarmData {
        std::string key;
        int alarmInSeconds = 0;
        float soundLength = 0;
        int offset = 0;
        std::string text;
        std::string clipName;
    };

    // The one manager of the run, made on first use.
    static IOSAlarmManager& Instance();

    std::vector<std::string> newSoundsFileNames;
    std::map<std::string, device::ClipHandle> sounds;
    // WAV writers still running.
    static inline std::atomic<int> subThreadCount{0};

    void Init() {}
    // Runs onCopied on the main thread once every WAV writer has finished.
    void RegistAlarmAll(std::function<void()> onCopied);
    float AddAlarm(int key, const AlarmInstance* data, int plusSecond,
                   const std::vector<std::string>& soundList, const std::string& itemID, int serifuIndex);
    void AddAlarm2(const AlarmInstance* data, int alarmInSeconds);
    std::vector<RegistAlarmData> AddAlarm3(const AlarmInstance* data, int alarmInSeconds,
                                           std::vector<std::string>& allwav);
    void GotoAlarmJikan();
    void CheckFireAlarmData();
    void ChangeSwitchOnAppFocus(const std::vector<Ref<Alarm_Instance>>& rows);
    bool isSnoozing() const;
    bool GetWakeUpFlag() const { return Plugin_iOS::getWakeUpFromNotice(); }
    bool GetForegroundNotice() const { return Plugin_iOS::getForegroundNotice(); }
    std::optional<AlarmInstance> GetDelegateFiredAlarm() const {
        return AlarmJikan_iOSAlarmMetadata::GetFiredAlarm();
    }

    static std::shared_ptr<content::VoiceSet> GetVoiceSet(const std::string& itemID);
    // The last non-empty clip name among the line's phrases.
    static std::string GetClipName(const std::string& itemID, int serifuIndex);
    float GetBundleSoundTime(const std::string& bundle, const std::string& clipName,
                             const AlarmInstance* data, const std::string& itemID, int serifuIndex);
    device::ClipHandle GetBundleVoiceSound(const std::string& bundle, const std::string& asset);
    static std::string GetKey(const std::string& bundle, const std::string& clipName);
    static std::string GetWavFileName(const std::string& name);
    static std::string GetLibrarySoundsPath();
    static std::vector<std::string> GetLibrarySounds() { return {}; }
    static std::vector<std::string> GetAllWavsName(const std::vector<std::string>& paths);
    // Sunday 1, Monday 2, Tuesday 4 ... Saturday 64 over the set days.
    static int GetDayOfWeek(const AlarmInstance& alarm);
    static bool CheckDayOfWeek(int day, const AlarmInstance& alarm);
    static int GetOneDayOffWeek(int week) { return week; }
    static void TurnOffForFireTime(const AlarmInstance& alarm);
    void DeleteSoundsFile(const std::string&) {}
    bool CopyWavFileBundleToSounds() { return true; }

private:
    static inline PerRun<std::shared_ptr<IOSAlarmManager>> instance_{};
};

// Tracks whether the application is in front; only on the notification platform.
class AlarmHelperIOS final : public Component {
public:
    static inline PerRun<bool> isForeground{false};

protected:
    void OnCreate() override;
    void OnPause(bool paused) override { isForeground = !paused; }
    void OnQuit() override { isForeground = false; }
};

// A recogniser stand-in of the notification platform; it has no behaviour.
class iOSVoiceRecognizer final : public Component {};

// A small log panel of the notification path: its own text kept in the preferences store.
class iOSDEBUGMENU final : public Component {
public:
    static constexpr const char* kLogKey = "IOSDEBUGLOG";
    static constexpr const char* kNoLog = "No Log.";

    Ref<ui::Text> txt;
    Ref<SceneObject> go;

    // The kept messages of the run, oldest first.
    static std::vector<std::string> loglist();
    static std::string DebugLog();
    static void SetDebugLog(const std::string& text);

    static void Log(const std::string&) {}
    static void Log2(const std::string& text);
    void Open();
    void Close();
    void Print();
    void ClearLog();
};

}  // namespace lark::alarms
