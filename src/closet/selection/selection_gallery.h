#pragma once
// Gallery pages of the selection screen, its panels and dialogs, and of the introduction.
#include <map>
#include <string>

#include "platform/scene/scene.h"

namespace lark::closet {

void AddSelectionGalleryPages(std::map<std::string, SceneBuilder>& scenes, bool english);

}  // namespace lark::closet
