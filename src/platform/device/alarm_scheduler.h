#pragma once
// The system's alarm scheduler: one ring per alarm id, kept while Lark is closed. A ring that comes
// due is answered as on the phone, with the message
//   object "AlarmReceiver", method "OnAlarmReceive", argument {"alarmID":2,"remainingDuration":0}
// where remainingDuration is the seconds from the delivery to the ring's instant (0 or less).
#include <climits>
#include <string>
#include <string_view>

namespace lark::device {

inline constexpr std::string_view kAlarmReceiverObject = "AlarmReceiver";
inline constexpr std::string_view kAlarmReceiveMethod = "OnAlarmReceive";
// What GetNextAlarm answers when no ring is waiting.
inline constexpr int kNoAlarm = INT_MAX;

class AlarmScheduler {
public:
    virtual ~AlarmScheduler() = default;
    // A ring of that id in that many seconds, counted from the start of the current second. A
    // later call for the same id replaces it; a wait of 0 or less rings at once. Throws
    // NativeError "Failed to create new alarm." when the ring cannot be kept.
    virtual void SetAlarm(int alarmId, int seconds) = 0;
    // No ring of that id remains, delivered or not; no error when there was none. Throws
    // NativeError "Failed to cancel an alarm." when the store cannot be changed.
    virtual void CancelAlarm(int alarmId) = 0;
    // Seconds from the start of the current second to the soonest ring not yet delivered, or
    // kNoAlarm. Never throws: a store that cannot be read answers kNoAlarm.
    virtual int GetNextAlarm() = 0;

    // The development path's records kept beside the scheduler. LoadAlarmRecord answers the JSON
    // {"alarmID":2,"year":2026,"month":12,"day":29,"hour":7,"minute":0,"second":0}: the text last
    // saved for that id, or else the local time of its stored ring, or "" when there is neither.
    virtual void SaveAlarmRecord(int alarmId, std::string_view value) = 0;
    virtual std::string LoadAlarmRecord(int alarmId) = 0;
    virtual void DeleteAlarmRecord(int alarmId) = 0;
    // The local time the system last started, as the same record with alarmID -1; "" when unknown.
    virtual std::string LastBootRecord() = 0;
};

}  // namespace lark::device
