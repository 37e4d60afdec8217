/*
 * A ring is an absolute time in Unix seconds, kept in a store shared with the daemon process:
 * setting an alarm stores the ring first and then makes sure that a daemon runs. A watcher thread
 * repeats that check until the scheduler is destroyed. Alarm records live apart in a JSON file,
 * and the mutex that guards it within this process also keeps daemon starts one at a time. Failing
 * to store or cancel a ring throws NativeError, while a record that cannot be written is only
 * logged.
 */
#include "platform/desktop/alarm_scheduler_desktop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/error.h"
#include "platform/desktop/alarm_scheduler_posix.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

// How often a running Lark makes sure that the daemon still waits for its rings.
constexpr auto kWatchInterval = 5s;
constexpr auto kDaemonStartTimeout = 10s;

}  // namespace

alarms::LaunchCommand LarkLaunchCommand(std::vector<std::string> arguments) {
    // The link names the running program whatever the working directory is; if it cannot be read,
    // the bare name has to do.
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return {error ? std::string("lark") : self.string(), std::move(arguments)};
}

DesktopAlarmScheduler::DesktopAlarmScheduler(device::Clock& clock, AlarmSchedulerOptions options)
    : clock_(clock), options_(std::move(options)), store_(options_.dataDir) {
    // This must be settled before the watcher starts, since its first check may already launch the
    // daemon.
    if (options_.daemonProgram.empty()) {
        options_.daemonProgram = posix::OwnProgramDirectory() / alarms::kDaemonProgram;
    }
    watcher_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
}

// watcher_ is the last member and so is destroyed first: the jthread asks for a stop and joins
// while the store, the options and the mutex it uses still exist.
DesktopAlarmScheduler::~DesktopAlarmScheduler() = default;

std::int64_t DesktopAlarmScheduler::CurrentSecond() const {
    return std::chrono::floor<std::chrono::seconds>(clock_.Now()).time_since_epoch().count();
}

