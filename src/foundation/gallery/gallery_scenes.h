#pragma once
// Every dialog and widget of the foundation on a screen of its own, for the gallery: the picture
// of each in Japanese and in English.
#include <string>
#include <utility>
#include <vector>

#include "foundation/localization/localization_main.h"
#include "platform/scene/scene.h"

namespace lark::foundation {

std::vector<std::pair<std::string, SceneBuilder>> GalleryScenes(LanguageType language);

}  // namespace lark::foundation
