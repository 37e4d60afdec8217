/*
 * Passes alarm records to and from the device's alarm scheduler and keeps its exceptions from the
 * callers. Without a runtime or a scheduler, saving and deleting do nothing and loading gives "".
 * A loaded text goes through Swallowed, which covers the call, and then through Read, which
 * accepts it only if it holds a valid date.
 */
#include "alarms/scheduling/alarm_information_android.h"

#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "foundation/debug/debug.h"
#include "platform/device/alarm_scheduler.h"
#include "platform/scene/runtime.h"

namespace lark::alarms {

namespace AlarmInformation_Android {

namespace {

// The runtime's existence is tested before Current() is used, so a call outside a run gets null.
device::AlarmScheduler* Scheduler() {
    return Runtime::Exists() ? Runtime::Current().Device().alarmScheduler : nullptr;
}

// The record as a date; "" when there is none or it is no record.
std::string Read(const std::string& text, DateTime& at) {
    if (text.empty()) {
        return {};
    }
    try {
        const auto record = FromJsonText<AlarmDataJSON>(text);
        // `at` is written only after this test, so a refused record, such as one for 30 February,
        // leaves the caller's date as it was.
        if (record.month < 1 || record.month > 12 || record.day < 1 ||
            record.day > DaysInMonth(record.year, record.month)) {
            return {};
        }
        at = {record.year, record.month, record.day, record.hour, record.minute, record.second};
        return text;
    } catch (const JsonError& error) {
        foundation::Debug::LogWarning(std::string("AlarmInformation_Android - ") + error.what());
        return {};
    }
}

// The fallback must have the call's own return type, and it is returned after any std::exception.
template <class F>
auto Swallowed(F&& call, decltype(call()) fallback) -> decltype(call()) {
    try {
        return call();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("AlarmInformation_Android - ") + error.what());
        return fallback;
    }
}

}  // namespace

void Save(int alarmID, std::string_view value) {
    if (auto* scheduler = Scheduler()) {
        // The comma expression gives the call a value, 0, to match the fallback.
        Swallowed([&] { return (scheduler->SaveAlarmRecord(alarmID, value), 0); }, 0);
    }
}

std::string Load(int alarmID, DateTime& at) {
    auto* scheduler = Scheduler();
    if (scheduler == nullptr) {
        return {};
    }
    // A failed call becomes "", which Read returns without touching `at`.
    return Read(Swallowed([&] { return scheduler->LoadAlarmRecord(alarmID); }, std::string()), at);
}

void Delete(int alarmID) {
    if (auto* scheduler = Scheduler()) {
        Swallowed([&] { return (scheduler->DeleteAlarmRecord(alarmID), 0); }, 0);
    }
}

std::string LoadLastBootCompleted(DateTime& at) {
    auto* scheduler = Scheduler();
    if (scheduler == nullptr) {
        return {};
    }
    return Read(Swallowed([&] { return scheduler->LastBootRecord(); }, std::string()), at);
}

}  // namespace AlarmInformation_Android

void Alarm_DebugClass_Android::LoadAlarm(int alarmID) {
    DateTime at;
    AlarmInformation_Android::Load(alarmID, at);
}

void Alarm_DebugClass_Android::GetLastBootDate() {
    DateTime at;
    AlarmInformation_Android::LoadLastBootCompleted(at);
}

void Alarm_DebugClass_Android::GetNextAlarm() {
    foundation::Debug::LogFormat("Next alarm will ring after {0} seconds",
                                 HostToMyAlarmManager::GetNextAlarm());
}

}  // namespace lark::alarms
