/*
 * Makes the small interface pieces shared by the home screen, menu and tutorials. Each helper
 * places an object under its parent, adds the graphics and returns the component the caller has to
 * bind or adjust. The buttons use their own background as target graphic, and the icons on top let
 * touches through to it.
 */
#include "stage/home/home_widgets.h"

#include "foundation/widgets/builders.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace lark::stage::home {

namespace build = foundation::build;
namespace theme = ui::theme;

Ref<Picture> UiIcon(const std::string& name) {
    return assets::Resources::Of(Runtime::Current()).LoadPicture("Images/ui/" + name);
}

ui::Image& IconImage(SceneObject& object, const std::string& icon, Colour tint) {
    auto& image = object.AddComponent<ui::Image>();
    // Without a picture the image keeps its place and tint but has no sprite, so callers always
    // get a valid reference.
    if (Ref<Picture> picture = UiIcon(icon)) {
        image.sprite = ui::Sprite::Of(*picture);
    }
    image.preserveAspect = true;
    image.colour = tint;
    image.raycastTarget = false;
    return image;
}

foundation::LarkButton& RoundIconButton(SceneObject& parent, std::string name, const std::string& icon,
                                        Vec2 anchor, Vec2 offset, Colour fill, float size) {
    SceneObject& object = build::Place(parent, std::move(name), anchor, offset, {size, size});
    // A radius of half the size makes the square a disc, 70 for the default 140.
    auto& disc = build::RoundedPanel(object, fill, size / 2);
    auto& button = object.AddComponent<foundation::LarkButton>();
    button.targetGraphic = Ref<ui::Graphic>(&disc);
    // The icon keeps its 72 units whatever size is passed, so a button much smaller than that
    // would be overrun by it.
    IconImage(build::Place(object, "Icon", {0.5f, 0.5f}, {}, {look::kIconSize, look::kIconSize}), icon);
    return button;
}

foundation::LarkButton& MenuRow(SceneObject& parent, std::string name, const std::string& icon,
                                const std::string& key, float top, float width, Colour fill) {
    // top is the row's upper edge, measured from the parent's top and negative below it. A top of
    // -180 gives a middle of -244 and a row from -180 to -308.
    SceneObject& row = build::Place(parent, std::move(name), {0.5f, 1}, {0, top - look::kMenuRowHeight / 2},
                                    {width, look::kMenuRowHeight});
    auto& panel = build::RoundedPanel(row, fill, theme::kCorner);
    auto& button = row.AddComponent<foundation::LarkButton>();
    button.targetGraphic = Ref<ui::Graphic>(&panel);
    // The x of the icon's middle, not of its left edge: the padding plus 36.
    const float iconLeft = theme::kPadding + look::kIconSize / 2;
    IconImage(build::Place(row, "Icon", {0, 0.5f}, {iconLeft, 0}, {look::kIconSize, look::kIconSize}), icon);
    const float textLeft = iconLeft + look::kIconSize / 2 + theme::kSpacing;
    // What remains between the icon's spacing and the right padding. A narrow width leaves little
    // room, as the icon and gaps do not shrink.
    const float textWidth = width - textLeft - theme::kPadding;
    auto& label = build::Label(build::Place(row, "Label", {0, 0.5f}, {textLeft + textWidth / 2, 0},
                                            {textWidth, look::kMenuRowHeight}),
                               ui::ResolveText(key), theme::kBodyText, ui::TextAnchor::MiddleLeft);
    // Long translations shrink to fit the row, but not below kSmallText.
    label.bestFit = true;
    label.minSize = theme::kSmallText;
    return button;
}

SceneObject& Badge(SceneObject& owner) {
    // 36 * 0.35 = 12.6, less than the radius of 18, so the dot reaches 5.4 beyond the owner's top
    // and right edges.
    const float inset = look::kBadgeSize * 0.35f;
    SceneObject& dot =
        build::Place(owner, "Badge", {1, 1}, {-inset, -inset}, {look::kBadgeSize, look::kBadgeSize});
    auto& image = build::RoundedPanel(dot, look::kBadge, look::kBadgeSize / 2);
    // The dot covers part of a button, so touches on it must pass through.
    image.raycastTarget = false;
    dot.SetActive(false);
    return dot;
}

}  // namespace lark::stage::home
