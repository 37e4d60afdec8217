/*
 * Shows the stored language choices as groups of check buttons and writes each new pick back at
 * once. The setters that take an int only store; the overloads that take a button also mark it
 * and, where needed, pass the choice on to the speech recogniser or analytics. Opening the screen
 * runs LoadSetting, which goes through some of those same setters. Apart from the screen, a static
 * listener sets the recogniser again whenever the character changes.
 */
#include "settings/language/language_setting.h"

#include <exception>

#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/sound/sound_controller.h"
#include "platform/device/recogniser.h"
#include "platform/scene/runtime.h"
#include "settings/settings_common.h"

namespace lark::settings {

namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
using foundation::SE;

namespace {

constexpr const char* kHomeScene = "HomeScene";

// Settings are stored as plain numbers. Being constexpr, this can also be used in the case labels
// below.
template <class E>
constexpr int Value(E value) {
    return static_cast<int>(value);
}

}  // namespace

void AnalyticsAndSupportHelp::OnClickScreen() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void LanguageConfigManager::OnClick_Back() {
    foundation::StackSceneManager::BackScene();
}

// ---- Stored settings.

const std::map<VoiceRecognitionLanguageType, std::string>& LanguageSetting::micLangsDic() {
    using T = VoiceRecognitionLanguageType;
    static const std::map<T, std::string> locales{
        {T::Nihongo, "ja-JP"}, {T::Eigo_US, "en_US"}, {T::Eigo_IE, "en_IE"}, {T::Eigo_CA, "en_CA"},
        {T::Eigo_SG, "en_SG"}, {T::Eigo_NZ, "en_NZ"}, {T::Eigo_ZA, "en_ZA"}, {T::Eigo_AU, "en_AU"},
        {T::Eigo_ID, "en_ID"}, {T::Eigo_GB, "en_GB"}};
    return locales;
}

std::string LanguageSetting::LocaleOf(int type) {
    const auto& locales = micLangsDic();
    const auto found = locales.find(static_cast<VoiceRecognitionLanguageType>(type));
    // A number without an entry, such as 99, falls back to "ja-JP". The Nihongo entry must stay in
    // the table, because at() throws when its key is absent.
    return found == locales.end() ? locales.at(VoiceRecognitionLanguageType::Nihongo) : found->second;
}

int LanguageSetting::menuHyouji() {
    return Language::menuHyouji();
}
void LanguageSetting::SetMenuHyouji(int value) {
    Language::SetMenuHyouji(value);
}
int LanguageSetting::jimakuHyouji() {
    return Language::JimakuHyouji();
}
void LanguageSetting::SetJimakuHyouji(int value) {
    Language::SetJimakuHyouji(value);
}
int LanguageSetting::onseiNinshikiHyouji() {
    return Language::OnseiNinshikiHyouji();
}
void LanguageSetting::SetOnseiNinshikiHyouji(int value) {
    Language::SetOnseiNinshikiHyouji(value);
}
int LanguageSetting::Voicerecognitionlanguage() {
    return Language::VoiceRecognitionLanguage();
}
void LanguageSetting::SetVoicerecognitionlanguage(int value) {
    Language::SetVoiceRecognitionLanguage(value);
}
int LanguageSetting::FirebaseDataTransmission() {
    return Language::FirebaseDataTransmission();
}
void LanguageSetting::SetFirebaseDataTransmission(int value) {
    Language::SetFirebaseDataTransmission(value);
}

void LanguageSetting::ApplyRecognitionLanguage(int type) {
    device::Recogniser* recogniser = Runtime::Current().Device().recogniser;
    // On a device without a recogniser the stored choice stands and there is nothing to apply.
    if (recogniser == nullptr) {
        return;
    }
    // A locale the recogniser rejects with an exception is only logged, so neither the settings
    // screen nor a character change is interrupted.
    try {
        recogniser->SetRecognizerLanguage(LocaleOf(type));
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("LanguageSetting.ApplyRecognitionLanguage - ") +
                                      error.what());
    }
}

void LanguageSetting::RegisterOnCharacterChangedListener() {
    // A second subscription would set the recogniser twice for every change of character.
    if (*listening_) {
        return;
    }
    listening_ = true;
    // The handler captures no screen, so it does not depend on one being open.
    content::CharacterAsset::onCharacterChanged().Subscribe(
        [](const content::CharacterAsset& from, const content::CharacterAsset& to) {
            OnCharacterChanged(from, to);
        });
}

void LanguageSetting::OnCharacterChanged(const content::CharacterAsset&, const content::CharacterAsset& to) {
    // The language is looked up by the new character's id, so the result does not rest on which
    // character counts as current during the change.
    ApplyRecognitionLanguage(Language::GetVoiceRecognitionLanguage(to.CharacterID()));
}

// ---- The screen.

void LanguageSetting::OnCreate() {
    LoadSetting();
    if (firebaseDataTransmission) {
        // This part is hidden while the menu is in Japanese. Testing it once is enough, because
        // picking a menu language reloads the scene.
        firebaseDataTransmission->SetActive(menuHyouji() != Value(MenuHyouji::Nihongo));
    }
}

void LanguageSetting::Check(const std::vector<Ref<CheckButton>>& group, const Ref<CheckButton>& chosen) {
    // The whole group is cleared before the chosen button is set, since that button is normally in
    // the group as well. An empty choice leaves nothing checked.
    for (const Ref<CheckButton>& button : group) {
        if (button) {
            button->SetValue(false);
        }
    }
    if (chosen) {
        chosen->SetValue(true);
    }
}

