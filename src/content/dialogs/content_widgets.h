#pragma once
// The few widgets the download window and the download dialogs are made of, in the theme's
// night-sky look.
#include <functional>
#include <string>

#include "foundation/widgets/look.h"
#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace lark::content::widgets {

inline constexpr Colour kNavy = ui::theme::kNight;
// The second button of a pair, as on the foundation's dialogs.
inline constexpr Colour kQuiet = foundation::look::kQuietButton;
inline constexpr Colour kPanel = ui::theme::kPanel;
inline constexpr Colour kAccent = ui::theme::kAccent;
inline constexpr Colour kShade = ui::theme::kShade;
inline constexpr float kCorner = ui::theme::kCorner;
inline constexpr float kBodySize = ui::theme::kBodyText;
inline constexpr float kTitleSize = ui::theme::kTitleText;
inline constexpr float kSpacing = ui::theme::kSpacing;
inline constexpr float kButtonHeight = ui::theme::kButtonSize.y;
inline constexpr float kButtonWidth = ui::theme::kButtonSize.x;
inline constexpr int kDialogSortingOrder = 100;
// The room the foundation's dialogs give: two buttons side by side with a spacing around each, the
// title a spacing under the top edge, the buttons a spacing above the bottom edge, and the body
// between them, a spacing from each.
inline constexpr float kDialogWidth = 2 * kButtonWidth + 3 * kSpacing;
inline constexpr float kDialogHeight = 720;
inline constexpr Vec2 kDialogSize{kDialogWidth, kDialogHeight};
inline constexpr float kTitleHeight = 100;
inline constexpr Vec2 kDialogTitleSize{kDialogWidth - 2 * kSpacing, kTitleHeight};
inline constexpr Vec2 kDialogTitlePosition{0, kDialogHeight / 2 - kSpacing - kTitleHeight / 2};
inline constexpr float kButtonRow = -kDialogHeight / 2 + kSpacing + kButtonHeight / 2;
inline constexpr Vec2 kLeftButtonPosition{-(kButtonWidth + kSpacing) / 2, kButtonRow};
inline constexpr Vec2 kRightButtonPosition{(kButtonWidth + kSpacing) / 2, kButtonRow};
inline constexpr float kBodyTop = kDialogTitlePosition.y - kTitleHeight / 2 - kSpacing;
inline constexpr float kBodyBottom = kButtonRow + kButtonHeight / 2 + kSpacing;
inline constexpr Vec2 kDialogBodySize{kDialogWidth - 2 * ui::theme::kPadding, kBodyTop - kBodyBottom};
inline constexpr Vec2 kDialogBodyPosition{0, (kBodyTop + kBodyBottom) / 2};
// A notice without a title: its text over one button in the middle, or its text alone.
inline constexpr Vec2 kNoticeSize{kDialogWidth, 480};
inline constexpr Vec2 kNoticeButtonPosition{0, -kNoticeSize.y / 2 + kSpacing + kButtonHeight / 2};
inline constexpr Vec2 kNoticeBodySize{kDialogBodySize.x, kNoticeSize.y - 3 * kSpacing - kButtonHeight};
inline constexpr Vec2 kNoticeBodyPosition{0, kNoticeSize.y / 2 - kSpacing - kNoticeBodySize.y / 2};
inline constexpr int kWindowSortingOrder = 200;

// A root canvas on its own object, over every screen.
SceneObject& OverlayCanvas(SceneObject& object, int sortingOrder);
// A full-screen shade that takes every touch below the dialog.
SceneObject& Shade(SceneObject& parent, const std::string& name);
SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position = {});
// A text centred in its box; it shrinks to fit the box, down to the small text size.
ui::Text& Label(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position,
                float fontSize = kBodySize);
// A rounded button with a label; its onClick runs `action`.
ui::Button& LabelledButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 position, bool primary, std::function<void()> action);

}  // namespace lark::content::widgets
