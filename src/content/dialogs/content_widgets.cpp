/*
 * Builds the pieces of the download windows as child objects with their rectangle and graphic
 * already set. A window starts with OverlayCanvas on its root, then hangs shade, panel, labels and
 * buttons under it. The functions return references to what they added, so the caller can go on
 * adjusting it.
 */
#include "content/dialogs/content_widgets.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace lark::content::widgets {

// Returns the object it was given, not a new child, so calls can be nested.
SceneObject& OverlayCanvas(SceneObject& object, int sortingOrder) {
    ui::RectOf(object).Stretch();
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<ui::CanvasScaler>();
    return object;
}

SceneObject& Shade(SceneObject& parent, const std::string& name) {
    SceneObject& shade = parent.AddChild(name);
    ui::RectOf(shade).Stretch();
    auto& image = shade.AddComponent<ui::Image>();
    // The solid sprite has no rounded corners, so the shade colour fills the stretched rectangle
    // to its edges.
    image.sprite = ui::Sprite::Solid();
    image.colour = kShade;
    return shade;
}

SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position) {
    SceneObject& panel = parent.AddChild(name);
    auto& rect = ui::RectOf(panel);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    auto& image = panel.AddComponent<ui::Image>();
    image.sprite = ui::Sprite::Rounded(kCorner);
    image.colour = kPanel;
    return panel;
}

ui::Text& Label(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position, float fontSize) {
    SceneObject& object = parent.AddChild(name);
    auto& rect = ui::RectOf(object);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    auto& label = object.AddComponent<ui::Text>();
    label.fontSize = fontSize;
    // The fit never enlarges a text beyond the size asked for.
    label.maxSize = fontSize;
    label.alignment = ui::TextAnchor::MiddleCenter;
    label.colour = kWhite;
    label.bestFit = true;
    // Taking the smaller value keeps minSize from exceeding maxSize when a label asks for less
    // than the small text size.
    label.minSize = std::min(fontSize, ui::theme::kSmallText);
    return label;
}

ui::Button& LabelledButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 position, bool primary, std::function<void()> action) {
    SceneObject& object = parent.AddChild(name);
    auto& rect = ui::RectOf(object);
    rect.sizeDelta = {kButtonWidth, kButtonHeight};
    rect.anchoredPosition = position;
    auto& image = object.AddComponent<ui::Image>();
    // A radius of half the height makes both ends half circles.
    image.sprite = ui::Sprite::Rounded(kButtonHeight / 2);
    image.colour = primary ? kAccent : kQuiet;
    auto& button = object.AddComponent<ui::Button>();
    button.targetGraphic = &image;
    button.onClick.Subscribe(std::move(action));
    // The label is a child with the button's own size at offset zero, so its text is centred on
    // the button and shrinks to fit it.
    Label(object, "Label", {kButtonWidth, kButtonHeight}, {}).text = label;
    return button;
}

}  // namespace lark::content::widgets
