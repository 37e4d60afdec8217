#pragma once
// The speech engine's user dictionary, kept as JSON ({"data":[{"midashi":...,"yomi":...}]}) in a
// file of the data folder, written whole through a temporary name. The speech engine reads the
// committed entries from its worker.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/desktop/open_jtalk.h"
#include "platform/device/user_dictionary.h"

namespace lark::desktop {

class DesktopUserDictionary : public device::UserDictionary {
public:
    explicit DesktopUserDictionary(std::filesystem::path file);

    bool NewUserLexEdit() override;
    device::UserLexResult Add(const std::string& midashi, const std::string& yomi) override;
    device::UserLexResult Commit() override;
    std::string Find(const std::string& midashi) override;
    std::string FindAll() override;
    bool AddEntry(const std::string& midashi, const std::string& yomi) override;
    bool Delete(const std::string& midashi) override;
    bool Commit(bool store) override;

    // The committed entries; thread-safe.
    std::vector<ReadingEntry> Entries() const;
    // Grows with every commit, so that a cache of spoken text knows when to forget.
    std::uint64_t Version() const;

    // Entries of a JSON list; bad entries are left out. Nothing for text that is no such list.
    static std::optional<std::map<std::string, std::string>> Parse(const std::string& json);
    static std::string ToJson(const std::map<std::string, std::string>& entries);

private:
    void OpenLocked();

    mutable std::mutex mutex;
    std::filesystem::path file;
    std::map<std::string, std::string> stored;
    std::map<std::string, std::string> editing;
    bool open = false;
    std::uint64_t version = 0;
};

}  // namespace lark::desktop
