#pragma once
// The home screen as one layout: the background on a canvas of its own, then on the main canvas
// the character, the clock, the bubble and quiet controls around the edge; the menu and the
// tutorials on canvases above it. The other families add their parts through their entries.
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage::home {

struct HomeLayout {
    static constexpr int kBackgroundOrder = -10;
    static constexpr int kMenuOrder = 10;
    static constexpr float kClockTop = -135;
    static constexpr float kDateTop = -250;
    // Over the character's body, so that a line never hides its face.
    static constexpr float kBubbleTop = -1060;
    static constexpr float kClockText = 150;
};

void BuildHomeScene(Scene& scene);
// The controls and the menu under the main canvas; the menu component goes on the canvas.
MenuManager& BuildHomeControls(SceneObject& canvas);

}  // namespace lark::stage::home
