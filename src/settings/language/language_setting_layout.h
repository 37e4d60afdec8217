#pragma once
// Builds the language screen on a canvas of its own.
#include "platform/scene/scene.h"

namespace lark::settings {

class LanguageSetting;

LanguageSetting& BuildLanguageScreen(Scene& scene);

}  // namespace lark::settings
