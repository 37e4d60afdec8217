#pragma once
// The speech engine's user dictionary: headwords with readings ("ひ＾のこ": the accent after ひ).
// TTSUserLex writes whole edits (open, add, commit); UserLex reads and edits single entries for
// the developer screens. Errors of the device reach the caller.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/device/user_dictionary.h"
#include "platform/scene/component.h"

namespace lark::voice {

using UserLexEditResult = device::UserLexResult;

namespace TTSUserLex {
inline constexpr const char* CLASS_NAME = "com.quillon.ttsuserlex.TtsUserLex";
inline constexpr const char* NEW_USER_LEX_EDIT = "newUserLexEdit";
inline constexpr const char* ADD = "add";
inline constexpr const char* COMMIT = "commit";

bool NewUserLexEdit();
UserLexEditResult Add(const std::string& midasi, const std::string& yomi);
UserLexEditResult Commit();
}  // namespace TTSUserLex

struct UserLexEdit {
    struct UserLexItem {
        std::string midashi;
        std::string yomi;
    };
    std::vector<UserLexItem> data;

    // Nothing when the text is no such list.
    static std::optional<UserLexEdit> FromJson(const std::string& json);
};
LARK_JSON_RECORD(UserLexEdit::UserLexItem, midashi, yomi)
LARK_JSON_RECORD(UserLexEdit, data)

namespace UserLex {
inline constexpr const char* DEBUG_DATA = R"({"data":[{"midashi":"Editor用","yomi":"データ"}]})";

std::string Find(const std::string& title);
std::string FindAll();
bool Add(const std::string& title, const std::string& value);
bool Del(const std::string& title);
bool Commit(bool flag);
// Replaces the entry of a headword: false, writing nothing, for an empty headword or reading.
bool OverWrite(const std::string& title, const std::string& value);
}  // namespace UserLex

class IOnUserLexListener {
public:
    virtual ~IOnUserLexListener() = default;
    virtual void OnUpdate(const UserLexEdit& userLexEdit) = 0;
};

// The name and its accented reading, as the profile screens register them.
void UpdateUserDic(const std::string& original, const std::string& accented, bool addUserName);
// Registers the reading of a hiragana name with its accent after the character at accentIndex.
void ApplyAccent(const std::string& userName, const std::string& suffix, int accentIndex,
                 int savedAccentIndex);

}  // namespace lark::voice
