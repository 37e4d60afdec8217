#include "settings/settings_entry.h"

#include "settings/news/news_entry.h"

namespace lark::settings::entry {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

void BuildHomePanels(SceneObject& homeCanvas) {
    news::BuildHomePanels(homeCanvas);
}

}  // namespace lark::settings::entry
