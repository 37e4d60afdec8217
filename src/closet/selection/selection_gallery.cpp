/*
 * Registers scenes that show the selection screen and the introduction in one fixed state each.
 * Registering only stores builders; when a scene is built, its builder sets the language and adds
 * a SelectionGalleryPage, whose routine starts with the scene and then drives the real screen into
 * the wanted state. The selection screen survives scene loads, so a page may find it still open
 * from an earlier page and has to allow for that.
 */
#include "closet/selection/selection_gallery.h"

#include <functional>

#include "closet/firstrun/first_run_scene.h"
#include "closet/firstrun/introduction.h"
#include "closet/selection/character_selection.h"
#include "closet/selection/selection_panels.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/startup/startup.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "settings/profile/user_setting.h"

namespace lark::closet {
namespace {

constexpr std::int64_t kSampleBytes = 30'000'000;
// Frames for the strip and the portrait to settle before the page shows its part.
constexpr int kOpenFrames = 3;

// A picture is taken after a few frames of no time at all: a dialog is shown at the end of its
// opening animation straight away.
void ShowAtOnce(foundation::ErrorMessage& dialog) {
    // The call goes through the base type, so the change dialog's own Open with two actions is not
    // the one that runs. The animator's routines are stopped before the end state is written, or
    // the opening animation would go on and overwrite alpha and scale.
    dialog.Open();
    if (!dialog.animator) {
        return;
    }
    dialog.animator->StopAllRoutines();
    SceneObject& window = dialog.animator->Object();
    if (auto* group = window.GetComponent<ui::CanvasGroup>()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    ui::RectOf(window).scale = {1, 1};
}

// Runs a page's steps once the scene runs, so that everything it touches has started.
class SelectionGalleryPage : public Component {
public:
    // Has to be set right after the component is added and before the scene starts; an empty one
    // does nothing.
    std::function<Routine()> run;

protected:
    void OnStart() override {
        if (run) {
            StartRoutine(run());
        }
    }
};

// The saved menu setting and the current language are both set, because the panels choose their
// text by the setting while keyed texts go through the localization tables.
void Localise(bool english) {
    foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(english ? 1 : 0);
    foundation::LocalizationMain::UseShippedTables();
    foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                             : foundation::LanguageType::Japanese);
}

// The callback is taken by value, so the routine keeps its own copy across the frames it waits. An
// empty callback leaves the plain screen.
Routine OpenThen(std::function<void(CharacterSelection&)> show) {
    CharacterSelection& screen = CharacterSelection::Ensure();
    screen.Open();
    // The stored catalogue stands in for the one being fetched.
    screen.ShowDecideButton(true);
    screen.OnOpened.Invoke();
    for (int frame = 0; frame < kOpenFrames; ++frame) {
        co_await NextFrame();
    }
    if (show) {
        show(screen);
    }
}

SceneBuilder Page(bool english, std::function<void(CharacterSelection&)> show) {
    // The builder can run more than once, so it copies the callback into each page and does not
    // move it out.
    return [english, show = std::move(show)](Scene& scene) {
        Localise(english);
        scene.CreateObject("SelectionGalleryPage").AddComponent<SelectionGalleryPage>().run = [show] {
            return OpenThen(show);
        };
    };
}

// Waits a frame for the scene's objects, then closes a selection screen left open by an earlier
// page, which would cover the introduction. When the question is asked for but missing, the
// dialogue box is shown instead.
Routine ShowIntroduction(bool english, bool question) {
    co_await NextFrame();
    if (CharacterSelection* screen = CharacterSelection::instance(); screen && screen->isActive()) {
        screen->Close();
    }
    CharacterSelection_Introduction* intro = CharacterSelection_Introduction::instance();
    if (intro == nullptr) {
        co_return;
    }
    intro->Activate();
    if (question && intro->question) {
        ShowAtOnce(*intro->question);
        co_return;
    }
    if (intro->dialogueBox) {
        intro->dialogueBox->SetActive(true);
    }
    if (intro->introductionText) {
        intro->introductionText->text = english ? "Ta-da! Ember is here! Let's get along from now on!"
                                                : "じゃーん！ひのこ、参上！これからよろしくね！";
    }
}

// The first-run scene with the introduction's box or its question in front.
SceneBuilder IntroductionPage(bool english, bool question) {
    return [english, question](Scene& scene) {
        Localise(english);
        BuildFirstRunScene(scene);
        // Comes after the scene is built, so that an opener set during the build is removed too.
        foundation::InitialStartup::SetOpener({});
        scene.CreateObject("SelectionGalleryPage").AddComponent<SelectionGalleryPage>().run =
            [english, question] { return ShowIntroduction(english, question); };
    };
}

}  // namespace

// Existing entries of the same name are replaced, so a second call with the other language
// switches all these pages over.
void AddSelectionGalleryPages(std::map<std::string, SceneBuilder>& scenes, bool english) {
    scenes["Selection.Screen"] = Page(english, {});
    // Goes through the real decide button. The pages for the later panels skip that step and hide
    // the button themselves.
    scenes["Selection.Question"] = Page(english, [](CharacterSelection& screen) { screen.OnClick_Kettei(); });
    scenes["Selection.DownloadSize"] = Page(english, [](CharacterSelection& screen) {
        screen.ShowDecideButton(false);
        if (screen.downloadData) {
            // With both chains empty, the download button only closes the panel and clears the
            // back stack.
            screen.downloadData->Activate(kSampleBytes, {}, {});
        }
    });
    scenes["Selection.ChangeDialog"] = Page(english, [](CharacterSelection& screen) {
        screen.ShowDecideButton(false);
        if (screen.changeCharacterConfirmationMessage) {
            ShowAtOnce(*screen.changeCharacterConfirmationMessage);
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
