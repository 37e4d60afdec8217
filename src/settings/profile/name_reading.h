#pragma once
// How the character says the user's name: the honorific panel (san, kun, sama, chan, none) and the
// accent picker, one tile per character of a hiragana name, on which the user marks the character
// after which the pitch falls. Both write the name into the speech engine's user dictionary; the
// profile panel stores the choices when it is confirmed.
#include <limits>
#include <string>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::settings {

class UserSetting_ChangeYobikata;
class ChangeAccentMenu;

// One honorific button.
class Yobikata final : public Component {
public:
    enum class YobikataText : int { Kun = 0, San = 1, Chan = 2, Sama = 3, Nashi = 4 };

    Ref<ui::Text> text;
    Ref<ui::Image> image;
    YobikataText textValue = YobikataText::Nashi;
    bool isActive = false;
    Ref<UserSetting_ChangeYobikata> userSetting_ChangeYobikata;

    // The key of the button pressed last, shared by every button.
    static inline PerRun<std::string> suffix{};

    // The label in the menu language; the stored key ("Nashi" for anything past Sama).
    static std::string Label(YobikataText kind, bool english);
    static std::string KeyOf(YobikataText kind);
    std::string TextValue() const;
    std::string Suffix() const { return KeyOf(textValue); }
    void SetTextValue(YobikataText kind);
    void SetActive(bool value);
    void OnClick();
};

// The honorific panel.
class UserSetting_ChangeYobikata final : public Component {
public:
    Ref<SceneObject> panel;
    Ref<Yobikata> san, kun, sama, chan, nashi;
    std::string value_Text;
    std::string value_SaveData;
    // The key being edited on the profile panel; empty when none is.
    std::string suffix;
    std::string userName;

    Yobikata* San() const { return san.Get(); }
    Yobikata* Kun() const { return kun.Get(); }
    Yobikata* Sama() const { return sama.Get(); }
    Yobikata* Chan() const { return chan.Get(); }
    Yobikata* Nashi() const { return nashi.Get(); }
    std::string text_san() const;
    std::string text_kun() const;
    std::string text_sama() const;
    std::string text_chan() const;
    std::string text_nashi() const;

    void OpenYobikataMenu(const std::string& name);
    void Activate();
    void Deactivate();
    void OnClick_Suffix();
    void OnClick_Back();

private:
    std::vector<Yobikata*> Buttons() const;
};

// One character of the name in the accent picker.
class ChangeAccentChar final : public Component {
public:
    Ref<ui::Text> accentCharacter;
    Ref<ui::Image> image;
    Colour activeColor;
    Ref<ChangeAccentMenu> changeAccentMenu;
    bool isAccentON = false;
    int characterIndex = 0;

    ui::RectTransform& rectTransform() const { return ui::RectOf(Object()); }
    std::string AccentCharacter() const;
    void SetCharacter(const std::string& character);
    void SetChangeAccentMenu(ChangeAccentMenu& menu);
    void Init();
    void ChangeAccent();
    void OnClick();
};

class ChangeAccentMenu final : public Component {
public:
    static constexpr int kSavedAccent = std::numeric_limits<int>::min();
    static constexpr std::size_t kFirstRowTiles = 5;

    static ChangeAccentMenu* instance() { return instance_.Get().Get(); }

    Ref<SceneObject> panel;
    Ref<SceneObject> accentBoxParent1;
    Ref<SceneObject> accentBoxParent2;
    Ref<UserSetting_ChangeYobikata> changeYobikata;
    Ref<ui::Text> yobikata_txt;
    // The name the picker was last built for.
    std::string characterName;
    std::vector<Ref<ChangeAccentChar>> userName;
    int AccentIndex = -1;

    // "Kun" is "くん" and so on; anything else, "Nashi" included, comes back as it is.
    static std::string GetJapaneseSuffixFromEnglishSuffix(const std::string& englishSuffix);
    // Registers a hiragana name with its accent and the character names; kSavedAccent stands for
    // the stored accent. Any other name registers nothing.
    static void ApplyAccent(const std::string& name, const std::string& suffix, int accentIndex);
    // The same entry alone, without the character names.
    static void ApplyAccent2(const std::string& name, const std::string& suffix, int accentIndex);

    void OpenChangeAccentMenu(const std::string& name);
    void ChangeAccent(int charIndex);
    void OnClick_Kakutei();
    void OnClick_ShiteiNashi();
    void OnClick_Cancel();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<ChangeAccentMenu>> instance_{};
};

// Builds one accent tile under a row.
ChangeAccentChar& BuildAccentTile(SceneObject& row, ChangeAccentMenu& menu);

}  // namespace lark::settings
