/*
 * Holds the dictionary as two maps, the committed one open to tests and the one under edit
 * private, with a flag that tells whether an edit is open.
 */
#pragma once
// The user dictionary in memory, with the device's edit rules.
#include <map>
#include <string>

#include "platform/device/user_dictionary.h"

namespace lark::testing {

class FakeUserDictionary : public device::UserDictionary {
public:
    bool NewUserLexEdit() override;
    device::UserLexResult Add(const std::string& midashi, const std::string& yomi) override;
    device::UserLexResult Commit() override;
    std::string Find(const std::string& midashi) override;
    std::string FindAll() override;
    bool AddEntry(const std::string& midashi, const std::string& yomi) override;
    bool Delete(const std::string& midashi) override;
    bool Commit(bool store) override;

    std::map<std::string, std::string> stored;  // headword -> reading
    // Counts commits that succeeded; a discarded edit does not raise it.
    int commits = 0;

private:
    // Overwritten from `stored` when an edit begins or is discarded.
    std::map<std::string, std::string> editing;
    bool open = false;
};

}  // namespace lark::testing
