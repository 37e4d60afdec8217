#pragma once
// Pieces of the selection screen's layout that the first-run scene shares.
#include <string>

#include "platform/core/geometry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::foundation {
class LarkButton;
class LoadingAnimation;
}  // namespace lark::foundation

namespace lark::closet {

// A turning accent arc, centred on its parent.
foundation::LoadingAnimation& BuildSpinner(SceneObject& parent, const std::string& name, float size);
// A round button showing one of the interface icons.
foundation::LarkButton& BuildIconButton(SceneObject& parent, const std::string& name, const std::string& icon,
                                        Vec2 anchor, Vec2 offset);
// One icon of the strip.
Template CharacterIconTemplate();

}  // namespace lark::closet
