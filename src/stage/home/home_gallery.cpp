/*
 * Makes named scene builders that show the home screen in fixed states: plain, with the menu open,
 * on a given tutorial page, or as the help screen. A builder first writes the language, tutorial
 * flags and menu state, then loads the costume and builds the real home scene, which finds that
 * state in place. Later tutorial pages are reached by a PageTurner that presses on through the
 * shown tutorial after a few frames.
 */
#include "stage/home/home_gallery.h"

#include <algorithm>
#include <filesystem>

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/s3.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "platform/assets/bundle_archive.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "stage/help/help_layout.h"
#include "stage/help/tutorial.h"
#include "stage/home/home_layout.h"
#include "stage/live2d/live2d_main.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage::home {
namespace {

namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

// Turns the shown tutorial to a page once it has started.
class PageTurner : public Component {
public:
    // Updates to let pass before turning; the third one does the work.
    static constexpr int kSettleFrames = 2;
    int turns = 0;

protected:
    void OnUpdate() override {
        // The order matters: with no turns left the test stops before ++frames, so a finished
        // turner stays idle.
        if (turns <= 0 || ++frames <= kSettleFrames) {
            return;
        }
        // If no tutorial is found the turns are kept and the search is repeated on the next
        // update.
        if (auto* pages = OwnerRuntime().FindObjectOfType<TutorialPages>()) {
            for (; turns > 0; --turns) {
                pages->MoveOn();
            }
        }
    }

private:
    int frames = 0;
};

// Which tutorial the home screen of a page starts with: none, the first-run one of the menu
// language, or the English one left pending by a first start on a device in another language.
enum class Tutorial { None, FirstRun, EnglishPending };

// These must match the page lists in tutorial_layout.cpp. A larger number would add gallery
// entries that turn past the last page, a smaller one would leave pages out.
constexpr int kJapaneseTutorialPages = 3;
constexpr int kEnglishTutorialPages = 4;

SceneBuilder Page(foundation::LanguageType language, Tutorial tutorial, bool menuOpen, int turns) {
    // Captures by value, because the builder runs long after Page has returned.
    return [=](Scene& scene) {
        foundation::LocalizationMain::UseShippedTables();
        foundation::LocalizationMain::SetCurrentLanguage(language);
        // The language number is stored as the menu language, which is what the clock compares
        // with MenuHyouji::Eigo; the two enums have to agree in value.
        LanguageSetting::SetMenuHyouji(static_cast<int>(language));
        auto& store = foundation::SaveData::Store();
        // Both tutorial keys are written for every page, also for None, so that the state of a
        // page shown earlier does not carry over.
        store.SetInt(MenuManager::kTutorialKey, tutorial == Tutorial::FirstRun ? 0 : 1);
        store.SetInt(MenuManager::kEnglishTutorialKey, tutorial == Tutorial::EnglishPending
                                                           ? MenuManager::kEnglishTutorialPending
                                                           : MenuManager::kEnglishTutorialShown);
        MenuManager::menuActive = menuOpen;
        // Has to come before the scene is built, so that the character stage finds the bundle
        // loaded.
        LoadGalleryCostume();
        BuildHomeScene(scene);
        if (turns > 0) {
            scene.CreateObject("PageTurner").AddComponent<PageTurner>().turns = turns;
        }
    };
}

}  // namespace

std::vector<std::pair<std::string, SceneBuilder>> GalleryPages(foundation::LanguageType language) {
    const bool english = language == foundation::LanguageType::English;
    std::vector<std::pair<std::string, SceneBuilder>> pages = {
        {"Home-Home", Page(language, Tutorial::None, false, 0)},
        {"Home-Menu", Page(language, Tutorial::None, true, 0)},
        {"Home-Help", [language](Scene& scene) {
             foundation::LocalizationMain::UseShippedTables();
             foundation::LocalizationMain::SetCurrentLanguage(language);
             LanguageSetting::SetMenuHyouji(static_cast<int>(language));
             BuildHelpScene(scene);
         }}};
    const int count = english ? kEnglishTutorialPages : kJapaneseTutorialPages;
    // The page index is also the number of turns: "Home-Tutorial1" needs none and "Home-Tutorial3"
    // needs two.
    for (int page = 0; page < count; ++page) {
        pages.emplace_back("Home-Tutorial" + std::to_string(page + 1),
                           Page(language, Tutorial::FirstRun, false, page));
    }
    // The English tutorial also opens over Japanese menus, when a first start left it pending.
    if (!english) {
        for (int page = 0; page < kEnglishTutorialPages; ++page) {
            pages.emplace_back("Home-EnglishTutorial" + std::to_string(page + 1),
                               Page(language, Tutorial::EnglishPending, false, page));
        }
    }
    return pages;
}

void LoadGalleryCostume() {
    const auto character = content::CharacterAsset::CurrentCharacter();
    std::string bundle = Live2DMain::ActiveLive2DCostume();
    // Bundle names use underscores where the costume name has dots, so "a.b" becomes "a_b".
    std::replace(bundle.begin(), bundle.end(), '.', '_');
    // Nothing to do without a character or a costume, or when the bundle is loaded already. The
    // character is dereferenced below, so this test must stay ahead of it.
    if (!character || bundle.empty() || content::AssetBundleManager::IsBundleLoaded(bundle)) {
        return;
    }
    constexpr std::string_view kFileScheme = "file://";
    std::filesystem::path path = content::AssetBundleManager::StreamingAssetsPath(bundle);
    std::error_code error;
    if (const std::string url = content::S3::GetLive2D(bundle, character->characterID);
        !std::filesystem::exists(path, error) && url.starts_with(kFileScheme)) {
        path = url.substr(kFileScheme.size());
    }
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    // A bundle that cannot be read costs only the costume: the failure is logged and the page is
    // still built.
    try {
        content::AssetBundleManager::AddLoadedBundle(
            std::make_shared<const assets::BundleArchive>(assets::BundleArchive::ReadFile(path)));
    } catch (const std::exception& failure) {
        log::Warning("home gallery - the costume does not load | {}", failure.what());
    }
}

}  // namespace lark::stage::home
