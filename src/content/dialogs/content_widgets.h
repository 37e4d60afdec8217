#pragma once
// The few widgets the download window and the download dialogs are made of, in the application's
// night-sky look. The shared themed builders replace these once they exist.
#include <functional>
#include <string>

#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::content::widgets {

inline constexpr Colour kNavy = Colour::Rgba8(0x1A, 0x1A, 0x4B);
inline constexpr Colour kPanel = Colour::Rgba8(0x3D, 0x3C, 0x62);
inline constexpr Colour kAccent = Colour::Rgba8(0xF7, 0x44, 0x71);
inline constexpr Colour kShade = Colour::Rgba8(0x0B, 0x0B, 0x24, 0xC0);
inline constexpr float kCorner = 36;
inline constexpr float kBodySize = 44;
inline constexpr float kButtonHeight = 140;
inline constexpr float kButtonWidth = 360;
inline constexpr float kDialogWidth = 900;
inline constexpr float kDialogHeight = 720;
inline constexpr int kDialogSortingOrder = 100;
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
