#pragma once
// The alarms' way to the system: the alarm scheduler (one ring per id, kept while Lark is closed)
// and the activity's overlay permission. The scheduler calls turn any failure into NativeError
// with the texts below; GetNextAlarm answers kNoAlarm instead of failing.
#include <climits>
#include <string_view>

namespace lark::alarms::HostToMyAlarmManager {

inline constexpr std::string_view OVERLAY_CALLBACK_METHOD_NAME =
    "OverlaysPermissionDialog#OnOverlayPermissionResult";
inline constexpr int kNoAlarm = INT_MAX;

// Android's pending-intent flags; kept for the record, nothing reads them.
enum class PendingIntentFlags : int {
    FLAG_UPDATE_CURRENT = 134217728,
    FLAG_CANCEL_CURRENT = 268435456,
    FLAG_NO_CREATE = 536870912,
    FLAG_ONE_SHOT = 1073741824,
    FLAG_IMMUTABLE = 67108864,
};

// Throws NativeError "Couldn't find 'the alarm scheduler'." when the device has none.
void InitializeJavaClass();
void SetAlarm(int alarmID, int timerInSeconds);
void CancelAlarm(int alarmID);
int GetNextAlarm();

bool IsAndroidOsQ();
bool CanDrawOverlays();
void RequestOverlayPermission();

}  // namespace lark::alarms::HostToMyAlarmManager
