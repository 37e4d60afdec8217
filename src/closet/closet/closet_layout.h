#pragma once
// The closet's layout: the scene "Closet" with its tab row, tile list and panels, and the
// templates of its tiles, tabs and rows.
#include "platform/scene/scene.h"

namespace lark::closet::wardrobe {

class ClosetManager;

void BuildClosetScene(Scene& scene);
// Builds the closet under an existing canvas and returns its manager (the gallery's pages use it).
ClosetManager& BuildCloset(SceneObject& canvas);

}  // namespace lark::closet::wardrobe
