#pragma once
// The alarm editor. Here: how alarms reach the system's scheduler, which every screen that changes
// alarms calls after the change.
#include "alarms/store/alarm_instance.h"
#include "platform/scene/component.h"

namespace lark::alarms {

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
};

}  // namespace lark::alarms