void LanguageSetting::LoadSetting() {
    switch (menuHyouji()) {
        case Value(MenuHyouji::Eigo):
            Check({menuNihongo, menuEigo}, menuEigo);
            break;
        case Value(MenuHyouji::Nihongo):
            Check({menuNihongo, menuEigo}, menuNihongo);
            break;
        // An unknown number checks neither button and leaves the stored value as it is.
        default:
            Check({menuNihongo, menuEigo}, {});
    }
    // The stored number is the index into this list, so its order must match the numbers of
    // JimakuHyouji. 0 checks jimakuNihongo and 2 checks jimakuNashi, while -1 or 3 checks nothing.
    const std::vector<Ref<CheckButton>> jimaku{jimakuNihongo, jimakuEigo, jimakuNashi};
    const int subtitles = jimakuHyouji();
    Check(jimaku, subtitles >= 0 && subtitles < static_cast<int>(jimaku.size()) ? jimaku[subtitles]
                                                                                : Ref<CheckButton>());
    const int recognition = Voicerecognitionlanguage();
    if (recognition >= 0 && recognition < static_cast<int>(recognitionLanguages.size())) {
        // This is the full setter, so opening the screen also stores the same number again and
        // sets the recogniser's language.
        SetVoiceRecognitionLanguage(recognitionLanguages[recognition],
                                    static_cast<VoiceRecognitionLanguageType>(recognition));
    } else {
        Check(recognitionLanguages, {});
    }
    // The same index rule holds here: the order follows OnseiNinshikiHyouji.
    const std::vector<Ref<CheckButton>> display{onseiNinshikiNihongo, onseiNinshikiEigo, onseiNinshikiNashi};
    const int shown = onseiNinshikiHyouji();
    Check(display,
          shown >= 0 && shown < static_cast<int>(display.size()) ? display[shown] : Ref<CheckButton>());
    // A stored ON or OFF is also passed to analytics again on loading. Any other number checks
    // neither button and sends no permission.
    switch (FirebaseDataTransmission()) {
        case Value(FirebaseDataTransmissionMode::OFF):
            SetDataTransmission(DataTransmissionOFF, FirebaseDataTransmissionMode::OFF);
            break;
        case Value(FirebaseDataTransmissionMode::ON):
            SetDataTransmission(DataTransmissionON, FirebaseDataTransmissionMode::ON);
            break;
        default:
            Check({DataTransmissionON, DataTransmissionOFF}, {});
    }
}

void LanguageSetting::SetMenuHyouji(Ref<CheckButton> button, MenuHyouji value) {
    Check({menuNihongo, menuEigo}, button);
    // The int overload does the storing. It must come before the reload, because the reloaded
    // screen reads its menu language from the store.
    SetMenuHyouji(Value(value));
    SceneReLoad();
}

void LanguageSetting::SetJimakuHyouji(Ref<CheckButton> button, JimakuHyouji value) {
    Check({jimakuNihongo, jimakuEigo, jimakuNashi}, button);
    SetJimakuHyouji(Value(value));
}

void LanguageSetting::SetOnseiNinshikiHyouji(Ref<CheckButton> button, OnseiNinshikiHyouji value) {
    Check({onseiNinshikiNihongo, onseiNinshikiEigo, onseiNinshikiNashi}, button);
    SetOnseiNinshikiHyouji(Value(value));
}

void LanguageSetting::SetVoiceRecognitionLanguage(Ref<CheckButton> button,
                                                  VoiceRecognitionLanguageType value) {
    Check(recognitionLanguages, button);
    SetVoicerecognitionlanguage(Value(value));
    // Storing comes first, so the choice is kept even if the recogniser is absent or refuses it.
    ApplyRecognitionLanguage(Value(value));
}

void LanguageSetting::SetDataTransmission(Ref<CheckButton> button, FirebaseDataTransmissionMode value) {
    Check({DataTransmissionON, DataTransmissionOFF}, button);
    SetFirebaseDataTransmission(Value(value));
    // Analytics hears of the choice right away, as true for ON and false for OFF.
    foundation::FirebaceDataSend::DataTransmissionPermission(value == FirebaseDataTransmissionMode::ON);
}

void LanguageSetting::OnClick_VoiceRecognitionLanguage(VoiceRecognitionLanguageType type) {
    // A type beyond the button list is still stored and applied; only the check mark is left out.
    // A negative value turns into a very large index and ends the same way.
    const auto index = static_cast<std::size_t>(type);
    SetVoiceRecognitionLanguage(
        index < recognitionLanguages.size() ? recognitionLanguages[index] : Ref<CheckButton>(), type);
}

void LanguageSetting::OnClick_DataTransmissionON() {
    SetDataTransmission(DataTransmissionON, FirebaseDataTransmissionMode::ON);
}

void LanguageSetting::OnClick_DataTransmissionOFF() {
    SetDataTransmission(DataTransmissionOFF, FirebaseDataTransmissionMode::OFF);
    // Deletion belongs to the click alone and follows the withdrawn permission. Loading a stored
    // OFF goes through SetDataTransmission and deletes nothing.
    foundation::FirebaceDataSend::DeviceDataDelete();
}

void LanguageSetting::SceneReLoad() {
    // Loading the active scene by its own name runs OnCreate again, which brings the buttons and
    // the hidden part in line with the new menu language.
    OwnerRuntime().LoadScene(OwnerRuntime().ActiveScene().Name());
}

void LanguageSetting::OnClick_AnalyticsAndSupportButton() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // With no help panel present, the click only makes its sound.
    if (auto* help = AnalyticsAndSupportHelp::instance()) {
        help->Open();
    }
}

void LanguageSetting::OnClick_Back() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    foundation::StackSceneManager::SceneChange(kHomeScene);
    foundation::BackButton::Instance().PoppinParty();
}

}  // namespace lark::settings
