/*
 * Keeps the alarm rings in one JSON file and turns it into StoreContents and back. Load and Update
 * take the lock file and then go through LoadLocked, which parses the text or sets a damaged file
 * aside. Update hands the contents to its callback and writes the result before the lock goes.
 * StoreContents keeps its rings sorted by id with one ring per id, and Parse fills it through Put,
 * so a file in another order is put right on reading.
 */
#include "platform/desktop/alarm_scheduler_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/desktop/alarm_scheduler_posix.h"

namespace lark::desktop::alarms {
namespace {

using nlohmann::ordered_json;

// A whole number that fits T; anything else makes the store damaged (a float such as 1e99 would
// otherwise be converted regardless).
template <class T>
T Integer(const ordered_json& value, const char* name) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values. An
    // id of 3000000000 does not fit a 32-bit int, so Parse throws and LoadLocked sets the file
    // aside.
    const bool fits = value.is_number_unsigned()  ? std::in_range<T>(value.get<std::uint64_t>())
                      : value.is_number_integer() ? std::in_range<T>(value.get<std::int64_t>())
                                                  : false;
    if (!fits) {
        throw std::runtime_error(std::string(name) + " is no whole number in range: " + value.dump());
    }
    return value.get<T>();
}

StoreContents Parse(const std::string& text) {
    auto json = ordered_json::parse(text);
    StoreContents contents;
    // A missing "rings" key throws, while a missing "launch" leaves an empty command. If an id
    // occurs twice, the later entry wins through Put.
    for (const auto& entry : json.at("rings")) {
        Ring ring;
        ring.id = Integer<int>(entry.at("id"), "id");
        ring.at = Integer<std::int64_t>(entry.at("at"), "at");
        if (entry.contains("deliveredAt") && !entry["deliveredAt"].is_null()) {
            ring.deliveredAt = Integer<std::int64_t>(entry["deliveredAt"], "deliveredAt");
        }
        contents.Put(ring);
    }
    if (json.contains("launch")) {
        const auto& launch = json["launch"];
        contents.launch.program = launch.value("program", std::string());
        contents.launch.arguments = launch.value("arguments", std::vector<std::string>());
    }
    return contents;
}

std::string Serialise(const StoreContents& contents) {
    ordered_json rings = ordered_json::array();
    for (const auto& ring : contents.rings) {
        ordered_json entry{{"id", ring.id}, {"at", ring.at}};
        // An undelivered ring is written as null, which Parse reads the same way as an absent key.
        entry["deliveredAt"] = ring.deliveredAt ? ordered_json(*ring.deliveredAt) : ordered_json(nullptr);
        rings.push_back(std::move(entry));
    }
    ordered_json json{
        {"rings", std::move(rings)},
        {"launch", {{"program", contents.launch.program}, {"arguments", contents.launch.arguments}}}};
    return json.dump(2) + "\n";
}

}  // namespace

// The pointer leads into the rings vector, so the next Put or Remove may invalidate it. Null means
// there is no such id.
const Ring* StoreContents::Find(int id) const {
    auto it = std::ranges::find(rings, id, &Ring::id);
    return it == rings.end() ? nullptr : &*it;
}

void StoreContents::Put(Ring ring) {
    // Dropping the old ring first keeps ids unique: putting 3 into 1, 3, 5 leaves 1, 5 and then
    // inserts before 5.
    Remove(ring.id);
    auto at = std::ranges::lower_bound(rings, ring.id, {}, &Ring::id);
    rings.insert(at, ring);
}

bool StoreContents::Remove(int id) {
    return std::erase_if(rings, [id](const Ring& r) { return r.id == id; }) > 0;
}

RingStore::RingStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

StoreContents RingStore::LoadLocked() const {
    auto text = posix::ReadFile(File());
    if (!text) {
        return {};
    }
    try {
        return Parse(*text);
    } catch (const std::exception& error) {
        auto aside = File();
        aside += ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count());
        // A failed rename is ignored, so the caller still gets an empty store.
        std::error_code ignored;
        std::filesystem::rename(File(), aside, ignored);
        std::fprintf(stderr, "lark: the alarm store %s could not be read (%s); it was moved to %s\n",
                     File().c_str(), error.what(), aside.c_str());
        return {};
    }
}

StoreContents RingStore::Load() const {
    posix::EnsurePrivateDirectory(dir_);
    auto lock = posix::FileLock::Acquire(dir_ / kStoreLockFile);
    return LoadLocked();
}

StoreContents RingStore::Update(const std::function<void(StoreContents&)>& change) const {
    posix::EnsurePrivateDirectory(dir_);
    // The lock is on a file of its own because the atomic write replaces alarms.json by renaming.
    // The callback runs under this lock, so calling Load or Update from it would wait on itself.
    auto lock = posix::FileLock::Acquire(dir_ / kStoreLockFile);
    StoreContents contents = LoadLocked();
    change(contents);
    // If the callback or Serialise throws, the write is not reached and the old file stays.
    posix::WriteFileAtomically(File(), Serialise(contents));
    return contents;
}

std::string RingMessage(int id, std::int64_t remainingSeconds) {
    return ordered_json{{"alarmID", id}, {"remainingDuration", remainingSeconds}}.dump();
}

std::filesystem::path DefaultDataDirectory() {
    // A relative value is ignored: "/data" gives /data/lark, but "data" falls back to HOME, and
    // without HOME to the current folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "lark";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "lark";
}

std::filesystem::path ConfigHomeDirectory() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config";
}

}  // namespace lark::desktop::alarms
