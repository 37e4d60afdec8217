/*
 * Appends analytics events to a local JSON Lines file and keeps the user's choice and two random
 * ids in a separate state file. The constructor reads the state and fills in missing ids in
 * memory, and SaveState writes it once a choice exists. LogEvent appends a line and calls Trim
 * when the file has grown past the bound. One mutex covers the public overrides; SaveState and
 * Trim rely on their caller holding it and do not lock it themselves.
 */
#include "platform/desktop/analytics_file.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "platform/desktop/alarm_scheduler_posix.h"

namespace lark::desktop {
namespace {

using nlohmann::ordered_json;

std::string RandomId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // 32 hex digits carry 128 bits.
    for (int i = 0; i < 32; ++i) {
        id += kHex[random() % 16];
    }
    return id;
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    // Rounding down, not towards zero, keeps times before 1970 on the right day. 1700000000 is day
    // 19675 plus 80000 seconds, which gives 2023-11-14T22:13:20Z.
    auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    auto days = std::chrono::floor<std::chrono::days>(seconds);
    std::chrono::year_month_day date{days};
    std::chrono::hh_mm_ss clock{seconds - days};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}

}  // namespace

FileAnalytics::FileAnalytics(const device::Clock& clock, std::filesystem::path dataDir,
                             std::uintmax_t maxBytes)
    : clock_(clock), dir_(std::move(dataDir)), maxBytes_(maxBytes) {
    if (auto text = posix::ReadFile(StateFile())) {
        // With exceptions off, damaged text yields a discarded value that is no object, so the
        // choice stays unset and both ids are made anew.
        auto state = ordered_json::parse(*text, nullptr, false);
        if (state.is_object()) {
            if (state.contains("collection") && state["collection"].is_boolean()) {
                collection_ = state["collection"].get<bool>();
            }
            instanceId_ = state.value("instanceId", std::string());
            deviceId_ = state.value("deviceId", std::string());
        }
    }
    if (instanceId_.empty()) {
        instanceId_ = RandomId();
    }
    if (deviceId_.empty()) {
        deviceId_ = RandomId();
    }
}

void FileAnalytics::SaveState() {
    // This tests whether a choice was made, not what it is, so switching collection off is saved
    // too.
    if (!collection_) {
        return;
    }
    ordered_json state{{"collection", *collection_}, {"instanceId", instanceId_}, {"deviceId", deviceId_}};
    try {
        posix::EnsurePrivateDirectory(dir_);
        posix::WriteFileAtomically(StateFile(), state.dump() + "\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot keep the analytics settings: %s\n", error.what());
    }
}

void FileAnalytics::LogEvent(std::string_view name, const device::AnalyticsParameters& parameters) {
    std::lock_guard lock(mutex_);
    // Both an unset choice and a false one differ from true, so either one drops the event.
    if (collection_ != true) {
        return;
    }
    ordered_json values = ordered_json::object();
    for (const auto& [key, value] : parameters) {
        values[key] = value;
    }
    ordered_json event{{"time", UtcText(clock_.Now())}, {"name", std::string(name)}, {"parameters", values}};
    // Invalid UTF-8 is replaced here; the default handler would throw out of LogEvent.
    std::string line = event.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
    {
        // The inner scope closes the stream, so the line is flushed before the size is measured.
        std::ofstream out(EventsFile(), std::ios::app | std::ios::binary);
        out << line;
    }
    std::error_code error;
    // On failure file_size returns the largest possible value, so the error must be checked as
    // well.
    if (std::filesystem::file_size(EventsFile(), error) > maxBytes_ && !error) {
        Trim();
    }
}

void FileAnalytics::Trim() {
    auto text = posix::ReadFile(EventsFile()).value_or("");
    // Keep the newest events that fit in half the bound, whole lines only.
    std::size_t keepFrom = text.size() > maxBytes_ / 2 ? text.size() - maxBytes_ / 2 : 0;
    if (keepFrom > 0) {
        // Searching from one byte earlier keeps a line that starts exactly at the cut. With a
        // bound of 100 and 120 bytes of text the cut is 70: a newline at 69 keeps everything from
        // 70, otherwise the partial line is skipped. A last event longer than half the bound is
        // dropped too.
        auto newline = text.find('\n', keepFrom - 1);
        keepFrom = newline == std::string::npos ? text.size() : newline + 1;
    }
    try {
        posix::WriteFileAtomically(EventsFile(), std::string_view(text).substr(keepFrom));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lark: cannot trim the analytics file: %s\n", error.what());
    }
}

void FileAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
    SaveState();
}

void FileAnalytics::ResetAnalyticsData() {
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    std::filesystem::remove(EventsFile(), ignored);
    // The device id and the choice survive a reset; only the instance id changes.
    instanceId_ = RandomId();
    SaveState();
}

std::string FileAnalytics::AppInstanceId() {
    std::lock_guard lock(mutex_);
    return instanceId_;
}

std::string FileAnalytics::DeviceUniqueIdentifier() {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

}  // namespace lark::desktop
