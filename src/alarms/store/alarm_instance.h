#pragma once
// One alarm of a character: its slot id, time of day, repeat days, snooze state and the five voice
// slots. A plain record whose JSON keys are its field names, in this order; the stored text is
// what earlier versions wrote, so the names and order stay as they are.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/core/json.h"

namespace lark::alarms {

class AlarmInstance {
public:
    static constexpr int kSlotCount = 5;

    int ID = 0;
    // Fire date of a one-shot alarm, as a local date; nothing schedules from it.
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // Snooze length in minutes; 0 offers no snooze.
    int snoozeTime = 0;
    bool wasSnoozed = false;
    bool isActive = false;
    bool isSnoozing = false;
    // Local date and time of the pending snooze ring.
    int snoozeYear = 0;
    int snoozeMonth = 0;
    int snoozeDay = 0;
    int snoozeHour = 0;
    int snoozeMinute = 0;
    int snoozeSecond = 0;
    bool isSunday = false;
    bool isMonday = false;
    bool isTuesday = false;
    bool isWednesday = false;
    bool isThursday = false;
    bool isFriday = false;
    bool isSaturday = false;
    std::string alarmVoiceSlot1_itemID;
    int alarmVoiceSlot1_serifuIndex = 0;
    std::string alarmVoiceSlot2_itemID;
    int alarmVoiceSlot2_serifuIndex = 0;
    std::string alarmVoiceSlot3_itemID;
    int alarmVoiceSlot3_serifuIndex = 0;
    std::string alarmVoiceSlot4_itemID;
    int alarmVoiceSlot4_serifuIndex = 0;
    std::string alarmVoiceSlot5_itemID;
    int alarmVoiceSlot5_serifuIndex = 0;

    // Every field zero, false or empty.
    AlarmInstance() = default;
    AlarmInstance(int hour, int minute, int snooze, bool active);
    AlarmInstance(int hour, int minute, int snooze, bool active, bool sunday, bool monday, bool tuesday,
                  bool wednesday, bool thursday, bool friday, bool saturday);
    // The copy that the editor, the list and the ringing screen work on: no pending snooze, and a
    // fire date computed afresh.
    static AlarmInstance CopyOf(const AlarmInstance& other);

    bool willThisAlarmRepeat() const;
    // Sunday 0 to Saturday 6, Sunday first.
    std::vector<int> GetRepeatDayOfWeeks() const;
    bool RepeatsOn(Weekday day) const;
    int GetSnoozeAsSeconds() const { return snoozeTime * 60; }
    // The sort key of the store: minutes since midnight.
    int GetValue() const { return hour * 60 + minute; }
    // The voice-slot item ids that are set, slot 1 first; duplicates stay in.
    std::vector<std::string> GetItemIDs() const;
    // A one-shot alarm's next local date at its time; a repeating one has none (year, month, day 0).
    void SetFireDate();
    // The snooze date as a local date and time.
    DateTime SnoozeDate() const;
    void SetSnoozeDate(const DateTime& local);
    bool SnoozeDateValid() const;

    // Slot n (1 to 5).
    std::string& SlotItemId(int slot);
    const std::string& SlotItemId(int slot) const;
    int& SlotSerifuIndex(int slot);
    int SlotSerifuIndex(int slot) const;

    // Why a stored record cannot be used (an id or time out of range), or nothing when it can.
    std::optional<std::string> Problem() const;

    friend bool operator==(const AlarmInstance&, const AlarmInstance&) = default;
};

LARK_JSON_RECORD(AlarmInstance, ID, year, month, day, hour, minute, snoozeTime, wasSnoozed, isActive,
                 isSnoozing, snoozeYear, snoozeMonth, snoozeDay, snoozeHour, snoozeMinute, snoozeSecond,
                 isSunday, isMonday, isTuesday, isWednesday, isThursday, isFriday, isSaturday,
                 alarmVoiceSlot1_itemID, alarmVoiceSlot1_serifuIndex, alarmVoiceSlot2_itemID,
                 alarmVoiceSlot2_serifuIndex, alarmVoiceSlot3_itemID, alarmVoiceSlot3_serifuIndex,
                 alarmVoiceSlot4_itemID, alarmVoiceSlot4_serifuIndex, alarmVoiceSlot5_itemID,
                 alarmVoiceSlot5_serifuIndex)

}  // namespace lark::alarms
