#pragma once
// The first-run scene: a night sky with the introduction waiting in front of it, and the character
// selection open over it in its first-run mode as the scene starts. The character joins the sky
// once its costume is on the device.
#include "platform/scene/scene.h"

namespace lark::closet {

inline constexpr const char* kFirstRunScene = "CharacterSelection";

void BuildFirstRunScene(Scene& scene);

}  // namespace lark::closet
