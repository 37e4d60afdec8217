/*
 * Wraps the device's alarm scheduler and activity so that the alarm code meets one kind of
 * failure. Both are looked up afresh on each call and no state is kept here. Setting and
 * cancelling log the scheduler's own reason and then throw a fixed text, while the query for the
 * next alarm falls back to kNoAlarm.
 */
#include "alarms/scheduling/host_to_my_alarm_manager.h"

#include "foundation/debug/debug.h"
#include "platform/core/error.h"
#include "platform/device/activity.h"
#include "platform/device/alarm_scheduler.h"
#include "platform/scene/runtime.h"

namespace lark::alarms::HostToMyAlarmManager {

namespace {

// Null both when no runtime exists and when the device has no scheduler, so callers test one
// condition for the two cases.
device::AlarmScheduler* Scheduler() {
    return Runtime::Exists() ? Runtime::Current().Device().alarmScheduler : nullptr;
}

// Needs a current runtime, since it does not ask for its existence as Scheduler does. A device
// without an activity ends in NativeError, never in a null reference.
device::Activity& Activity() {
    device::Activity* activity = Runtime::Current().Device().activity;
    if (activity == nullptr) {
        throw NativeError("HostToMyAlarmManager - the device has no activity");
    }
    return *activity;
}

}  // namespace

// A check only: nothing is created or stored, so the other calls do not depend on it having run.
void InitializeJavaClass() {
    if (Scheduler() == nullptr) {
        throw NativeError("Couldn't find the alarm scheduler: the device has none.");
    }
}

void SetAlarm(int alarmID, int timerInSeconds) {
    device::AlarmScheduler* scheduler = Scheduler();
    if (scheduler == nullptr) {
        throw NativeError("Failed to create new alarm.");
    }
    try {
        scheduler->SetAlarm(alarmID, timerInSeconds);
    } catch (const std::exception& error) {
        // The reason survives only in this log, because the NativeError below carries the same
        // text for every cause.
        foundation::Debug::LogError(std::string("HostToMyAlarmManager.SetAlarm - ") + error.what());
        throw NativeError("Failed to create new alarm.");
    }
}

void CancelAlarm(int alarmID) {
    device::AlarmScheduler* scheduler = Scheduler();
    if (scheduler == nullptr) {
        throw NativeError("Failed to cancel an alarm.");
    }
    try {
        scheduler->CancelAlarm(alarmID);
    } catch (const std::exception& error) {
        foundation::Debug::LogError(std::string("HostToMyAlarmManager.CancelAlarm - ") + error.what());
        throw NativeError("Failed to cancel an alarm.");
    }
}

int GetNextAlarm() {
    device::AlarmScheduler* scheduler = Scheduler();
    if (scheduler == nullptr) {
        return kNoAlarm;
    }
    try {
        return scheduler->GetNextAlarm();
    } catch (const std::exception& error) {
        // Logged but not thrown: a caller comparing waits then goes on as if nothing were
        // scheduled.
        foundation::Debug::LogError(std::string("HostToMyAlarmManager.GetNextAlarm - ") + error.what());
        return kNoAlarm;
    }
}

bool IsAndroidOsQ() {
    return Activity().IsAndroidOsQ();
}

bool CanDrawOverlays() {
    return Activity().CanDrawOverlays();
}

// Returns no answer; what it passes on is the name of the callback meant for the result.
void RequestOverlayPermission() {
    Activity().RequestOverlayPermission(OVERLAY_CALLBACK_METHOD_NAME);
}

}  // namespace lark::alarms::HostToMyAlarmManager
