#pragma once
// The ringing screen's hold on the alarm being rung: the hand-over from the wake-up, and what
// snoozing and waking do to the stored alarm. Both end in a scheduling pass, so the soonest ring
// of every switched-on alarm is registered again.
#include <optional>

#include "alarms/store/alarm_instance.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::alarms {

class AlarmJikanManager : public Component {
public:
    // A copy of the stored record, or nothing: a wake-up for a missing alarm clears what an earlier
    // ring left, so that it is never saved again.
    static void SetAlarmInstance(std::optional<AlarmInstance> alarm) { alarmInstance_ = std::move(alarm); }
    static const std::optional<AlarmInstance>& alarmInstance() { return alarmInstance_; }

    // Stops the music and, when the alarm offers a snooze, stores the snooze moment (now plus the
    // snooze minutes); then saves and schedules.
    static void Snooze();
    // Stops the music, clears the snooze, switches a one-shot alarm off; then saves and schedules.
    static void Okita();
    // Saves the ringing alarm (nothing without one) and schedules every alarm again.
    static void ResetWhenNextAlarmWillRing();

protected:
    // The ring starts as soon as the screen does.
    void OnStart() override;

private:
    static inline PerRun<std::optional<AlarmInstance>> alarmInstance_{};
};

}  // namespace lark::alarms
