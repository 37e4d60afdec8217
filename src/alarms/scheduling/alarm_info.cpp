/*
 * Stores one small JSON record per alarm in the app's private folder: its ID, the wait in seconds
 * and the moment of writing. Writing, reading and deleting first ask FilesKept, so the folder is
 * touched on one Android version only. The records are written under a temporary name and renamed,
 * and the reader passes over such leftovers. SettedDate turns the stored moment back into a date,
 * to which the wait can be added to find the ring.
 */
#include "alarms/scheduling/alarm_info.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/date_time_json.h"
#include "voice/wav/android_media_player.h"

namespace lark::alarms {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "alarm";

// When the system version cannot be determined the answer is no, and the failure is logged instead
// of reaching the caller.
bool FilesKept() {
    try {
        return HostToMyAlarmManager::IsAndroidOsQ();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("Alarm_Info - ") + error.what());
        return false;
    }
}

}  // namespace

// Empty when the private folder is unknown. Callers test for that, as a bare "alarm" would be a
// path relative to the working directory.
std::string Alarm_Info::AlarmInfoPath() {
    const std::string root = voice::AndroidMediaPlayer::Instance().AndroidPrivatePath();
    return root.empty() ? std::string() : (fs::path(root) / kFolder).string();
}

std::string Alarm_Info::GetAlarmInfoFileName(int alarmID) {
    return fmt::format("alarminfo-{}", alarmID);
}

void Alarm_Info::WriteAlarmInfo(int alarmID, int remainingTimeSinceAlarmSetted) {
    if (!FilesKept()) {
        return;
    }
    const std::string folder = AlarmInfoPath();
    if (folder.empty()) {
        throw std::runtime_error("Alarm_Info.WriteAlarmInfo - the private folder is unknown");
    }
    fs::create_directories(folder);
    // The name depends on the ID alone, so a new record for alarm 7 replaces the old
    // "alarminfo-7".
    const fs::path file = fs::path(folder) / GetAlarmInfoFileName(alarmID);
    const Alarm_Info info{alarmID, remainingTimeSinceAlarmSetted, foundation::LocalNow().ToString()};
    // Written beside and renamed, so that a reader never sees half a record.
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << ToJsonText(info);
        // Flushing brings a write error to light before the rename could put a broken file in the
        // good one's place. The end of the block closes the stream first.
        if (!out.flush()) {
            throw std::runtime_error("Alarm_Info.WriteAlarmInfo - cannot write " + partial.string());
        }
    }
    fs::rename(partial, file);
}

std::optional<std::vector<Alarm_Info>> Alarm_Info::ReadAllAlarmInfo() {
    if (!FilesKept()) {
        return std::nullopt;
    }
    const std::string folder = AlarmInfoPath();
    std::error_code error;
    // A missing folder gives nothing, while a folder without records gives an empty list.
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    std::vector<Alarm_Info> records;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // A leftover "alarminfo-7.partial" also has the prefix, so the extension needs its own
        // test.
        if (!entry.is_regular_file() || !entry.path().filename().string().starts_with("alarminfo-") ||
            entry.path().extension() == ".partial") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            records.push_back(FromJsonText<Alarm_Info>(text));
        } catch (const JsonError& bad) {
            foundation::Debug::LogWarning("Alarm_Info.ReadAllAlarmInfo - skipped " + entry.path().string() +
                                          " | " + bad.what());
        }
    }
    return records;
}

void Alarm_Info::Delete(int alarmID) {
    if (!FilesKept() || AlarmInfoPath().empty()) {
        return;
    }
    // A record that does not exist is no error here.
    std::error_code ignored;
    fs::remove(fs::path(AlarmInfoPath()) / GetAlarmInfoFileName(alarmID), ignored);
}

void Alarm_Info::DeleteAll() {
    if (!FilesKept() || AlarmInfoPath().empty()) {
        return;
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(AlarmInfoPath(), ignored)) {
        fs::remove(entry.path(), ignored);
    }
}

std::optional<DateTime> Alarm_Info::SettedDate() const {
    DateTime date;
    // All six numbers must be read: "2026-12-29" alone yields three and is refused. The month is
    // tested before DaysInMonth is asked about it, and 30 February fails.
    if (std::sscanf(AlarmSettedDate.c_str(), "%d-%d-%d %d:%d:%d", &date.year, &date.month, &date.day,
                    &date.hour, &date.minute, &date.second) != 6 ||
        date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

}  // namespace lark::alarms
