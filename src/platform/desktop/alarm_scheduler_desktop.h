#pragma once
// The alarm scheduler on Linux. Rings live in the data folder's store (alarm_scheduler_store.h),
// where lark-alarmd waits for them while Lark is closed. Lark starts the daemon whenever a ring is
// stored and the daemon is not running, also when it has died, and checks that every few seconds.
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/desktop/alarm_scheduler_store.h"
#include "platform/device/alarm_scheduler.h"
#include "platform/device/clock.h"

namespace lark::desktop {

struct AlarmSchedulerOptions {
    std::filesystem::path dataDir;
    // A folder given on the command line: the daemon is told of it, and then writes no autostart
    // entry, since a login would not know the folder.
    bool dataDirGiven = false;
    // How the daemon starts Lark for a ring; see LarkLaunchCommand.
    alarms::LaunchCommand launch;
    // Defaults to lark-alarmd beside this program.
    std::filesystem::path daemonProgram;
};

// This program, with the arguments that keep the same data folder and content root.
alarms::LaunchCommand LarkLaunchCommand(std::vector<std::string> arguments);

class DesktopAlarmScheduler : public device::AlarmScheduler {
public:
    DesktopAlarmScheduler(device::Clock& clock, AlarmSchedulerOptions options);
    ~DesktopAlarmScheduler() override;

    void SetAlarm(int alarmId, int seconds) override;
    void CancelAlarm(int alarmId) override;
    int GetNextAlarm() override;
    void SaveAlarmRecord(int alarmId, std::string_view value) override;
    std::string LoadAlarmRecord(int alarmId) override;
    void DeleteAlarmRecord(int alarmId) override;
    std::string LastBootRecord() override;

    // Starts lark-alarmd when a ring is stored and no daemon runs. True when one runs afterwards
    // or none is needed.
    bool EnsureDaemon();

private:
    void Watch(std::stop_token stop);
    std::int64_t CurrentSecond() const;
    std::filesystem::path RecordsFile() const { return options_.dataDir / "alarm-records.json"; }

    device::Clock& clock_;
    AlarmSchedulerOptions options_;
    alarms::RingStore store_;
    std::mutex daemonMutex_;
    std::jthread watcher_;
};

}  // namespace lark::desktop
