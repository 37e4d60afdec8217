#pragma once
// Clock digits as the timer and the stopwatch draw them: one text per digit place on a soft panel,
// groups parted by colons, each place the same width so the digits never shift.
#include <string>
#include <vector>

#include "foundation/widgets/lark_button.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace lark::stage {
class Home_SerifuBox;
}

namespace lark::alarms {

struct ClockDigitsLayout {
    static constexpr float kDigitText = 190;
    static constexpr float kPlaceWidth = 118;
    static constexpr float kColonWidth = 56;
    static constexpr float kSmallDigitText = 120;
    static constexpr float kSmallPlaceWidth = 76;
    static constexpr float kHeight = 260;
    static constexpr float kBottom = 600;
};

// The row of digit places under parent: each entry of `groups` is a group's place count, a
// negative count a group drawn small after a dot (tenths). Returns the places of each group.
std::vector<std::vector<Ref<ui::Text>>> BuildClockDigits(SceneObject& parent, const std::vector<int>& groups);

// The frame the timer and the stopwatch share: the character, a header bar with the back button
// and the title, and the bubble under the bar, above the face, so that the face stays in view.
struct ClockScreen {
    SceneObject& canvas;
    foundation::LarkButton& back;
    stage::Home_SerifuBox& bubble;
};
ClockScreen BuildClockScreen(const std::string& titleKey);

// Runs action on target when the button is clicked, as long as the target lives.
template <class T, class F>
void BindClick(foundation::LarkButton& button, Ref<T> target, F action) {
    button.onClick.Subscribe([target, action] {
        if (target) {
            action(*target);
        }
    });
}

}  // namespace lark::alarms
