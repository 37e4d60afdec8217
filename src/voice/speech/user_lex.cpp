/*
 * Writes headwords and their accented readings to the speech engine's user dictionary. Every
 * access goes through Dictionary(), which throws NativeError on a device without one. ApplyAccent
 * builds a reading from a name and passes it to UpdateUserDic, which opens an edit, adds the words
 * and commits; OverWrite instead replaces one entry by finding, deleting, adding and committing.
 */
#include "voice/speech/user_lex.h"

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "voice/tags/line_facts.h"

namespace lark::voice {

namespace {

device::UserDictionary& Dictionary() {
    device::UserDictionary* dictionary = Engine().Device().userDictionary;
    if (dictionary == nullptr) {
        throw NativeError("this device has no user dictionary for the speech engine");
    }
    return *dictionary;
}

constexpr char32_t kAccentMark = U'＾';

bool IsHiragana(char32_t c) {
    // Beyond the hiragana block this admits U+30A0 and U+30FC, the long vowel mark, so らーめん passes
    // while ラーメン does not.
    return (c >= 0x3041 && c <= 0x309F) || c == 0x30A0 || c == 0x30FC;
}

}  // namespace

bool TTSUserLex::NewUserLexEdit() {
    return Dictionary().NewUserLexEdit();
}

UserLexEditResult TTSUserLex::Add(const std::string& midasi, const std::string& yomi) {
    return Dictionary().Add(midasi, yomi);
}

UserLexEditResult TTSUserLex::Commit() {
    return Dictionary().Commit();
}

std::optional<UserLexEdit> UserLexEdit::FromJson(const std::string& json) {
    // Only malformed JSON becomes an empty result; other exceptions pass through.
    try {
        return FromJsonText<UserLexEdit>(json);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string UserLex::Find(const std::string& title) {
    return Dictionary().Find(title);
}

std::string UserLex::FindAll() {
    return Dictionary().FindAll();
}

bool UserLex::Add(const std::string& title, const std::string& value) {
    return Dictionary().AddEntry(title, value);
}

bool UserLex::Del(const std::string& title) {
    return Dictionary().Delete(title);
}

bool UserLex::Commit(bool flag) {
    return Dictionary().Commit(flag);
}

bool UserLex::OverWrite(const std::string& title, const std::string& value) {
    if (title.empty() || value.empty()) {
        return false;
    }
    const auto found = UserLexEdit::FromJson(Find(title));
    // A reply that is no list, or an empty one, counts as no entry, and the deletion is skipped.
    const bool exists = found && !found->data.empty();
    log::Info("UserLex.OverWrite -> exist:{}", exists ? "True" : "False");
    if (exists) {
        Del(title);
    }
    const bool added = Add(title, value);
    // Commit runs even when the add failed and is told so by its flag.
    const bool committed = Commit(added);
    return added && committed;
}

void UpdateUserDic(const std::string& original, const std::string& accented, bool addUserName) {
    TTSUserLex::NewUserLexEdit();
    // These two fixed words go into each edit, with or without the user's name.
    TTSUserLex::Add("ひのこ", "ひ＾のこ");
    TTSUserLex::Add("クロガネ", "く＾ろがね");
    if (addUserName) {
        TTSUserLex::Add(original, accented);
    }
    TTSUserLex::Commit();
}

void ApplyAccent(const std::string& userName, const std::string& suffix, int accentIndex,
                 int savedAccentIndex) {
    if (userName.empty()) {
        return;
    }
    log::Info("ChangeUserAccentMenu.ApplyAccent - UserName : {}", userName);
    log::Info("ChangeUserAccentMenu.ApplyAccent - Suffix : {}", suffix);
    const std::u32string name = text::ToCodePoints(userName);
    // A single other character ends the call with the dictionary untouched.
    for (char32_t c : name) {
        if (!IsHiragana(c)) {
            return;
        }
    }
    const int index = accentIndex == LineFacts::kSavedAccent ? savedAccentIndex : accentIndex;
    std::u32string reading = name;
    // The index counts code points, not bytes. はなこ with index 1 becomes はな＾こ; with -1 or 3 the
    // name is registered without an accent mark.
    if (index >= 0 && static_cast<std::size_t>(index) < name.size()) {
        reading.insert(reading.begin() + index + 1, kAccentMark);
    }
    const std::string accented = text::FromCodePoints(reading);
    // "なし" is Japanese for "none". A real suffix joins both sides: はなこ and さん register はなこさん, read
    // はな＾こさん.
    if (suffix.empty() || suffix == "なし") {
        UpdateUserDic(userName, accented, true);
    } else {
        UpdateUserDic(userName + suffix, accented + suffix, true);
    }
}

}  // namespace lark::voice
