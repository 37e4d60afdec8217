#pragma once
// The user profile panel over the home screen: the name the character calls the user, the
// honorific, the accent of a hiragana name, a test of how it sounds, and the birthday. It edits the
// profile of the current character and stores it only when confirmed. Opened from the home menu
// to edit, and by the first-run introduction to fill in a fresh profile.
//
// Not for the character's own settings (languages are the language screen's).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/error_message.h"
#include "foundation/widgets/lark_input_field.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "settings/profile/name_rules.h"

namespace lark::settings {

class ChangeAccentMenu;
class UserSetting_ChangeYobikata;
class DateInput;

// The name is empty or only spaces. A tap anywhere closes it.
class ErrorNameIsEmpty final : public foundation::ErrorMessage {
public:
    void OnClickScreen();
};

// The name holds a character the speech engine cannot read, or an accent was asked of a name that
// is not hiragana only. A tap anywhere closes it.
class ErrorHiraganaKatakana final : public foundation::ErrorMessage {
public:
    void OnClickScreen();
};

class ErrorNumberIsNotAllowed final : public foundation::ErrorMessage {
public:
    static ErrorNumberIsNotAllowed* instance() { return instance_.Get().Get(); }
    static void SetInstance(ErrorNumberIsNotAllowed* dialog) {
        instance_ = Ref<ErrorNumberIsNotAllowed>(dialog);
    }
    void OnClickClose();

private:
    static inline PerRun<Ref<ErrorNumberIsNotAllowed>> instance_{};
};

class ErrorNGWord final : public foundation::ErrorMessage {
public:
    static ErrorNGWord* instance() { return instance_.Get().Get(); }
    static void SetInstance(ErrorNGWord* dialog) { instance_ = Ref<ErrorNGWord>(dialog); }
    void OnClickClose();

private:
    static inline PerRun<Ref<ErrorNGWord>> instance_{};
};

class UserSettingsHelpDialog final : public foundation::ErrorMessage {
public:
    static UserSettingsHelpDialog* instance() { return instance_.Get().Get(); }
    static void SetInstance(UserSettingsHelpDialog* dialog) {
        instance_ = Ref<UserSettingsHelpDialog>(dialog);
    }
    void OnClickClose();

private:
    static inline PerRun<Ref<UserSettingsHelpDialog>> instance_{};
};

// The first-run question whether to enter a profile now. The introduction fills both actions and
// the dialog's open and close hooks; the dialog closes only through those actions.
class LetUserDecideWhetherToInsertUserInformationOrNotMessage final : public foundation::ErrorMessage {
public:
    static LetUserDecideWhetherToInsertUserInformationOrNotMessage* Instance() {
        return instance_.Get().Get();
    }
    static void SetInstance(LetUserDecideWhetherToInsertUserInformationOrNotMessage* dialog) {
        instance_ = Ref<LetUserDecideWhetherToInsertUserInformationOrNotMessage>(dialog);
    }
    std::function<void()> onClickYes;
    std::function<void()> onClickNo;
    void OnClickYes();
    void OnClickNo();

private:
    static inline PerRun<Ref<LetUserDecideWhetherToInsertUserInformationOrNotMessage>> instance_{};
};

// The profile scene of its own: it opens the panel at start, and once the panel closes it returns
// to the previous scene.
class UserConfigManager final : public Component {
public:
    Ref<class UserSetting> panel;
    void OnClick_Back();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool left_ = false;
};

// Marks the name field.
class UserSetting_NameInput final : public Component {};

class UserSetting final : public Component {
public:
    static constexpr std::size_t kTypingLimit = 13;
    static constexpr std::size_t kNameLimit = 10;
    // The notice of a locked device shows while the keyboard is shorter than this share of the panel.
    static constexpr float kKeyboardShare = 0.1f;
    static constexpr const char* kNGWordResource = "NGWords/names";
    static constexpr const char* kNoneSuffix = "Nashi";

    enum class SpaceType : int { Zenkaku = 0, Hankaku = 1 };

    // The panel while it exists, or null; an active panel object means the panel is open.
    static UserSetting* singleton();

