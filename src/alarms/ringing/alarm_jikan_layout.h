#pragma once
// The ringing screen as it is laid out: the character at its alarm framing, the clock, the speech
// bubble and, once the ring has started, the wake-up and snooze buttons above everything else.
#include "platform/core/geometry.h"
#include "platform/scene/scene.h"

namespace lark::alarms {

struct AlarmJikanLayout {
    // Above every overlay (the input blocker, the download window, a screen switch's cover), so
    // that a ring can always be answered.
    static constexpr int kSortingOrder = 300;
    static constexpr float kClockText = 180;
    static constexpr float kClockTop = -170;
    static constexpr Vec2 kClockBackdrop{600, 230};
    static constexpr float kClockBackdropOpacity = 0.55f;
    // Above the buttons, below the character's face.
    static constexpr float kBubbleTop = -1280;
    static constexpr float kButtonsBottom = 230;
    static constexpr float kButtonSpread = 250;
};

void BuildAlarmJikanScene(Scene& scene);

}  // namespace lark::alarms
