/*
 * Builds the parts that the clock screens share: the frame with character, header and speech
 * bubble, and the row of digit places. The row is made in two passes over the same groups, first
 * adding up the panel width, then placing digits and separators from left to right. Both passes
 * must use the same widths and the same separator rule, or the row no longer fits its panel.
 * Callers keep the returned references and write the digits through them.
 */
#include "alarms/timer/clock_digits_layout.h"

#include <cstdlib>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/digits.h"
#include "foundation/widgets/look.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/serifu/home_serifu_box_layout.h"

namespace lark::alarms {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
using L = ClockDigitsLayout;

// The bar is a little see-through, so that the character's crown shows faintly behind it.
constexpr float kHeaderOpacity = 0.92f;

}  // namespace

// The result holds plain references into the new canvas, so it is valid only as long as those
// scene objects live.
ClockScreen BuildClockScreen(const std::string& titleKey) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    stage::BuildCharacterStage(canvas, {.zoomPan = false, .lookAt = true, .tap = false});
    canvas.AddComponent<foundation::SpriteText>();
    // The title sits on a bar of its own: over the character's crown it could not be read.
    const build::HeaderBar header = build::Header(canvas, "Header", titleKey, kHeaderOpacity);
    // Under the bar, over the crown: below it the bubble would hide the character's mouth.
    stage::Home_SerifuBox& bubble = stage::BuildSpeechBubble(canvas);
    return {canvas, header.back, bubble};
}

std::vector<std::vector<Ref<ui::Text>>> BuildClockDigits(SceneObject& parent,
                                                         const std::vector<int>& groups) {
    // Starts with the margin on both sides. Groups {2, 2, 2} add 6 * 118 for the places and 2 * 56
    // for the colons, 820 in all.
    float width = 2 * look::kSpacing;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool small = groups[g] < 0;
        width += static_cast<float>(std::abs(groups[g])) * (small ? L::kSmallPlaceWidth : L::kPlaceWidth);
        // Written as g + 1 < size because size() - 1 would wrap around for an empty list.
        if (g + 1 < groups.size()) {
            width += L::kColonWidth;
        }
    }
    SceneObject& panel = build::Place(parent, "Digits", {0.5f, 0}, {0, L::kBottom}, {width, L::kHeight});
    build::RoundedPanel(panel, look::kPanel.WithAlpha(0.85f), look::kCorner).raycastTarget = false;

    std::vector<std::vector<Ref<ui::Text>>> places;
    // The left edge of the next place, measured from the panel's centre. For {2, 2, 2} it starts
    // at -410, and half a place width puts the first digit at -351.
    float x = -width / 2 + look::kSpacing;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool small = groups[g] < 0;
        const float placeWidth = small ? L::kSmallPlaceWidth : L::kPlaceWidth;
        // The shift for small digits is -(190 - 120) / 3, about -23.
        const float size = small ? L::kSmallDigitText : L::kDigitText;
        // Small places sit on the baseline of the large ones.
        const float y = small ? -(L::kDigitText - L::kSmallDigitText) / 3 : 0;
        std::vector<Ref<ui::Text>> group;
        for (int k = 0; k < std::abs(groups[g]); ++k) {
            SceneObject& place =
                build::Place(panel, "Place" + std::to_string(g) + std::to_string(k), {0.5f, 0.5f},
                             {x + placeWidth / 2, y}, {placeWidth, L::kHeight});
            auto& digit = build::Label(place, "0", size);
            digit.bold = true;
            group.push_back(Ref<ui::Text>(&digit));
            x += placeWidth;
        }
        places.push_back(std::move(group));
        if (g + 1 < groups.size()) {
            // The separator depends on the group after it: {2, 2, -1} shows ":" after the first
            // group and "." after the second.
            const bool nextSmall = groups[g + 1] < 0;
            build::Label(build::Place(panel, "Colon" + std::to_string(g), {0.5f, 0.5f},
                                      {x + L::kColonWidth / 2, 0}, {L::kColonWidth, L::kHeight}),
                         nextSmall ? "." : ":", L::kDigitText * 0.8f, ui::TextAnchor::MiddleCenter,
                         look::kQuietText);
            x += L::kColonWidth;
        }
    }
    return places;
}

}  // namespace lark::alarms
