#pragma once
// The layouts of the developer tools: the menu with its toggles, the panel of developer controls
// and the overlay templates the menu offers.
#include <vector>

#include "platform/scene/scene.h"

namespace lark::settings::developer {

Template DeveloperMenuTemplate();
// Every overlay the menu offers, in the order of its toggles.
std::vector<Template> OverlayTemplates();

}  // namespace lark::settings::developer
