#pragma once
// The home screen's pages in the gallery: the screen itself, its menu, every page of both
// tutorials and the help screen, each in one language.
#include <string>
#include <utility>
#include <vector>

#include "foundation/localization/localization_main.h"
#include "platform/scene/scene.h"

namespace lark::stage::home {

std::vector<std::pair<std::string, SceneBuilder>> GalleryPages(foundation::LanguageType language);

}  // namespace lark::stage::home
