#include "closet/selection/selection_entry.h"

namespace lark::closet::selection {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::closet::selection