    Ref<ui::Text> nonText;
    Ref<ui::RectTransform> canvas;
    Ref<SceneObject> changeAccent;
    Ref<SceneObject> buttonBack;
    Ref<ui::Text> yobikata_txt;
    Ref<ui::Text> birthday_txt;
    Ref<ChangeAccentMenu> changeAccentMenu;
    Ref<UserSetting_ChangeYobikata> changeYobikata;
    Ref<foundation::LarkInputField> changeUserName;
    Ref<DateInput> dateInput;
    Ref<ErrorHiraganaKatakana> errorHiraganaKatakana;
    Ref<ErrorNameIsEmpty> errorNameIsEmpty;

    // The accent being edited: -1 for none.
    int AccentIndex = -1;
    bool isUserNameHasHiragana = false;
    bool isUserNameHasKatakana = false;
    bool isUserNameHasKanji = false;
    bool isUserNameHasAlphabet = false;
    bool isUserNameContainOnlySpaceCharacter = false;
    bool isNameOkay = false;
    bool isFirstTimeInitialization = false;
    int temporaryYear = 0;
    int temporaryMonth = 0;
    int temporaryDay = 0;
    std::deque<SpaceType> spaceQueue;
    std::deque<SpaceType> spaceQueueDuringEditing;
    std::vector<std::string> ngWords;
    // The lock state read in the last frame while the panel was open.
    bool ret = true;

    ui::RectTransform* Panel() const { return canvas.Get(); }

    static bool IsHiragana(char32_t c) { return names::IsHiragana(c); }
    static bool IsKatakana(char32_t c) { return names::IsKatakana(c); }
    static bool IsUpperLatin(char32_t c) { return names::IsUpperLatin(c); }
    static bool IsLowerLatin(char32_t c) { return names::IsLowerLatin(c); }
    static bool IsKanji(char32_t c) { return names::IsKanji(c); }
    // Rewrites the speech engine's user dictionary: the two character names, then the user's name
    // when asked. Errors of the dictionary reach the caller.
    static void UpdateUserDic(const std::string& original, const std::string& accented, bool addUserName);
    // The profile of a user who declined to enter one at first run.
    static void SetValueToDefault();

    // Opens the panel on the stored profile; the opener has pushed OnClick_BackButton.
    void Open();
    // Opens the panel on a fresh profile, without a back button.
    void OpenFromFirstInitializationScreen();
    void Close();

    // Opens exactly one dialog for the first problem of an invalid name.
    bool CheckIfUserNameIsValid(const std::string& userName);
    bool CheckIfUserNameIsNGword(const std::string& userName);

    void OnClick_OK();
    void OnClick_BackButton();
    void OnClick_ChangeYobikata();
    void OnClick_ChangeAccent();
    void OnClick_ChangeBirthday();
    void OnClick_ChangeBirthdayText() { SetBirthdayOnValueChanged(); }
    void OnClick_Kakunin();
    void OnClick_HelpButton();
    void OnClick_ChangeUserName() {}
    void OnClick_InputFilde();
    void OnNameChanged(const std::string& name);
    void OnEditNameEnd(const std::string& name);

    void SetName();
    void SetBirthday();
    void SetSuffix();
    void SetDefault();
    void SetYobikataText(const std::string& text);
    void SetBirthdayOnValueChanged();
    void ShowErrorWhenNameInputIsEmpty();
    void SaveOverwrite();
    void PlayTestName(const std::string& name);

    // The first-run introduction hears of a confirmed profile here: the stored name with its
    // honorific, and the birthday as decimal texts.
    using FirstRunConfirmed = std::function<void(const std::string& nameWithSuffix, const std::string& year,
                                                 const std::string& month, const std::string& day)>;
    static void SetFirstRunConfirmed(FirstRunConfirmed action) { firstRunConfirmed_ = std::move(action); }

    // The name field's text.
    std::string FieldText() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetFieldText(const std::string& text);
    void ApplyFlags(const names::NameCheck& check);

    SubscriptionId sceneLoaded_ = 0;
    static inline PerRun<Ref<UserSetting>> singleton_{};
    static inline PerRun<FirstRunConfirmed> firstRunConfirmed_{};
};

}  // namespace lark::settings
