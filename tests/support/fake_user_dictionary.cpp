/*
 * Keeps a committed map and a working copy of it. Add and Delete change the copy, opening an edit
 * if none is open, and a commit puts the copy in place of `stored`. The searches read `stored`
 * alone, so a change does not show in them until it is committed.
 */
#include "fake_user_dictionary.h"

#include <nlohmann/json.hpp>

namespace lark::testing {

namespace {
std::string ToJson(const std::map<std::string, std::string>& entries) {
    auto data = nlohmann::json::array();
    for (const auto& [midashi, yomi] : entries)
        data.push_back({{"midashi", midashi}, {"yomi", yomi}});
    return nlohmann::json{{"data", data}}.dump();
}
}  // namespace

bool FakeUserDictionary::NewUserLexEdit() {
    // A fresh copy each time, so a call during an open edit drops the changes made in it.
    editing = stored;
    open = true;
    return true;
}

device::UserLexResult FakeUserDictionary::Add(const std::string& midashi, const std::string& yomi) {
    // Both checks come before the edit is opened, so a refused entry changes nothing.
    if (midashi.empty())
        return device::UserLexResult::InvalidMidashi;
    if (yomi.empty())
        return device::UserLexResult::InvalidYomi;
    if (!open)
        NewUserLexEdit();
    editing[midashi] = yomi;
    return device::UserLexResult::Success;
}

device::UserLexResult FakeUserDictionary::Commit() {
    if (!open)
        return device::UserLexResult::Error;
    stored = editing;
    open = false;
    ++commits;
    return device::UserLexResult::Success;
}

std::string FakeUserDictionary::Find(const std::string& midashi) {
    std::map<std::string, std::string> found;
    if (auto it = stored.find(midashi); it != stored.end())
        found.insert(*it);
    return ToJson(found);
}

std::string FakeUserDictionary::FindAll() {
    return ToJson(stored);
}

bool FakeUserDictionary::AddEntry(const std::string& midashi, const std::string& yomi) {
    return Add(midashi, yomi) == device::UserLexResult::Success;
}

bool FakeUserDictionary::Delete(const std::string& midashi) {
    if (!open)
        NewUserLexEdit();
    return editing.erase(midashi) > 0;
}

bool FakeUserDictionary::Commit(bool store) {
    // Commit(false) discards the edit and succeeds even when none is open, while Commit(true)
    // fails then.
    if (!store) {
        editing = stored;
        open = false;
        return true;
    }
    return Commit() == device::UserLexResult::Success;
}

}  // namespace lark::testing
