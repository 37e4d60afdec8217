/*
 * Fills and checks the alarm record. The constructors that take a time derive a one-shot fire date
 * from the local clock, CopyOf rebuilds a record by the same route, and the slot accessors turn a
 * number from 1 to 5 into one of the separately named fields, so that other methods can loop over
 * them. Problem and SnoozeDateValid only judge values and correct nothing.
 */
#include "alarms/store/alarm_instance.h"

#include <fmt/format.h>

#include "foundation/debug/debug.h"
#include "foundation/save_data/date_time_json.h"

namespace lark::alarms {

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;

}  // namespace

AlarmInstance::AlarmInstance(int hour, int minute, int snooze, bool active)
    : hour(hour), minute(minute), snoozeTime(snooze), isActive(active) {
    SetFireDate();
}

AlarmInstance::AlarmInstance(int hour, int minute, int snooze, bool active, bool sunday, bool monday,
                             bool tuesday, bool wednesday, bool thursday, bool friday, bool saturday)
    : AlarmInstance(hour, minute, snooze, active) {
    // The fire date was computed before the days were known, as for a one-shot alarm.
    isSunday = sunday;
    isMonday = monday;
    isTuesday = tuesday;
    isWednesday = wednesday;
    isThursday = thursday;
    isFriday = friday;
    isSaturday = saturday;
}

// Goes through the short constructor, so even a repeating alarm's copy carries a one-shot date.
// isSnoozing and the snooze date stay at their defaults, while wasSnoozed is carried over. A field
// added to the record has to be added here too, or copies lose it.
AlarmInstance AlarmInstance::CopyOf(const AlarmInstance& other) {
    AlarmInstance copy(other.hour, other.minute, other.snoozeTime, other.isActive);
    copy.ID = other.ID;
    copy.isSunday = other.isSunday;
    copy.isMonday = other.isMonday;
    copy.isTuesday = other.isTuesday;
    copy.isWednesday = other.isWednesday;
    copy.isThursday = other.isThursday;
    copy.isFriday = other.isFriday;
    copy.isSaturday = other.isSaturday;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        copy.SlotItemId(slot) = other.SlotItemId(slot);
        copy.SlotSerifuIndex(slot) = other.SlotSerifuIndex(slot);
    }
    copy.wasSnoozed = other.wasSnoozed;
    return copy;
}

bool AlarmInstance::willThisAlarmRepeat() const {
    return isSunday || isMonday || isTuesday || isWednesday || isThursday || isFriday || isSaturday;
}

bool AlarmInstance::RepeatsOn(Weekday weekday) const {
    switch (weekday) {
        case Weekday::Sunday:
            return isSunday;
        case Weekday::Monday:
            return isMonday;
        case Weekday::Tuesday:
            return isTuesday;
        case Weekday::Wednesday:
            return isWednesday;
        case Weekday::Thursday:
            return isThursday;
        case Weekday::Friday:
            return isFriday;
        case Weekday::Saturday:
            return isSaturday;
    }
    return false;
}

std::vector<int> AlarmInstance::GetRepeatDayOfWeeks() const {
    std::vector<int> days;
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (RepeatsOn(static_cast<Weekday>(weekday))) {
            days.push_back(weekday);
        }
    }
    return days;
}

// Empty slots are skipped, so a position in the result is not a slot number: with only slots 2 and
// 4 set, they come out at 0 and 1.
std::vector<std::string> AlarmInstance::GetItemIDs() const {
    std::vector<std::string> ids;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!SlotItemId(slot).empty()) {
            ids.push_back(SlotItemId(slot));
        }
    }
    return ids;
}

void AlarmInstance::SetFireDate() {
    if (willThisAlarmRepeat()) {
        year = month = day = 0;
        return;
    }
    const DateTime now = foundation::LocalNow();
    DateTime fireDate = now.Date();
    fireDate.hour = hour;
    fireDate.minute = minute;
    // At 07:00:30 an alarm for 07:00 moves to tomorrow; at exactly 07:00:00 it stays today.
    if (now > fireDate) {
        fireDate = fireDate.AddDays(1);
    }
    foundation::Debug::Log("fireDate:" + fireDate.ToString());
    year = fireDate.year;
    month = fireDate.month;
    day = fireDate.day;
}

DateTime AlarmInstance::SnoozeDate() const {
    return {snoozeYear, snoozeMonth, snoozeDay, snoozeHour, snoozeMinute, snoozeSecond};
}

void AlarmInstance::SetSnoozeDate(const DateTime& local) {
    snoozeYear = local.year;
    snoozeMonth = local.month;
    snoozeDay = local.day;
    snoozeHour = local.hour;
    snoozeMinute = local.minute;
    snoozeSecond = local.second;
}

// as_const picks the const overload; without it this would call itself without end. Casting const
// away is allowed because the object here is not const.
std::string& AlarmInstance::SlotItemId(int slot) {
    return const_cast<std::string&>(std::as_const(*this).SlotItemId(slot));
}

// A number outside 1 to 4 falls to slot 5, so 0 or 6 also gives the fifth.
const std::string& AlarmInstance::SlotItemId(int slot) const {
    switch (slot) {
        case 1:
            return alarmVoiceSlot1_itemID;
        case 2:
            return alarmVoiceSlot2_itemID;
        case 3:
            return alarmVoiceSlot3_itemID;
        case 4:
            return alarmVoiceSlot4_itemID;
        default:
            return alarmVoiceSlot5_itemID;
    }
}

int& AlarmInstance::SlotSerifuIndex(int slot) {
    switch (slot) {
        case 1:
            return alarmVoiceSlot1_serifuIndex;
        case 2:
            return alarmVoiceSlot2_serifuIndex;
        case 3:
            return alarmVoiceSlot3_serifuIndex;
        case 4:
            return alarmVoiceSlot4_serifuIndex;
        default:
            return alarmVoiceSlot5_serifuIndex;
    }
}

// The cast only reaches the other overload, which hands out a reference and writes nothing; the
// value is then copied out.
int AlarmInstance::SlotSerifuIndex(int slot) const {
    return const_cast<AlarmInstance&>(*this).SlotSerifuIndex(slot);
}

// Year and month are tested first so that DaysInMonth gets a real month; 30 February then fails on
// the day. A record with no snooze set has year 0 and fails at once.
bool AlarmInstance::SnoozeDateValid() const {
    return snoozeYear >= 1 && snoozeMonth >= 1 && snoozeMonth <= 12 && snoozeDay >= 1 &&
           snoozeDay <= DaysInMonth(snoozeYear, snoozeMonth) && snoozeHour >= 0 &&
           snoozeHour < kHoursPerDay && snoozeMinute >= 0 && snoozeMinute < kMinutesPerHour &&
           snoozeSecond >= 0 && snoozeSecond < kMinutesPerHour;
}

// Reports the first problem only, the id before the time: id 5 gives "the id 5 is not a slot 0 to
// 4". Ids count from 0, voice slots from 1.
std::optional<std::string> AlarmInstance::Problem() const {
    if (ID < 0 || ID >= kSlotCount) {
        return fmt::format("the id {} is not a slot 0 to {}", ID, kSlotCount - 1);
    }
    if (hour < 0 || hour >= kHoursPerDay || minute < 0 || minute >= kMinutesPerHour) {
        return fmt::format("the time {}:{} is no time of day", hour, minute);
    }
    return std::nullopt;
}

}  // namespace lark::alarms
