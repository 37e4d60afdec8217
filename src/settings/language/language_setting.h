#pragma once
// The language screen: menus, subtitles, how recognised speech is shown, the recognition language
// and whether analytics may be sent. Each choice is stored at once (the first four for the current
// character) and applied where it acts: the menus rebuild the screen, the recognition language
// goes to the recogniser, the analytics choice to the analytics client.
//
// Apart from the screen, the recogniser follows the current character's recognition language.
#include <map>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "foundation/dialogs/error_message.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::settings {

using foundation::FirebaseDataTransmissionMode;
using foundation::JimakuHyouji;
using foundation::MenuHyouji;
using foundation::OnseiNinshikiHyouji;
using foundation::VoiceRecognitionLanguageType;

// What the analytics choice means. A tap anywhere closes it.
class AnalyticsAndSupportHelp final : public foundation::ErrorMessage {
public:
    static AnalyticsAndSupportHelp* instance() { return instance_.Get().Get(); }
    static void SetInstance(AnalyticsAndSupportHelp* dialog) {
        instance_ = Ref<AnalyticsAndSupportHelp>(dialog);
    }
    void OnClickScreen();

private:
    static inline PerRun<Ref<AnalyticsAndSupportHelp>> instance_{};
};

// The back button of the language scene.
class LanguageConfigManager final : public Component {
public:
    void OnClick_Back();
};

class LanguageSetting final : public Component {
public:
    static constexpr const char* kSceneName = "LanguageSelectScene";
    using CheckButton = foundation::CheckButton;

    // The recogniser's locale of each recognition language.
    static const std::map<VoiceRecognitionLanguageType, std::string>& micLangsDic();
    static std::string LocaleOf(int type);

    static int menuHyouji();
    static void SetMenuHyouji(int value);
    static int jimakuHyouji();
    static void SetJimakuHyouji(int value);
    static int onseiNinshikiHyouji();
    static void SetOnseiNinshikiHyouji(int value);
    static int Voicerecognitionlanguage();
    static void SetVoicerecognitionlanguage(int value);
    static int FirebaseDataTransmission();
    static void SetFirebaseDataTransmission(int value);

    // Once a run: the recogniser follows the current character.
    static void RegisterOnCharacterChangedListener();
    static void OnCharacterChanged(const content::CharacterAsset& from, const content::CharacterAsset& to);

    Ref<CheckButton> menuNihongo, menuEigo;
    Ref<CheckButton> jimakuNihongo, jimakuEigo, jimakuNashi;
    Ref<CheckButton> onseiNinshikiNihongo, onseiNinshikiEigo, onseiNinshikiNashi;
    // Japanese, then the English locales in the order of their values.
    std::vector<Ref<CheckButton>> recognitionLanguages;
    Ref<SceneObject> firebaseDataTransmission;
    Ref<CheckButton> DataTransmissionON, DataTransmissionOFF;

    void OnClick_MenuNihongo() { SetMenuHyouji(menuNihongo, MenuHyouji::Nihongo); }
    void OnClick_MenuEigo() { SetMenuHyouji(menuEigo, MenuHyouji::Eigo); }
    void OnClick_JimakuNihongo() { SetJimakuHyouji(jimakuNihongo, JimakuHyouji::Nihongo); }
    void OnClick_JimakuEigo() { SetJimakuHyouji(jimakuEigo, JimakuHyouji::Eigo); }
    void OnClick_JimakuNashi() { SetJimakuHyouji(jimakuNashi, JimakuHyouji::Nashi); }
    void OnClick_OnseiNinshikiNihongo() {
        SetOnseiNinshikiHyouji(onseiNinshikiNihongo, OnseiNinshikiHyouji::Nihongo);
    }
    void OnClick_OnseiNinshikiEigo() { SetOnseiNinshikiHyouji(onseiNinshikiEigo, OnseiNinshikiHyouji::Eigo); }
    void OnClick_OnseiNinshikiNashi() {
        SetOnseiNinshikiHyouji(onseiNinshikiNashi, OnseiNinshikiHyouji::Nashi);
    }
    // One handler per recognition language, by its value.
    void OnClick_VoiceRecognitionLanguage(VoiceRecognitionLanguageType type);
    void OnClick_DataTransmissionON();
    void OnClick_DataTransmissionOFF();

    void SetMenuHyouji(Ref<CheckButton> button, MenuHyouji value);
    void SetJimakuHyouji(Ref<CheckButton> button, JimakuHyouji value);
    void SetOnseiNinshikiHyouji(Ref<CheckButton> button, OnseiNinshikiHyouji value);
    void SetVoiceRecognitionLanguage(Ref<CheckButton> button, VoiceRecognitionLanguageType value);
    void SetDataTransmission(Ref<CheckButton> button, FirebaseDataTransmissionMode value);

    void SceneReLoad();
    void LoadSetting();
    void OnClick_AnalyticsAndSupportButton();
    void OnClick_Back();

protected:
    void OnCreate() override;

private:
    static void Check(const std::vector<Ref<CheckButton>>& group, const Ref<CheckButton>& chosen);
    static void ApplyRecognitionLanguage(int type);
    static inline PerRun<bool> listening_{false};
};

}  // namespace lark::settings
