#include "foundation/widgets/builders.h"

#include "foundation/widgets/look.h"
#include "platform/ui/canvas.h"

namespace lark::foundation::build {

SceneObject& OverlayCanvas(SceneObject& object, int sortingOrder) {
    ui::RectOf(object).Stretch();
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    auto& scaler = object.AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = look::kScreen;
    return object;
}

SceneObject& Place(SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& child = parent.AddChild(std::move(name));
    auto& rect = ui::RectOf(child);
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return child;
}

SceneObject& Fill(SceneObject& parent, std::string name) {
    SceneObject& child = parent.AddChild(std::move(name));
    ui::RectOf(child).Stretch();
    return child;
}

ui::Image& RoundedPanel(SceneObject& object, Colour colour, float corner) {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = ui::Sprite::Rounded(corner);
    image.colour = colour;
    return image;
}

ui::Text& Label(SceneObject& object, std::string text, float size, ui::TextAnchor alignment, Colour colour) {
    auto& label = object.AddComponent<ui::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.maxSize = size;
    label.alignment = alignment;
    label.colour = colour;
    return label;
}

}  // namespace lark::foundation::build
