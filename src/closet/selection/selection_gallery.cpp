#include "closet/selection/selection_gallery.h"

#include <functional>

#include "closet/firstrun/first_run_scene.h"
#include "closet/firstrun/introduction.h"
#include "closet/selection/character_selection.h"
#include "closet/selection/selection_panels.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/startup/startup.h"
#include "foundation/widgets/lark_button.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace lark::closet {
namespace {

constexpr std::int64_t kSampleBytes = 30'000'000;
// Frames the screen may take to have its catalogue before the page goes on regardless.
constexpr int kOpenFrames = 6;

// Opens the selection once the scene runs, then shows one of its parts.
class SelectionGalleryPage : public Component {
public:
    std::function<void(CharacterSelection&)> show;

protected:
    void OnStart() override { StartRoutine(Run()); }

private:
    Routine Run() {
        CharacterSelection& screen = CharacterSelection::Ensure();
        screen.Open();
        for (int frame = 0; frame < kOpenFrames && !screen.IsAbleToInteract(); ++frame) {
            co_await NextFrame();
        }
        if (show) {
            show(screen);
        }
    }
};

SceneBuilder Page(bool english, std::function<void(CharacterSelection&)> show) {
    return [english, show = std::move(show)](Scene& scene) {
        foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(english ? 1 : 0);
        scene.CreateObject("SelectionGalleryPage").AddComponent<SelectionGalleryPage>().show = show;
    };
}

// The first-run scene with the introduction's box or its question in front.
SceneBuilder IntroductionPage(bool english, bool question) {
    return [english, question](Scene& scene) {
        foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(english ? 1 : 0);
        foundation::InitialStartup::SetOpener({});
        BuildFirstRunScene(scene);
        CharacterSelection_Introduction* intro = CharacterSelection_Introduction::instance();
        if (intro == nullptr) {
            return;
        }
        intro->Activate();
        if (intro->dialogueBox) {
            intro->dialogueBox->SetActive(true);
        }
        if (intro->introductionText) {
            intro->introductionText->text = english ? "Ta-da! Ember is here! Let's get along from now on!"
                                                    : "じゃーん！ひのこ、参上！これからよろしくね！";
        }
        if (question && intro->question) {
            intro->question->Open();
        }
    };
}

}  // namespace

void AddSelectionGalleryPages(std::map<std::string, SceneBuilder>& scenes, bool english) {
    scenes["Selection.Screen"] = Page(english, {});
    scenes["Selection.Question"] = Page(english, [](CharacterSelection& screen) { screen.OnClick_Kettei(); });
    scenes["Selection.DownloadSize"] = Page(english, [](CharacterSelection& screen) {
        screen.ShowDecideButton(false);
        if (screen.downloadData) {
            screen.downloadData->Activate(kSampleBytes, {}, {});
        }
    });
    scenes["Selection.ChangeDialog"] = Page(english, [](CharacterSelection& screen) {
        screen.ShowDecideButton(false);
        if (screen.changeCharacterConfirmationMessage) {
            screen.changeCharacterConfirmationMessage->Open({}, {});
        }
    });
    scenes["Selection.Fetching"] = Page(english, [](CharacterSelection& screen) {
        screen.ShowDecideButton(false);
        if (screen.LoadingWhenFetchingDownloadSize) {
            screen.LoadingWhenFetchingDownloadSize->SetActive(true);
        }
    });
    scenes["Selection.Introduction"] = IntroductionPage(english, false);
    scenes["Selection.ProfileQuestion"] = IntroductionPage(english, true);
}

}  // namespace lark::closet
