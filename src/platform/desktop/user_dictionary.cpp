/*
 * Holds two copies of the dictionary: the committed entries, and a working copy that exists while
 * an edit is open. Add and Delete open an edit when none is open and change only the working copy;
 * Commit writes it to the file, makes it the committed copy and raises the version. Committed
 * entries are what Entries hands to the speech engine, while Find and FindAll show the open edit.
 * One mutex guards all of this, and OpenLocked expects it to be held.
 */
#include "platform/desktop/user_dictionary.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/desktop/alarm_scheduler_posix.h"

namespace lark::desktop {

DesktopUserDictionary::DesktopUserDictionary(std::filesystem::path path) : file(std::move(path)) {
    std::ifstream in(file);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    if (auto entries = Parse(text.str())) {
        stored = std::move(*entries);
        return;
    }
    // Keep what cannot be read for a person to look at, and start afresh.
    auto aside = file;
    // Appended to the whole name, so words.json becomes words.json.damaged.
    aside += ".damaged";
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    std::fprintf(stderr, "Lark: the user dictionary %s could not be read; it was set aside as %s\n",
                 file.c_str(), aside.c_str());
}

std::optional<std::map<std::string, std::string>> DesktopUserDictionary::Parse(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    std::map<std::string, std::string> entries;
    auto data = json.find("data");
    // An object without a "data" array is an empty dictionary, not a damaged one.
    if (data == json.end() || !data->is_array())
        return entries;
    for (const auto& item : *data) {
        if (!item.is_object())
            continue;
        auto midashi = item.value("midashi", std::string());
        auto yomi = item.value("yomi", std::string());
        // An empty line from EntryLine means the pair is not usable. A headword listed twice keeps
        // its last reading.
        if (!OpenJTalk::EntryLine({midashi, yomi}).empty())
            entries[midashi] = yomi;
    }
    return entries;
}

std::string DesktopUserDictionary::ToJson(const std::map<std::string, std::string>& entries) {
    // Starting from array() makes an empty map come out as {"data":[]} instead of null.
    auto data = nlohmann::json::array();
    for (const auto& [midashi, yomi] : entries)
        data.push_back({{"midashi", midashi}, {"yomi", yomi}});
    return nlohmann::json{{"data", data}}.dump();
}

void DesktopUserDictionary::OpenLocked() {
    // An edit already open is kept, so successive changes build on one copy.
    if (open)
        return;
    editing = stored;
    open = true;
}

bool DesktopUserDictionary::NewUserLexEdit() {
    std::lock_guard lock(mutex);
    // Closing first makes OpenLocked copy again, which drops uncommitted changes.
    open = false;
    OpenLocked();
    return true;
}

device::UserLexResult DesktopUserDictionary::Add(const std::string& midashi, const std::string& yomi) {
    std::lock_guard lock(mutex);
    // Trying the headword with a plain kana reading first tells a bad headword from a bad reading.
    if (OpenJTalk::EntryLine({midashi, "あ"}).empty())
        return device::UserLexResult::InvalidMidashi;
    if (OpenJTalk::EntryLine({midashi, yomi}).empty())
        return device::UserLexResult::InvalidYomi;
    OpenLocked();
    editing[midashi] = yomi;
    return device::UserLexResult::Success;
}

device::UserLexResult DesktopUserDictionary::Commit() {
    std::lock_guard lock(mutex);
    if (!open)
        return device::UserLexResult::Error;
    try {
        std::filesystem::create_directories(file.parent_path());
        // The file is written before the committed copy changes, so after a failure the old
        // entries stay in use and the edit stays open for another try.
        posix::WriteFileAtomically(file, ToJson(editing));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Lark: the user dictionary could not be stored: %s\n", error.what());
        return device::UserLexResult::FileIoError;
    }
    stored = editing;
    open = false;
    ++version;
    return device::UserLexResult::Success;
}

std::string DesktopUserDictionary::Find(const std::string& midashi) {
    std::lock_guard lock(mutex);
    const auto& view = open ? editing : stored;
    std::map<std::string, std::string> found;
    if (auto it = view.find(midashi); it != view.end())
        found.insert(*it);
    return ToJson(found);
}

std::string DesktopUserDictionary::FindAll() {
    std::lock_guard lock(mutex);
    return ToJson(open ? editing : stored);
}

bool DesktopUserDictionary::AddEntry(const std::string& midashi, const std::string& yomi) {
    return Add(midashi, yomi) == device::UserLexResult::Success;
}

bool DesktopUserDictionary::Delete(const std::string& midashi) {
    std::lock_guard lock(mutex);
    OpenLocked();
    // An unknown headword answers false, yet the edit opened above stays open.
    return editing.erase(midashi) > 0;
}

bool DesktopUserDictionary::Commit(bool store) {
    // Commit() locks the mutex itself, and a std::mutex cannot be locked twice by one thread, so
    // this call comes before the lock below.
    if (store)
        return Commit() == device::UserLexResult::Success;
    std::lock_guard lock(mutex);
    open = false;
    editing.clear();
    return true;
}

std::vector<ReadingEntry> DesktopUserDictionary::Entries() const {
    std::lock_guard lock(mutex);
    std::vector<ReadingEntry> entries;
    for (const auto& [midashi, yomi] : stored)
        entries.push_back({midashi, yomi});
    return entries;
}

std::uint64_t DesktopUserDictionary::Version() const {
    std::lock_guard lock(mutex);
    return version;
}

}  // namespace lark::desktop
