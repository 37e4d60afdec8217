#pragma once
// The talk controls' pages in the gallery: the home screen while the user speaks, and while the
// reply is thought over, each in one language.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/scene.h"

namespace lark::stage::talk {

std::vector<std::pair<std::string, SceneBuilder>> GalleryPages(bool english);

}  // namespace lark::stage::talk
