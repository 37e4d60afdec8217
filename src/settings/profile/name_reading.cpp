/*
 * Lets the user pick an honorific and mark an accent, and turns both into one user dictionary
 * entry through ApplyAccent2. A pressed honorific button puts its key in the shared
 * Yobikata::suffix, and OnClick_Suffix takes it from there when the panel is confirmed. The accent
 * picker builds a tile for each character and keeps at most one marked; OnClick_Kakutei reads name
 * and mark back from the tiles. Both hand their result to UserSetting when that panel exists.
 * Opening either one pushes a back-key handler, which the confirm and cancel paths take off again.
 */
#include "settings/profile/name_reading.h"

#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/look.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "platform/ui/theme.h"
#include "settings/profile/name_rules.h"
#include "settings/profile/user_setting.h"
#include "settings/settings_common.h"
#include "voice/speech/user_lex.h"

namespace lark::settings {

namespace Profile = foundation::SaveData::UserSettings;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
using foundation::Debug;
using foundation::SE;

namespace {

constexpr const char* kJapaneseNone = "なし";
constexpr const char* kRule = "-----------------------------";

bool EnglishMenu() {
    // Any menu language other than Japanese gets the English labels.
    return Language::menuHyouji() != static_cast<int>(foundation::MenuHyouji::Nihongo);
}

bool AllHiragana(const std::string& name) {
    // An empty name passes, as no character fails the test; ApplyAccent2 turns empty names away
    // before it asks.
    for (char32_t c : text::ToCodePoints(name)) {
        if (!names::IsHiragana(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Honorifics.

std::string Yobikata::Label(YobikataText kind, bool english) {
    // Nashi and any value outside the enum leave the switch and get the label for none.
    switch (kind) {
        case YobikataText::Kun:
            return english ? "-kun" : "くん";
        case YobikataText::San:
            return english ? "-san" : "さん";
        case YobikataText::Chan:
            return english ? "-chan" : "ちゃん";
        case YobikataText::Sama:
            return english ? "-sama" : "さま";
        case YobikataText::Nashi:
            break;
    }
    return english ? "none" : kJapaneseNone;
}

// The key does not depend on the menu language, so a stored choice still matches after the
// language changes. Compare keys, not labels.
std::string Yobikata::KeyOf(YobikataText kind) {
    switch (kind) {
        case YobikataText::Kun:
            return "Kun";
        case YobikataText::San:
            return "San";
        case YobikataText::Chan:
            return "Chan";
        case YobikataText::Sama:
            return "Sama";
        case YobikataText::Nashi:
            break;
    }
    return "Nashi";
}

std::string Yobikata::TextValue() const {
    return Label(textValue, EnglishMenu());
}

void Yobikata::SetTextValue(YobikataText kind) {
    textValue = kind;
    if (text) {
        text->text = TextValue();
    }
}

void Yobikata::SetActive(bool value) {
    isActive = value;
    if (image) {
        image->colour = value ? ui::theme::kAccent : foundation::look::kQuietButton;
    }
    if (text) {
        // The label is written again on each change of state, so it follows a menu language
        // changed since the last one.
        text->text = TextValue();
    }
    OwnerRuntime().MarkChanged();
}

void Yobikata::OnClick() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (userSetting_ChangeYobikata) {
        // Every button is switched off before this one is switched on, which keeps a single button
        // lit. Nothing is saved here: the key only goes into the shared suffix and waits for
        // OnClick_Suffix.
        for (Yobikata* button : {userSetting_ChangeYobikata->San(), userSetting_ChangeYobikata->Kun(),
                                 userSetting_ChangeYobikata->Sama(), userSetting_ChangeYobikata->Chan(),
                                 userSetting_ChangeYobikata->Nashi()}) {
            if (button) {
                button->SetActive(false);
            }
        }
    }
    SetActive(true);
    suffix = Suffix();
}

std::vector<Yobikata*> UserSetting_ChangeYobikata::Buttons() const {
    return {San(), Kun(), Sama(), Chan(), Nashi()};
}

std::string UserSetting_ChangeYobikata::text_san() const {
    return Yobikata::Label(Yobikata::YobikataText::San, EnglishMenu());
}
std::string UserSetting_ChangeYobikata::text_kun() const {
    return Yobikata::Label(Yobikata::YobikataText::Kun, EnglishMenu());
}
std::string UserSetting_ChangeYobikata::text_sama() const {
    return Yobikata::Label(Yobikata::YobikataText::Sama, EnglishMenu());
}
std::string UserSetting_ChangeYobikata::text_chan() const {
    return Yobikata::Label(Yobikata::YobikataText::Chan, EnglishMenu());
}
std::string UserSetting_ChangeYobikata::text_nashi() const {
    return Yobikata::Label(Yobikata::YobikataText::Nashi, EnglishMenu());
}

void UserSetting_ChangeYobikata::OpenYobikataMenu(const std::string& name) {
    // Kept because OnClick_Suffix needs the name later for the dictionary entry.
    userName = name;
    Activate();
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    foundation::BackButton::Instance().Push(LARK_METHOD(this, UserSetting_ChangeYobikata, OnClick_Back));
}

void UserSetting_ChangeYobikata::Activate() {
    if (panel) {
        panel->SetActive(true);
    }
    const std::pair<Yobikata*, Yobikata::YobikataText> kinds[] = {{San(), Yobikata::YobikataText::San},
                                                                  {Kun(), Yobikata::YobikataText::Kun},
                                                                  {Sama(), Yobikata::YobikataText::Sama},
                                                                  {Chan(), Yobikata::YobikataText::Chan},
                                                                  {Nashi(), Yobikata::YobikataText::Nashi}};
    // The kinds have to be set before the search below, because Suffix() is worked out from the
    // kind.
    for (const auto& [button, kind] : kinds) {
        if (button) {
            button->SetTextValue(kind);
            button->SetActive(false);
        }
    }
    // A key still being edited wins over the saved one, and with neither the choice is none. An
    // edited "San" over a saved "Kun" lights the San button.
    std::string key = suffix.empty() ? Profile::SuffixKey() : suffix;
    if (key.empty()) {
        key = UserSetting::kNoneSuffix;
    }
    for (Yobikata* button : Buttons()) {
        if (button && button->Suffix() == key) {
            // Goes through OnClick and not just SetActive, so that the shared suffix is set too.
            // Otherwise confirming without a press would take the key left by an earlier opening.
            button->OnClick();
            break;
        }
    }
}

void UserSetting_ChangeYobikata::Deactivate() {
    if (panel) {
        panel->SetActive(false);
    }
}

void UserSetting_ChangeYobikata::OnClick_Suffix() {
    // A press has only changed the shared key; it becomes this panel's choice here.
    suffix = Yobikata::suffix;
    Debug::LogFormat(" value_SaveData = {0}", suffix);
    UserSetting* profile = UserSetting::singleton();
    if (profile) {
        profile->SetSuffix();
    }
    std::string label;
    for (auto kind : {Yobikata::YobikataText::Kun, Yobikata::YobikataText::San, Yobikata::YobikataText::Chan,
                      Yobikata::YobikataText::Sama, Yobikata::YobikataText::Nashi}) {
        // Finds the label that belongs to the key. A key that fits no kind leaves the label empty.
        if (Yobikata::KeyOf(kind) == suffix) {
            label = Yobikata::Label(kind, EnglishMenu());
        }
    }
    value_Text = label;
    value_SaveData = label;
    if (profile) {
        profile->SetYobikataText(label);
    }
    try {
        // The choice of none is passed as an empty suffix, which makes the headword the bare name.
        // Without a profile panel the accent is -1, which marks no character.
        ChangeAccentMenu::ApplyAccent2(userName, suffix == UserSetting::kNoneSuffix ? std::string() : label,
                                       profile ? profile->AccentIndex : -1);
    } catch (const std::exception& error) {
        // A failed dictionary entry only reaches the log; the profile panel already has the choice
        // and this panel still closes.
        Debug::LogWarning(std::string("UserSetting_ChangeYobikata.OnClick_Suffix - ") + error.what());
    }
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    Deactivate();
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, UserSetting_ChangeYobikata, OnClick_Back));
}

// Leaves the panel's own suffix alone, so a button pressed before going back is not taken over and
// the next opening starts from the edited or saved key.
void UserSetting_ChangeYobikata::OnClick_Back() {
    Deactivate();
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, UserSetting_ChangeYobikata, OnClick_Back));
}

// ---- Accent tiles.

std::string ChangeAccentChar::AccentCharacter() const {
    if (!accentCharacter) {
        return {};
    }
    // Cuts by code point and not by byte, since one kana takes three bytes in UTF-8. A tile with
    // no text gives an empty string and adds nothing to the name in OnClick_Kakutei.
    const std::u32string points = text::ToCodePoints(accentCharacter->text);
    return points.empty() ? std::string() : text::FromCodePoints(points.substr(0, 1));
}

void ChangeAccentChar::SetCharacter(const std::string& character) {
    if (accentCharacter) {
        accentCharacter->text = character;
    }
}

void ChangeAccentChar::SetChangeAccentMenu(ChangeAccentMenu& menu) {
    // The first menu stays for as long as it exists; later calls change nothing.
    if (!changeAccentMenu) {
        changeAccentMenu = Ref<ChangeAccentMenu>(&menu);
    }
}

void ChangeAccentChar::Init() {
    const ChangeAccentMenu* menu = ChangeAccentMenu::instance();
    // Overwrites the mark from the picker's AccentIndex, so characterIndex must be set before Init
    // is called. Without a registered picker the tile starts unmarked.
    isAccentON = menu != nullptr && menu->AccentIndex == characterIndex;
    ChangeAccent();
}

// Only paints the state the tile already has; the picker's method of the same name decides which
// tile is marked.
void ChangeAccentChar::ChangeAccent() {
    if (image) {
        image->colour = isAccentON ? ui::theme::kAccent : foundation::look::kQuietButton;
    }
    if (accentCharacter) {
        accentCharacter->colour = isAccentON ? activeColor : ui::theme::kText;
    }
    OwnerRuntime().MarkChanged();
}

void ChangeAccentChar::OnClick() {
    if (changeAccentMenu) {
        // The tile does not switch itself, because the picker also has to clear the mark on the
        // others.
        changeAccentMenu->ChangeAccent(characterIndex);
    }
}

// ---- The accent picker.

void ChangeAccentMenu::OnCreate() {
    instance_ = Ref<ChangeAccentMenu>(this);
}

void ChangeAccentMenu::OnDestroy() {
    if (instance_.Get().Get() == this) {
        instance_ = Ref<ChangeAccentMenu>();
    }
}

std::string ChangeAccentMenu::GetJapaneseSuffixFromEnglishSuffix(const std::string& englishSuffix) {
    return foundation::SaveData::UserSettings::JapaneseSuffix(englishSuffix);
}

void ChangeAccentMenu::ApplyAccent(const std::string& name, const std::string& suffix, int accentIndex) {
    // The marker for the saved accent is swapped for the stored index before the call. It cannot
    // be -1, since that already means no accent.
    voice::ApplyAccent(name, suffix, accentIndex == kSavedAccent ? Profile::AccentIndex() : accentIndex,
                       Profile::AccentIndex());
}

// Writes one entry: the name with its honorific as the headword, and the same text with the accent
// mark as the reading. For はな with さん and index 0 the headword is はなさん and the reading is は, the
// mark, then なさん.
void ChangeAccentMenu::ApplyAccent2(const std::string& name, const std::string& suffix, int accentIndex) {
    if (name.empty()) {
        return;
    }
    Debug::Log("ChangeUserAccentMenu.ApplyAccent2 - UserName : " + name);
    Debug::Log("ChangeUserAccentMenu.ApplyAccent2 - Suffix : " + suffix);
    // The name also serves as its own reading, which only works if it is written entirely in
    // hiragana.
    if (!AllHiragana(name)) {
        return;
    }
    const int index = accentIndex == kSavedAccent ? Profile::AccentIndex() : accentIndex;
    // The index counts within the name alone, so the mark goes in before the honorific is added.
    const std::string reading = names::InsertAccent(name, index);
    const bool plain = suffix.empty() || suffix == kJapaneseNone;
    const std::string headword = plain ? name : name + suffix;
    const std::string yomi = plain ? reading : reading + suffix;
    Debug::Log(kRule);
    // The three dictionary calls belong in this order: open the edit, add the entry, commit it.
    // Their results are logged and do not change the flow.
    const bool opened = voice::TTSUserLex::NewUserLexEdit();
    const auto added = voice::TTSUserLex::Add(headword, yomi);
    Debug::Log(plain ? "No suffix! Midasi = " + name + " | Yomi = " + reading
                     : "With suffix! Midasi = " + headword + " | Yomi = " + yomi);
    const auto committed = voice::TTSUserLex::Commit();
    Debug::LogFormat("AccentIndex = {0}", index);
    Debug::LogFormat("newUserLexEdit = {0}", opened);
    Debug::LogFormat("add = {0}", static_cast<int>(added));
    Debug::LogFormat("commit2 = {0}", static_cast<int>(committed));
    Debug::Log(kRule);
}

void ChangeAccentMenu::OpenChangeAccentMenu(const std::string& name) {
    // An index kept from another name would point at an unrelated character, so it is dropped.
    // Opening again with the same name keeps it; characterName still holds the previous name here
    // and is replaced at the end.
    if (name != characterName) {
        AccentIndex = -1;
    }
    if (panel) {
        panel->SetActive(true);
    }
    for (const Ref<ChangeAccentChar>& tile : userName) {
        if (tile) {
            OwnerRuntime().Destroy(tile->Object());
        }
    }
    userName.clear();
    const std::u32string characters = text::ToCodePoints(name);
    if (accentBoxParent2) {
        // Five characters fit in the first row and leave the second hidden; a sixth, at index 5,
        // brings it out.
        accentBoxParent2->SetActive(characters.size() > kFirstRowTiles);
    }
    const UserSetting* profile = UserSetting::singleton();
    for (std::size_t k = 0; k < characters.size(); ++k) {
        SceneObject* row = k < kFirstRowTiles ? accentBoxParent1.Get() : accentBoxParent2.Get();
        if (row == nullptr) {
            continue;
        }
        ChangeAccentChar& tile = BuildAccentTile(*row, *this);
        tile.SetCharacter(text::FromCodePoints(characters.substr(k, 1)));
        tile.characterIndex = static_cast<int>(k);
        tile.Object().SetName("Tile" + std::to_string(k));
        tile.isAccentON = AccentIndex >= 0 && profile != nullptr && AccentIndex == profile->AccentIndex &&
                          name == characterName && tile.characterIndex == AccentIndex;
        tile.SetChangeAccentMenu(*this);
        tile.Init();
        userName.emplace_back(&tile);
    }
    Debug::LogFormat("AccentIndex : {0}", AccentIndex);
    if (AccentIndex >= 0 && static_cast<std::size_t>(AccentIndex) < userName.size() &&
        userName[AccentIndex]) {
        // Init has already marked this tile and ChangeAccent toggles, so without clearing it first
        // the call would remove the mark it should show.
        userName[AccentIndex]->isAccentON = false;
        ChangeAccent(AccentIndex);
    }
    characterName = name;
    foundation::BackButton::Instance().Push(LARK_METHOD(this, ChangeAccentMenu, OnClick_Cancel));
}

// Toggles one tile and clears the rest, then repaints them all. With tile 2 marked, a tap on tile
// 0 moves the mark there and a second tap on tile 0 leaves none, so AccentIndex goes from 2 to 0
// to -1. An index without a tile clears every mark.
void ChangeAccentMenu::ChangeAccent(int charIndex) {
    bool on = false;
    for (const Ref<ChangeAccentChar>& tile : userName) {
        if (!tile) {
            continue;
        }
        if (tile->characterIndex == charIndex) {
            tile->isAccentON = !tile->isAccentON;
            on = tile->isAccentON;
        } else {
            tile->isAccentON = false;
        }
    }
    AccentIndex = on ? charIndex : -1;
    for (const Ref<ChangeAccentChar>& tile : userName) {
        if (tile) {
            tile->ChangeAccent();
        }
    }
}

void ChangeAccentMenu::OnClick_Kakutei() {
    std::string name;
    int accent = -1;
    for (const Ref<ChangeAccentChar>& tile : userName) {
        if (!tile) {
            continue;
        }
        // The name is put together from the tiles in order, so it matches the characters the user
        // sees.
        name += tile->AccentCharacter();
        if (tile->isAccentON) {
            accent = tile->characterIndex;
        }
    }
    AccentIndex = accent;
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (UserSetting* profile = UserSetting::singleton()) {
        // Handed over before the dictionary is written, so an exception there does not lose the
        // chosen accent.
        profile->AccentIndex = AccentIndex;
    }
    try {
        ApplyAccent2(name, yobikata_txt ? yobikata_txt->text : std::string(), AccentIndex);
    } catch (const std::exception& error) {
        Debug::LogWarning(std::string("ChangeAccentMenu.OnClick_Kakutei - ") + error.what());
    }
    if (panel) {
        panel->SetActive(false);
    }
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, ChangeAccentMenu, OnClick_Cancel));
}

// Takes the marks off but leaves the picker open. The profile panel keeps its index until
// OnClick_Kakutei confirms the change.
void ChangeAccentMenu::OnClick_ShiteiNashi() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    for (const Ref<ChangeAccentChar>& tile : userName) {
        if (tile) {
            tile->isAccentON = false;
            tile->ChangeAccent();
        }
    }
    AccentIndex = -1;
}

// Closes the picker without touching the profile panel or the dictionary.
void ChangeAccentMenu::OnClick_Cancel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (panel) {
        panel->SetActive(false);
    }
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, ChangeAccentMenu, OnClick_Cancel));
}

}  // namespace lark::settings
