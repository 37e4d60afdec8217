#pragma once
// The character's place on a screen: the presenter with its camera, the area over the whole canvas
// that takes taps, pinches and drags, and the raw image that shows the character. Screens that show
// the character build it first on their main canvas, so that their controls lie above it.
#include "platform/scene/scene_object.h"
#include "stage/live2d/live2d_main.h"

namespace lark::stage {

struct CharacterStageOptions {
    bool zoomPan = true;  // pinch and pan the character (the home screen)
    bool lookAt = true;   // follow a dragging finger
    bool tap = true;      // raise the model-tap event
};

// Tags the canvas as the main canvas and builds the stage on it. The presenter starts with the
// scene; it is returned so that the screen can keep it.
Live2DMain& BuildCharacterStage(SceneObject& mainCanvas, CharacterStageOptions options = {});

}  // namespace lark::stage
