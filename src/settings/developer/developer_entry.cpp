#include "settings/developer/developer_entry.h"

namespace lark::settings::developer {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::settings::developer
