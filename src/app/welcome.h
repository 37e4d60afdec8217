#pragma once
// The screen shown until the boot sequence takes over the first scene: the widgets of the theme,
// so that the window, the gallery and the benchmarks have something real to show.
#include <string>

#include "platform/scene/scene.h"

namespace lark::app {

void BuildWelcome(Scene& scene);
// The demo's texts in Japanese ("ja") or English ("en").
void UseWelcomeLanguage(const std::string& language);

}  // namespace lark::app
