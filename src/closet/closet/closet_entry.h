#pragma once
// The closet: the scenes they add, their gallery pages and the services they install at start.
#include <map>
#include <string>

#include "platform/scene/scene.h"

namespace lark::closet::wardrobe {

void AddScenes(std::map<std::string, SceneBuilder>& scenes);
// Pages that show panels and dialogs which no scene opens by itself.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);
// Called once at start, after the foundation, content and voice are installed.
void Install();

}  // namespace lark::closet::wardrobe
