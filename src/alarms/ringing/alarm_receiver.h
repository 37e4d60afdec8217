#pragma once
// Where the system's alarm wake-up arrives: the message "OnAlarmReceive" to the object
// "AlarmReceiver", which lives for the whole run. AlarmReceiver parses it and raises alarmReceived;
// LarkAlarmReceiver answers by opening "AlarmJikan" with a copy of the stored alarm.
//
// The receiver also keeps the alarms registered: each time "HomeScene" loads it runs the scheduling
// pass, after switching off, on Android 10 without the overlay permission, the one-shot alarms whose
// ring passed unseen.
#include <cstdint>
#include <string>

#include "platform/core/event.h"
#include "platform/core/json.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::alarms {

struct AlarmDataJSON {
    int alarmID = 0;
    // Seconds from the delivery to the ring's instant; nothing here reads it.
    std::int64_t remainingDuration = 0;
};
LARK_JSON_RECORD(AlarmDataJSON, alarmID, remainingDuration)

class AlarmReceiver final : public Component {
public:
    static constexpr const char* CLASS_NAME = "AlarmReceiver";
    static constexpr const char* kHomeScene = "HomeScene";

    static inline PerRun<Ref<AlarmReceiver>> instance{};

    // The object "AlarmReceiver" with its receiver and its answer, made once per run.
    static AlarmReceiver& Ensure();

    Event<AlarmDataJSON> alarmReceived;

    void OnAlarmReceive(const std::string& message);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const std::string& sceneName);

    SubscriptionId sceneLoadedSubscription_ = 0;
    bool primary_ = false;
};

class LarkAlarmReceiver final : public Component {
public:
    static constexpr const char* kRingingScene = "AlarmJikan";

    // From the wake-up until the ringing screen has started; the boot sequence skips its logos.
    static inline PerRun<bool> alarmReceived{false};

    static void AlarmReceived(const AlarmDataJSON& data);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SubscriptionId subscription_ = 0;
};

// On Android 10 without the overlay permission a due ring cannot bring the ringing screen up: the
// one-shot alarms whose computed ring has passed are switched off. Answers how many.
int SwitchOffMissedOneShotAlarms();

}  // namespace lark::alarms
