/*
 * Builds the bubble's objects from the outside in and hands the label, viewport and canvas group
 * to a Home_SerifuBox, whose scrolling relies on the pivots and anchors chosen here.
 */
#include "stage/serifu/home_serifu_box_layout.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace lark::stage {

namespace theme = ui::theme;

Home_SerifuBox& BuildSpeechBubble(SceneObject& parent, Vec2 offset) {
    SceneObject& bubble = parent.AddChild("SerifuBox");
    ui::RectTransform& frame = ui::RectOf(bubble);
    ui::Place(frame, ui::Anchor::Top, offset);
    frame.sizeDelta = {theme::kBubbleWidth, SpeechBubbleLayout::kHeight};
    auto& panel = bubble.AddComponent<ui::Image>();
    panel.sprite = ui::Sprite::Rounded(theme::kCorner);
    panel.colour = theme::kPanel;
    panel.raycastTarget = false;
    auto& group = bubble.AddComponent<ui::CanvasGroup>();
    // Invisible until Show sets this alpha to 1.
    group.alpha = 0;
    group.blocksRaycasts = false;

    SceneObject& viewport = bubble.AddChild("Viewport");
    ui::RectTransform& view = ui::RectOf(viewport);
    view.anchorMin = {0, 0};
    view.anchorMax = {1, 1};
    // The viewport's origin is its top-left corner: the line is placed from there.
    view.pivot = {0, 1};
    // The anchors stretch with the bubble, so this is a difference from its size: a padding of 20
    // would leave 260 of the 300 height, with 20 free on each side.
    view.sizeDelta = {-2 * theme::kPadding, -2 * theme::kPadding};
    view.anchoredPosition = {theme::kPadding, -theme::kPadding};
    viewport.AddComponent<ui::Mask>().showGraphic = false;

    SceneObject& line = viewport.AddChild("Text");
    ui::RectTransform& lineRect = ui::RectOf(line);
    lineRect.anchorMin = lineRect.anchorMax = {0, 1};
    lineRect.pivot = {0.5f, 0.5f};
    lineRect.sizeDelta = {theme::kBubbleWidth - 2 * theme::kPadding, 0};
    auto& label = line.AddComponent<ui::Text>();
    label.fontSize = theme::kBodyText;
    label.colour = theme::kText;
    label.alignment = ui::TextAnchor::UpperCenter;
    // Replaces the zero height above with that of the text, which ShowAndScroll compares with the
    // viewport's.
    line.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;

    auto& box = bubble.AddComponent<Home_SerifuBox>();
    box._text = Ref<ui::Text>(&label);
    box.scrollViewRT = Ref<ui::RectTransform>(&view);
    box.canvasGroup = Ref<ui::CanvasGroup>(&group);
    return box;
}

}  // namespace lark::stage
