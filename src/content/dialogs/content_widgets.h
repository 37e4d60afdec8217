#pragma once
// The few widgets the download window and the download dialogs are made of, in the theme's
// night-sky look.
#include <functional>
#include <string>

#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace lark::content::widgets {

inline constexpr Colour kNavy = ui::theme::kNight;
inline constexpr Colour kPanel = ui::theme::kPanel;
inline constexpr Colour kAccent = ui::theme::kAccent;
inline constexpr Colour kShade = ui::theme::kShade;
inline constexpr float kCorner = ui::theme::kCorner;
inline constexpr float kBodySize = ui::theme::kBodyText;
inline constexpr float kButtonHeight = ui::theme::kButtonSize.y;
inline constexpr float kButtonWidth = 360;
inline constexpr float kDialogWidth = 900;
inline constexpr float kDialogHeight = 720;
inline constexpr int kDialogSortingOrder = 100;
// Where a dialog's parts stand: a title over a body, and two buttons side by side below them.
inline constexpr Vec2 kDialogSize{kDialogWidth, kDialogHeight};
inline constexpr Vec2 kDialogTitleSize{780, 100};
inline constexpr Vec2 kDialogTitlePosition{0, 250};
inline constexpr Vec2 kDialogBodySize{780, 260};
inline constexpr Vec2 kDialogBodyPosition{0, 40};
inline constexpr Vec2 kLeftButtonPosition{-200, -230};
inline constexpr Vec2 kRightButtonPosition{200, -230};
inline constexpr int kWindowSortingOrder = 200;

// A root canvas on its own object, over every screen.
SceneObject& OverlayCanvas(SceneObject& object, int sortingOrder);
// A full-screen shade that takes every touch below the dialog.
SceneObject& Shade(SceneObject& parent, const std::string& name);
SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position = {});
ui::Text& Label(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position,
                float fontSize = kBodySize);
// A rounded button with a label; its onClick runs `action`.
ui::Button& LabelledButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 position, bool primary, std::function<void()> action);

}  // namespace lark::content::widgets
