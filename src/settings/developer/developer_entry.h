#pragma once
// The developer tools of development builds: the developer menu with its overlays and controls.
#include <map>
#include <string>

#include "platform/scene/scene.h"

namespace lark::settings::developer {

void AddScenes(std::map<std::string, SceneBuilder>& scenes);
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);
// In a development build, makes the developer menu once the first scene is loaded.
void Install();

}  // namespace lark::settings::developer
