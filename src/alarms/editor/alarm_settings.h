#pragma once
// The alarm editor: the panel of the alarm screen that sets one alarm's time, snooze, repeat days
// and five voice slots, opened from the list for a new alarm or on a stored one. Saving refuses a
// second alarm at the same hour and minute, stores the alarm and schedules every alarm again.
//
// Also here: how alarms reach the system's scheduler, which every screen that changes alarms calls
// after the change, the texts of the alarm screens (Localizator) and the editor's two error panels.
#include <array>
#include <string>
#include <utility>

#include "alarms/store/alarm_instance.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {
class NumberScroller;
}

namespace lark::alarms {

class Alarm_List;
class Alarm_Instance;
class Alarm_SnoozeInput;
class Alarm_Repeater;
class Alarm_VoiceSetSelection;
class Alarm_ErrorSameAlarmExist;
class Alarm_ErrorOverAlarmExist;

// The localisation keys of the alarm texts; every alarm screen looks its texts up through them in
// the current interface language.
class Localizator final : public Component {
public:
    std::string alarmInstanceRepeatNO = "alarmInstanceRepeatNO";
    std::array<std::string, 7> alarmInstanceRepeatDays = {
        "alarmInstanceRepeatSunday",    "alarmInstanceRepeatMonday",   "alarmInstanceRepeatTuesday",
        "alarmInstanceRepeatWednesday", "alarmInstanceRepeatThursday", "alarmInstanceRepeatFriday",
        "alarmInstanceRepeatSaturday"};
    std::string alarmInstanceSnoozeMinute = "alarmInstanceSnoozeMinute";
    std::string alarmInstanceSnoozeRepeat = "alarmInstanceSnoozeRepeat";
    std::string messageButtonYes = "alarm.yes";
    std::string messageButtonNo = "alarm.no";
    std::string messageButtonClose = "alarm.close";

    // The screen's instance, or null; the keys above are the defaults without one.
    static Localizator* Instance() { return instance_.Get().Get(); }
    // The text of a key in the current interface language.
    static std::string Text(const std::string& key);
    static std::string NoRepeat();
    static std::string RepeatDay(int dayOfWeek);
    static std::string SnoozeMinute();
    static std::string SnoozeRepeat();
    static std::string GetMessengerButtonYes();
    static std::string GetMessangerButtonNo();
    static std::string GetMessangerButtonClose();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<Localizator>> instance_{};
};

// A voice slot being edited: a voice set's item id and a line index in it.
using VoiceSlot = std::pair<std::string, int>;

class Alarm_Settings : public Component {
public:
    // The one scheduling pass: withdraws the rings of all five ids, then registers every stored
    // alarm of the current character in store order, so that the soonest ring of all switched-on
    // alarms is registered. An alarm that cannot be registered is logged and the pass goes on.
    // Run it after anything that changes alarms.
    static void ScheduleAllAlarms();

    // Withdraws the alarm's ring and, when it is switched on, registers its snooze ring and its
    // regular ring, each only when it is not later than the soonest ring already registered. On its
    // own it only serves inside ScheduleAllAlarms: a pass must first withdraw every ring.
    static void SetWhenAlarmWillRing(const AlarmInstance& alarmInstance);

    // Folds one repeat day into the running minimum of days ahead. next and now are days of the
    // week, Sunday 0; i is the day's position in the alarm's day list, written to index when the day
    // becomes the minimum. An equal later day does not replace an earlier one.
    static void GetRepeatAlarmLength(int& index, int& length, int next, int now, int i,
                                     const AlarmInstance& alarmInstance);

    // ---- The panel, set by the layout.
    Ref<SceneObject> panel;
    Ref<SceneObject> deleteButton;
    Ref<foundation::NumberScroller> scrollerHours;
    Ref<foundation::NumberScroller> scrollerMinutes;
    Ref<ui::Text> repeatTxt;
    Ref<ui::Text> snoozeTxt;
    std::array<Ref<ui::Text>, AlarmInstance::kSlotCount> alarmTxt;
    // Slots 3 to 5 carry an image and a check mark (indices 0 to 2).
    std::array<Ref<ui::Image>, 3> alarmImg;
    std::array<Ref<ui::Image>, 3> alarmCheckImg;
    Ref<ui::Text> headerTitle;
    Ref<Alarm_List> alarmList;
    Ref<Alarm_SnoozeInput> snoozeInput;
    Ref<Alarm_Repeater> alarmRepeater;
    Ref<Alarm_VoiceSetSelection> alarm_VoiceSetSelection;
    Ref<Alarm_ErrorSameAlarmExist> sameAlarmExistError;
    Ref<Alarm_ErrorOverAlarmExist> overAlarmExistError;

