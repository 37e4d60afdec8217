#include "stage/home/home_gallery.h"

#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "stage/help/help_layout.h"
#include "stage/help/tutorial.h"
#include "stage/home/home_layout.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage::home {
namespace {

namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

// Turns the shown tutorial to a page once it has started.
class PageTurner : public Component {
public:
    int turns = 0;

protected:
    void OnUpdate() override {
        if (turns <= 0) {
            return;
        }
        if (auto* pages = OwnerRuntime().FindObjectOfType<TutorialPages>()) {
            for (; turns > 0; --turns) {
                pages->MoveOn();
            }
        }
    }
};

SceneBuilder Page(foundation::LanguageType language, bool tutorial, bool menuOpen, int turns) {
    return [=](Scene& scene) {
        foundation::LocalizationMain::UseShippedTables();
        foundation::LocalizationMain::SetCurrentLanguage(language);
        LanguageSetting::SetMenuHyouji(static_cast<int>(language));
        auto& store = foundation::SaveData::Store();
        store.SetInt(MenuManager::kTutorialKey, tutorial ? 0 : 1);
        store.SetInt(MenuManager::kEnglishTutorialKey, MenuManager::kEnglishTutorialShown);
        MenuManager::menuActive = menuOpen;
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
        {"Home-Home", Page(language, false, false, 0)},
        {"Home-Menu", Page(language, false, true, 0)},
        {"Home-Help", [language](Scene& scene) {
             foundation::LocalizationMain::UseShippedTables();
             foundation::LocalizationMain::SetCurrentLanguage(language);
             LanguageSetting::SetMenuHyouji(static_cast<int>(language));
             BuildHelpScene(scene);
         }}};
    const int count = english ? 4 : 3;
    for (int page = 0; page < count; ++page) {
        pages.emplace_back("Home-Tutorial" + std::to_string(page + 1), Page(language, true, false, page));
    }
    return pages;
}

}  // namespace lark::stage::home