void DesktopAlarmScheduler::SetAlarm(int alarmId, int seconds) {
    try {
        std::int64_t at = CurrentSecond() + seconds;
        store_.Update([&](alarms::StoreContents& contents) {
            contents.Put({alarmId, at, std::nullopt});
            // The launch command is stored with each ring, so the daemon has the one of the Lark
            // that set the latest alarm.
            contents.launch = options_.launch;
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot store the ring of alarm %d: %s\n", alarmId, error.what());
        throw NativeError("Failed to create new alarm.");
    }
    // The ring stays stored when this throws, and the watcher goes on trying to start a daemon for
    // it.
    if (!EnsureDaemon()) {
        throw NativeError("Failed to create new alarm.");
    }
}

void DesktopAlarmScheduler::CancelAlarm(int alarmId) {
    try {
        // Cancelling an alarm that has no ring is no error and leaves the store unwritten.
        if (!store_.Load().Find(alarmId)) {
            return;
        }
        store_.Update([&](alarms::StoreContents& contents) { contents.Remove(alarmId); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot cancel the ring of alarm %d: %s\n", alarmId, error.what());
        throw NativeError("Failed to cancel an alarm.");
    }
}

int DesktopAlarmScheduler::GetNextAlarm() {
    try {
        auto contents = store_.Load();
        std::optional<std::int64_t> next;
        for (const auto& ring : contents.rings) {
            // Rings already delivered stay in the store but no longer count as coming.
            if (!ring.deliveredAt && (!next || ring.at < *next)) {
                next = ring.at;
            }
        }
        if (!next) {
            return device::kNoAlarm;
        }
        // An overdue ring gives a negative number: one due 30 seconds ago returns -30. The clamp
        // keeps a far time from overflowing int.
        return static_cast<int>(std::clamp<std::int64_t>(*next - CurrentSecond(),
                                                         std::numeric_limits<int>::min(), device::kNoAlarm));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot read the alarm store: %s\n", error.what());
        return device::kNoAlarm;
    }
}

namespace {

// {"alarmID":id,"year":...,"second":...} of a Unix time in local time.
std::string LocalRecord(int id, std::int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!localtime_r(&time, &parts)) {
        return {};
    }
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    // ordered_json keeps the fields in the order written here.
    return nlohmann::ordered_json{
        {"alarmID", id},         {"year", parts.tm_year + 1900}, {"month", parts.tm_mon + 1},
        {"day", parts.tm_mday},  {"hour", parts.tm_hour},        {"minute", parts.tm_min},
        {"second", parts.tm_sec}}
        .dump();
}

nlohmann::json ReadRecords(const std::filesystem::path& file) {
    // With exceptions off, broken JSON parses to a discarded value, which is no object. A missing
    // or damaged file therefore reads as an empty set of records.
    auto records = nlohmann::json::parse(posix::ReadFile(file).value_or("{}"), nullptr, false);
    return records.is_object() ? records : nlohmann::json::object();
}

}  // namespace

void DesktopAlarmScheduler::SaveAlarmRecord(int alarmId, std::string_view value) {
    // The lock spans reading, changing and writing; otherwise two threads could each write back
    // the file without the other's record.
    std::lock_guard lock(daemonMutex_);
    try {
        auto records = ReadRecords(RecordsFile());
        records[std::to_string(alarmId)] = std::string(value);
        posix::WriteFileAtomically(RecordsFile(), records.dump() + "\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot keep the alarm record %d: %s\n", alarmId, error.what());
    }
}

std::string DesktopAlarmScheduler::LoadAlarmRecord(int alarmId) {
    {
        // The lock is needed for the records file only and is released before the store is read.
        std::lock_guard lock(daemonMutex_);
        auto records = ReadRecords(RecordsFile());
        if (auto it = records.find(std::to_string(alarmId)); it != records.end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    try {
        auto contents = store_.Load();
        // Without a saved record, one is built from the time of the stored ring.
        if (const auto* ring = contents.Find(alarmId)) {
            return LocalRecord(alarmId, ring->at);
        }
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): an unreadable store holds no record
    }
    return {};
}

void DesktopAlarmScheduler::DeleteAlarmRecord(int alarmId) {
    std::lock_guard lock(daemonMutex_);
    try {
        auto records = ReadRecords(RecordsFile());
        if (records.erase(std::to_string(alarmId)) > 0) {
            posix::WriteFileAtomically(RecordsFile(), records.dump() + "\n");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot delete the alarm record %d: %s\n", alarmId, error.what());
    }
}

std::string DesktopAlarmScheduler::LastBootRecord() {
    // /proc/stat: "btime SECONDS", the Unix time the system started.
    auto stat = posix::ReadFile("/proc/stat").value_or("");
    // The leading newline makes the name match at the start of a line only.
    auto at = stat.find("\nbtime ");
    if (at == std::string::npos) {
        return {};
    }
    // 7 is the length of "\nbtime ", so the number starts right behind it. The id is -1 because
    // the record belongs to no alarm.
    return LocalRecord(-1, std::atoll(stat.c_str() + at + 7));
}

bool DesktopAlarmScheduler::EnsureDaemon() {
    // The watcher and SetAlarm may come here at the same time; the second one waits and then finds
    // the daemon's lock held.
    std::lock_guard lock(daemonMutex_);
    auto daemonLock = options_.dataDir / alarms::kDaemonLockFile;
    if (posix::RecordLock::IsHeld(daemonLock)) {
        return true;
    }
    try {
        if (store_.Load().rings.empty()) {
            return true;
        }
    } catch (const std::exception&) {
        // With an unreadable store it is unknown whether a daemon is needed, so this counts as
        // failure.
        return false;
    }
    std::vector<std::string> arguments{options_.daemonProgram.string(), "--detach"};
    if (options_.dataDirGiven) {
        arguments.insert(arguments.end(), {"--data-dir", options_.dataDir.string()});
    }
    try {
        // The first process ends once the daemon behind it holds its lock.
        posix::ChildProcess daemon(arguments);
        // After a timeout Wait returns an empty optional, which does not equal 0, so that is a
        // failure too. Leaving the block then kills the process that was started.
        if (daemon.Wait(kDaemonStartTimeout) == 0) {
            return true;
        }
        std::fprintf(stderr, "lark: %s did not start\n", options_.daemonProgram.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: %s\n", error.what());
    }
    return false;
}

void DesktopAlarmScheduler::Watch(std::stop_token stop) {
    // The first check runs at once, so rings left from an earlier run get a daemon without waiting
    // for the interval.
    do {
        EnsureDaemon();
    } while (clock_.SleepFor(kWatchInterval, stop));
}

}  // namespace lark::desktop