    // ---- What is being edited.
    std::array<VoiceSlot, AlarmInstance::kSlotCount> keyValueSlots{};
    std::array<std::function<void()>, 3> onClickAlarmSlot{};
    bool isEditingAlarm = false;
    std::optional<AlarmInstance> alarmInstance_temp;
    Ref<Alarm_Instance> instanceReference;

    // Shared with the voice selection.
    static inline PerRun<Ref<Alarm_Settings>> singleton{};
    static inline PerRun<int> selectedVoiceSlotIndex{0};
    static inline PerRun<std::string> selectedVoiceSetID{};
    static inline PerRun<int> serifuIndex{0};

    static Alarm_Settings* Singleton() { return singleton.Get().Get(); }

    void Activate();
    void Activate_EditAlarm(const AlarmInstance& alarmInstance, Alarm_Instance* row);
    void Deactivate();
    void SetClock(int hour, int minute);
    bool IsOpen() const;

    void OnClick_Save();
    void OnClick_Cancel();
    void OnClick_DeleteSelectedAlarmInstance();
    void OnClick_Alarm1();
    void OnClick_Alarm2();
    void OnClick_Alarm3();
    void OnClick_Alarm4();
    void OnClick_Alarm5();
    void OnClick_Smooze();

    void SetKeyValueSlot();
    static std::string GetVoiceSoundName(const std::string& itemID, int serifuIndex);
    AlarmInstance GetCurrentAlarmInstance() const;

    void SetSnoozeText(int snoozeTime);
    void SetSnoozeText_FromAlarmInput();
    std::string repeatText() const { return repeatTxt ? repeatTxt->text : std::string(); }
    std::string snoozeText() const { return snoozeTxt ? snoozeTxt->text : std::string(); }
    Alarm_Repeater* AlarmRepeater() const { return alarmRepeater.Get(); }
    Alarm_SnoozeInput* SnoozeInput() const { return snoozeInput.Get(); }

    // The title of an alarm by its number (0 for the first): "Alarm 1".
    static std::string TitleFor(int number);

    // Alarm counts of the notification path.
    static int GetAlarmCount(const AlarmInstance& alarm);
    int GetSettingAlarmCount() const;
    static int GetSaveDataAlarmCount(int ignoreId);

    // Loads the voice bundles of the five slots, then closes the editor.
    Routine RegisterAllAlarmRoutine();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SaveAlarm();
    void EditAlarm();
    void AddNewAlarm(bool isActive);
    void RefreshAlarmSlot();
    void ActiveAlarmSlot(int slot);
    void SetAlarmSoundTextAsDefaultValue();
    void GetAlarmSoundText(const AlarmInstance& alarm);
    void SetAlarmSoundText(AlarmInstance& alarm) const;
    void OpenVoiceSelection(int slot);
    void SetSlot(int slot, VoiceSlot value, const std::string& label);
    void ShowTitle(int number);
    void CloseAfterChange();
    int SnoozeMinutes() const;
    std::array<bool, 7> RepeatDays() const;
    // Slots left empty because no voice set was known yet take the default set once it is.
    void FillEmptySlots();
};

// The panel shown when a saved time is taken by another alarm.
class Alarm_ErrorSameAlarmExist final : public Component {
public:
    Ref<SceneObject> messageObject;
    Ref<ui::Text> header;

    void Activate();
    void Deactivate();
    void OnClick_BackButton();
    bool IsShown() const;
};

// The panel for too many alarms; nothing opens it.
class Alarm_ErrorOverAlarmExist final : public Component {
public:
    Ref<SceneObject> messageObject;
    Ref<ui::Text> header;

    void Activate();
    void Deactivate();
    void OnClick_BackButton();
};

}  // namespace lark::alarms
