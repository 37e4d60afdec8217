#pragma once
// The few pieces the home screen, its menu, the help screen and the tutorials are made of, on top
// of the foundation's builders: round icon buttons, menu rows, badges and icons from the shipped
// interface pictures.
#include <string>

#include "foundation/widgets/lark_button.h"
#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/theme.h"

namespace lark::stage::home {

namespace look {
inline constexpr float kIconButton = 140;
inline constexpr float kIconSize = 72;
inline constexpr float kEdgeMargin = 40;
inline constexpr float kBadgeSize = 36;
inline constexpr float kMenuWidth = 760;
inline constexpr float kMenuRowHeight = 128;
inline constexpr float kMenuRowGap = 12;
inline constexpr Colour kBadge = Colour::Rgba8(0xE5, 0x2B, 0x3C);
inline constexpr Colour kQuietFill = ui::theme::kPanel.WithAlpha(0.82f);
}  // namespace look

// The shipped interface picture "assets/images/ui/<name>.svg"; empty when it is missing.
Ref<Picture> UiIcon(const std::string& name);
// An image showing an interface picture at a size, preserving its aspect.
ui::Image& IconImage(SceneObject& object, const std::string& icon, Colour tint = kWhite);

// A round, throttled button with an icon, placed on its parent's point (fractions) with an offset.
foundation::LarkButton& RoundIconButton(SceneObject& parent, std::string name, const std::string& icon,
                                        Vec2 anchor, Vec2 offset, Colour fill = look::kQuietFill,
                                        float size = look::kIconButton);
// A full-width row of a list: an icon at the left and a label (a localisation key).
foundation::LarkButton& MenuRow(SceneObject& parent, std::string name, const std::string& icon,
                                const std::string& key, float top,
                                float width = look::kMenuWidth - 2 * ui::theme::kPadding,
                                Colour fill = ui::theme::kNight.WithAlpha(0.55f));
// A red dot at the top-right corner of an object, hidden.
SceneObject& Badge(SceneObject& owner);

}  // namespace lark::stage::home
