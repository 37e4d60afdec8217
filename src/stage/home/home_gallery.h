#pragma once
// The home screen's pages in the gallery: the screen itself, its menu, every page of both
// tutorials (the English one also over Japanese menus) and the help screen, each in one language.
#include <string>
#include <utility>
#include <vector>

#include "foundation/localization/localization_main.h"
#include "platform/scene/scene.h"

namespace lark::stage::home {

std::vector<std::pair<std::string, SceneBuilder>> GalleryPages(foundation::LanguageType language);

// Loads the current character's costume, so that a gallery page shows the character as a start
// after the boot would.
void LoadGalleryCostume();

}  // namespace lark::stage::home
