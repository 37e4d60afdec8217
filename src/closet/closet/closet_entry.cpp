#include "closet/closet/closet_entry.h"

namespace lark::closet::wardrobe {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::closet::wardrobe
