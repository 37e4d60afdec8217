#include "stage/home/home_entry.h"

namespace lark::stage::home {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::stage::home
