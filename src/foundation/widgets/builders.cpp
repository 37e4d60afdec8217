/*
 * Builds interface objects by adding children and components to a scene object and returning
 * references to them, so that calls can be nested. Place and Fill settle the rectangle,
 * RoundedPanel and Label put a graphic on it, and the buttons, header and dialog are composed from
 * these. The composed builders resolve localisation keys themselves, whereas Label expects
 * finished text.
 */
#include "foundation/widgets/builders.h"

#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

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
    // Both anchors share one point, so the size stays as given whatever the parent's size.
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
    // The upper limit equals the asked size, so a caller that turns on bestFit lets the text
    // shrink but not grow.
    label.maxSize = size;
    label.alignment = alignment;
    label.colour = colour;
    return label;
}

LarkButton& TextButton(SceneObject& parent, std::string name, const std::string& key, Vec2 anchor,
                       Vec2 offset, bool primary) {
    SceneObject& object = Place(parent, std::move(name), anchor, offset, look::kButtonSize);
    auto& image = RoundedPanel(object, primary ? look::kAccent : look::kQuietButton, look::kButtonCorner);
    auto& button = object.AddComponent<LarkButton>();
    // The button refers to its own background, which therefore has to be added first.
    button.targetGraphic = Ref<ui::Graphic>(&image);
    auto& label = Label(Fill(object, "Label"), ui::ResolveText(key), look::kBodyText);
    label.bestFit = true;
    label.minSize = look::kSmallText;
    return button;
}

HeaderBar Header(SceneObject& parent, std::string name, const std::string& titleKey, float opacity) {
    // Anchored to the top edge and lowered by half its height: a bar 100 high has its centre 50
    // below the edge, so its top meets the parent's top.
    SceneObject& bar =
        Place(parent, std::move(name), {0.5f, 1}, {0, -look::kHeaderSize.y / 2}, look::kHeaderSize);
    // The bar takes the touches that miss its buttons, so that nothing under it answers them.
    RoundedPanel(bar, look::kPanel.WithAlpha(opacity), 0).raycastTarget = true;
    // The label is made even for an empty key, so HeaderBar::title always refers to a real text
    // that can be filled later.
    auto& title = Label(Place(bar, "Title", {0.5f, 0.5f}, {}, {look::kHeaderTitleWidth, look::kHeaderSize.y}),
                        titleKey.empty() ? std::string() : ui::ResolveText(titleKey), look::kTitleText);
    // One line, shrunk rather than broken, so that a long title stays on the bar between the buttons.
    title.wrap = false;
    title.bestFit = true;
    title.minSize = look::kSmallText;
    // The offset is to the button's centre: with a margin of 20 and a width of 100 it is 70, which
    // leaves the left edge 20 from the bar's end.
    LarkButton& back = TextButton(bar, "Back", "common.back", {0, 0.5f},
                                  {look::kHeaderMargin + look::kHeaderButton.x / 2, 0}, false);
    // TextButton gives the general button size, so it is replaced here; the offset above was
    // already worked out from the header size.
    ui::RectOf(back.Object()).sizeDelta = look::kHeaderButton;
    return {bar, back, title};
}

LarkButton& HeaderButton(const HeaderBar& header, std::string name, const std::string& key) {
    // Mirrors the back button: the anchor is the right end, so the offset is negative.
    LarkButton& button = TextButton(header.bar, std::move(name), key, {1, 0.5f},
                                    {-look::kHeaderMargin - look::kHeaderButton.x / 2, 0}, false);
    ui::RectOf(button.Object()).sizeDelta = look::kHeaderButton;
    return button;
}

SceneObject& DialogFrame(SceneObject& root, const std::string& titleKey, Vec2 panelSize) {
    ui::RectOf(root).Stretch();
    // The shade is a sibling of the panel, not its parent, so it fills the root whatever the
    // panel's size.
    RoundedPanel(Fill(root, "Shade"), look::kDim, 0);
    SceneObject& panel = Place(root, "Panel", {0.5f, 0.5f}, {}, panelSize);
    RoundedPanel(panel, look::kPanel, look::kCorner);
    if (!titleKey.empty()) {
        // The title's centre lies one spacing and half a text height below the panel's top. Its
        // width leaves one spacing at each side: a panel 800 wide with a spacing of 40 gives 720.
        Label(Place(panel, "Title", {0.5f, 1}, {0, -look::kSpacing - look::kTitleText / 2},
                    {panelSize.x - 2 * look::kSpacing, look::kTitleText * 1.4f}),
              ui::ResolveText(titleKey), look::kTitleText);
    }
    return panel;
}

}  // namespace lark::foundation::build
