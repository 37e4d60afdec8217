#pragma once
// Small builders for the foundation's layouts: a canvas over the screen, placed rectangles,
// panels, labels and buttons in the foundation's look.
#include <string>

#include "platform/core/geometry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lark::foundation {
class LarkButton;
}

namespace lark::foundation::build {

// A root canvas covering the screen, scaled from 1080 x 1920, at a sorting order.
SceneObject& OverlayCanvas(SceneObject& object, int sortingOrder);
// A child rectangle centred on its parent's point (fractions) with an offset and a size.
SceneObject& Place(SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size);
// A child that fills its parent.
SceneObject& Fill(SceneObject& parent, std::string name);
ui::Image& RoundedPanel(SceneObject& object, Colour colour, float corner);
ui::Text& Label(SceneObject& object, std::string text, float size,
                ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter, Colour colour = kWhite);

// A throttled button with a text label (a localisation key), in the accent or the quiet colour.
class LarkButton& TextButton(SceneObject& parent, std::string name, const std::string& key, Vec2 anchor,
                             Vec2 offset, bool primary);
// The bar across the top of a screen that can be left, named `name`: the title (a localisation
// key) in its middle and the labelled back button ("Back") at its left, at the same place on every
// screen. Below full opacity the character's crown shows faintly through it.
struct HeaderBar {
    SceneObject& bar;
    LarkButton& back;
    ui::Text& title;
};
HeaderBar Header(SceneObject& parent, std::string name, const std::string& titleKey, float opacity = 1);
// A quiet button at the bar's right end, across from the back button.
LarkButton& HeaderButton(const HeaderBar& header, std::string name, const std::string& key);

// A dialog over the screen: its own canvas, a shade that takes every touch, a panel and a title.
// Returns the panel; the dialog's component and its animator go on `root`.
SceneObject& DialogFrame(SceneObject& root, const std::string& titleKey, Vec2 panelSize);

}  // namespace lark::foundation::build
