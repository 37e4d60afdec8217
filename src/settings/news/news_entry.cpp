#include "settings/news/news_entry.h"

namespace lark::settings::news {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

void BuildHomePanels(SceneObject&) {}

}  // namespace lark::settings::news
