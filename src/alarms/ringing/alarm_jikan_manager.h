#pragma once
// The ringing screen's hold on the alarm being rung. Here only the hand-over from the wake-up.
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

private:
    static inline PerRun<std::optional<AlarmInstance>> alarmInstance_{};
};

}  // namespace lark::alarms
