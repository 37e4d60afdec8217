/*
 * Carries the alarm being rung from the wake-up to the screen, and writes the user's answer back
 * to the store. Snooze and Okita change the shared copy in place, and ResetWhenNextAlarmWillRing
 * then saves that copy and schedules again.
 */
#include "alarms/ringing/alarm_jikan_manager.h"

#include <fmt/format.h>

#include "alarms/editor/alarm_settings.h"
#include "alarms/ringing/alarm_message_manager.h"
#include "alarms/ringing/alarm_receiver.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "alarms/store/alarm_store.h"
#include "foundation/debug/debug.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"
#include "voice/wav/android_media_player.h"

namespace lark::alarms {

namespace {

using foundation::Debug;

constexpr int kSecondsPerMinute = 60;

// A failure is logged and swallowed, so that the answer is still saved and the alarms are still
// scheduled.
void Cancel(int alarmID) {
    try {
        HostToMyAlarmManager::CancelAlarm(alarmID);
    } catch (const std::exception& error) {
        Debug::LogError(fmt::format("AlarmJikanManager - the ring was not withdrawn | ID : {} | reason : {}",
                                    alarmID, error.what()));
    }
}

void StopMusic() {
    if (voice::AndroidMediaPlayer* player = voice::AndroidMediaPlayer::Existing()) {
        player->StopBGM();
    }
}

}  // namespace

void AlarmJikanManager::OnStart() {
    if (AlarmMessageManager* screen = AlarmMessageManager::instance()) {
        screen->Fire(alarmInstance_.Get());
    } else {
        Debug::LogError("AlarmJikanManager - the ringing screen has no AlarmMessageManager");
    }
    // Cleared even when no screen was found, so the received mark does not outlast this start.
    LarkAlarmReceiver::alarmReceived = false;
}

void AlarmJikanManager::Snooze() {
    // A reference, not a copy: the changes below must reach the record that
    // ResetWhenNextAlarmWillRing saves.
    auto& alarm = alarmInstance_.Get();
    if (alarm) {
        Cancel(alarm->ID);
    }
    StopMusic();
    // With a snooze time of 0 the ring is still withdrawn and the music stopped, but the snooze
    // fields stay as they were. With 10, a press at 07:00:20 stores 07:10:20.
    if (alarm && alarm->snoozeTime != 0) {
        // The minutes are counted on the instant, then shown as the local time: across a clock
        // change a five-minute snooze still rings five minutes later.
        const auto& device = Runtime::Current().Device();
        const Instant at = device.clock->Now() + std::chrono::seconds(alarm->snoozeTime * kSecondsPerMinute);
        const DateTime moment = device.timeZone->ToLocal(at);
        alarm->isSnoozing = true;
        alarm->SetSnoozeDate(moment);
        alarm->wasSnoozed = true;
    }
    ResetWhenNextAlarmWillRing();
}

void AlarmJikanManager::Okita() {
    StopMusic();
    auto& alarm = alarmInstance_.Get();
    if (alarm) {
        alarm->isSnoozing = false;
        alarm->wasSnoozed = false;
        // A repeating alarm stays switched on, so the scheduling pass can register its next ring.
        if (!alarm->willThisAlarmRepeat()) {
            alarm->isActive = false;
        }
        Cancel(alarm->ID);
    }
    ResetWhenNextAlarmWillRing();
}

void AlarmJikanManager::ResetWhenNextAlarmWillRing() {
    // Saved before the scheduling pass, so the store already holds the new state when that runs.
    // Without an alarm only the pass runs.
    if (const auto& alarm = alarmInstance_.Get()) {
        foundation::SaveData::Alarm::Save(*alarm);
    }
    Alarm_Settings::ScheduleAllAlarms();
}

}  // namespace lark::alarms
