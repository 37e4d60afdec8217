#pragma once
// The progress window and every dialog of content delivery on a screen of its own, for the
// gallery: the picture of each in Japanese and in English.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/scene.h"

namespace lark::content {

std::vector<std::pair<std::string, SceneBuilder>> GalleryScenes(bool english);

}  // namespace lark::content
