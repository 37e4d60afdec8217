#pragma once
// The speech engine's user dictionary: headwords with readings ("＾" marks the accent, e.g.
// "ひ＾のこ"). It persists; the engine reads a text with a headword by its reading.
#include <string>

namespace lark::device {

enum class UserLexResult : int {
    Success = 0,
    Error = -1,
    SameMidashi = -2,
    IdentMidashi = -3,
    InvalidMidashi = -4,
    InvalidYomi = -5,
    EntrySum = -6,
    NoEntry = -7,
    FileIoError = -8,
    OutOfMemory = -9,
};

class UserDictionary {
public:
    virtual ~UserDictionary() = default;

    // An edit: NewUserLexEdit starts from the stored entries, Add replaces an entry of the
    // same headword, Commit stores them all. Add without an open edit opens one.
    virtual bool NewUserLexEdit() = 0;
    virtual UserLexResult Add(const std::string& midashi, const std::string& yomi) = 0;
    virtual UserLexResult Commit() = 0;

    // Direct access for the developer screens. Entries as JSON
    // {"data":[{"midashi":...,"yomi":...}]}.
    virtual std::string Find(const std::string& midashi) = 0;
    virtual std::string FindAll() = 0;
    virtual bool AddEntry(const std::string& midashi, const std::string& yomi) = 0;
    virtual bool Delete(const std::string& midashi) = 0;
    // Stores the entries when `store`, else drops the changes since the last commit.
    virtual bool Commit(bool store) = 0;
};

}  // namespace lark::device
