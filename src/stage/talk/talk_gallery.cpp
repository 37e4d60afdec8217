/*
 * Builds three preview pages of the home screen's talk controls: listening, thinking and a
 * recognition error. GalleryPages pairs page names with builders from Page, which writes the
 * settings first, then builds the home scene and adds one helper component. For the first two
 * pages that helper is TalkPose, which overwrites the engine's controls at every update; for the
 * error page it is OpenError, which opens a dialog once.
 */
#include "stage/talk/talk_gallery.h"

#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"
#include "stage/home/home_gallery.h"
#include "stage/home/home_layout.h"
#include "stage/menu/menu_manager.h"
#include "stage/speech/onnin_debugger.h"
#include "stage/talk/talk_engine_layout.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage::talk {
namespace {

namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

enum class Moment { Listening, Thinking, Error };

// Opens the recognition error dialog once the scene runs, without its opening animation.
class OpenError final : public Component {
protected:
    void OnStart() override {
        Ref<SceneObject> made = OwnerRuntime().Instantiate(ErrorOnninTemplate());
        if (auto* dialog = made ? made->GetComponent<ErrorOnnin>() : nullptr) {
            dialog->animator = Ref<foundation::DialogAnimator>();
            dialog->Open({});
        }
    }
};

// Holds the controls in one moment of an exchange, whatever the engine does meanwhile.
class TalkPose final : public Component {
public:
    Moment moment = Moment::Listening;
    bool english = false;

protected:
    // The engine keeps running beneath the pose, so values set a single time could be undone by
    // its routines; writing the whole pose at each update puts it back. Without an engine in the
    // scene there is nothing to pose.
    void OnUpdate() override {
        TalkManager2* talk = TalkManager2::Find();
        if (talk == nullptr) {
            return;
        }
        if (talk->UserSpeechParent != nullptr) {
            talk->UserSpeechParent->SetActive(true);
        }
        if (talk->userSpeechText) {
            talk->userSpeechText->text = english ? "good morning" : "おはよう";
        }
        const bool listening = moment == Moment::Listening;
        if (talk->img) {
            talk->img->sprite = listening ? talk->On : talk->Off;
        }
        if (talk->mic) {
            // Built from defaultSize rather than from the present size, so that repeated updates
            // don't add up: listening gives defaultSize plus 36 both ways, thinking gives
            // defaultSize itself.
            talk->mic->sizeDelta = talk->defaultSize + (listening ? Vec2{kPulse, kPulse} : Vec2{});
        }
        if (talk->Anarizing) {
            talk->Anarizing->SetActive(!listening);
        }
        if (talk->UserSentence) {
            talk->UserSentence->SetActive(false);
        }
        OwnerRuntime().MarkChanged();
    }

private:
    static constexpr float kPulse = 36;
};

SceneBuilder Page(bool english, Moment moment) {
    // Captures by value, because the builder runs after Page has returned and its parameters are
    // gone.
    return [=](Scene& scene) {
        const auto language =
            english ? foundation::LanguageType::English : foundation::LanguageType::Japanese;
        foundation::LocalizationMain::UseShippedTables();
        foundation::LocalizationMain::SetCurrentLanguage(language);
        LanguageSetting::SetMenuHyouji(static_cast<int>(language));
        auto& store = foundation::SaveData::Store();
        store.SetInt(MenuManager::kTutorialKey, 1);
        store.SetInt(MenuManager::kEnglishTutorialKey, MenuManager::kEnglishTutorialShown);
        home::LoadGalleryCostume();
        home::BuildHomeScene(scene);
        // No TalkPose joins the error page, so the controls behind the dialog stay as the engine
        // leaves them.
        if (moment == Moment::Error) {
            scene.CreateObject("OpenError").AddComponent<OpenError>();
            return;
        }
        auto& pose = scene.CreateObject("TalkPose").AddComponent<TalkPose>();
        pose.moment = moment;
        pose.english = english;
    };
}

}  // namespace

std::vector<std::pair<std::string, SceneBuilder>> GalleryPages(bool english) {
    return {{"Talk-Listening", Page(english, Moment::Listening)},
            {"Talk-Thinking", Page(english, Moment::Thinking)},
            {"Talk-RecognitionError", Page(english, Moment::Error)}};
}

}  // namespace lark::stage::talk
