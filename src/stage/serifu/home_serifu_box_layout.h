#pragma once
// The speech bubble as screens lay it out: a rounded panel under the top edge, a viewport that
// clips the line, and the line itself, whose height follows its text.
#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "stage/serifu/home_serifu_box.h"

namespace lark::stage {

struct SpeechBubbleLayout {
    static constexpr float kHeight = 300;
    // From the top edge of the parent to the bubble's top.
    static constexpr float kTopOffset = -220;
};

Home_SerifuBox& BuildSpeechBubble(SceneObject& parent, Vec2 offset = {0, SpeechBubbleLayout::kTopOffset});

}  // namespace lark::stage
