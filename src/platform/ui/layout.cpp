/*
 * Works out how large objects want to be and writes sizes and positions into their rectangles.
 * PreferredSizeOf and LayoutGroup::PreferredSize call each other down through nested groups, so
 * sizes are computed afresh on each request and not cached. Content fitters and groups act on
 * those answers, while the aspect fitter goes by the current rectangles. RunLayout fixes the order
 * of the steps, which matters because later ones read rectangles that earlier ones wrote.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace lark::ui {
namespace {

// Measuring and arranging both filter through this, so they count the same children. A disabled
// LayoutElement cannot exclude its object.
bool TakesPart(SceneObject& child) {
    if (!child.ActiveSelf() || child.GetComponent<RectTransform>() == nullptr) {
        return false;
    }
    const auto* element = child.GetComponent<LayoutElement>();
    return !(element && element->Enabled() && element->ignoreLayout);
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

// Starts from the current size, lets an enabled group or else an enabled text replace it, then
// applies the element's overrides axis by axis. A text of 120 x 40 with preferredWidth 200 and
// preferredHeight -1 gives 200 x 40; an override of 0 counts as set.
Vec2 PreferredSizeOf(SceneObject& object) {
    Vec2 size = RectOf(object).Size();
    if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        size = group->PreferredSize();
    } else if (const auto* text = object.GetComponent<Text>(); text && text->Enabled()) {
        // Wrapping text keeps the width it has and asks just for a height.
        size = {text->wrap ? size.x : text->PreferredWidth(), text->PreferredHeight()};
    }
    if (const auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        if (element->preferredWidth >= 0) {
            size.x = element->preferredWidth;
        }
        if (element->preferredHeight >= 0) {
            size.y = element->preferredHeight;
        }
    }
    return size;
}

// Adds sizes along the group's direction and takes the largest across it. A horizontal group of
// 100 x 40 and 60 x 50 with spacing 10 and padding 5 on each side needs 180 x 60.
Vec2 LayoutGroup::PreferredSize() const {
    float along = 0;
    float across = 0;
    int count = 0;
    for (std::size_t k = 0; k < Object().ChildCount(); ++k) {
        SceneObject& child = Object().Child(k);
        if (!TakesPart(child)) {
            continue;
        }
        const Vec2 size = PreferredSizeOf(child);
        along += Horizontal() ? size.x : size.y;
        across = std::max(across, Horizontal() ? size.y : size.x);
        ++count;
    }
    // The max keeps an empty group at its padding instead of subtracting a spacing.
    along += spacing * static_cast<float>(std::max(0, count - 1));
    if (Horizontal()) {
        return {along + padding.left + padding.right, across + padding.top + padding.bottom};
    }
    return {across + padding.left + padding.right, along + padding.top + padding.bottom};
}

// "Along" is the group's direction and "across" the other, so one body serves rows and columns.
// Sizes are settled in a first pass because the spare space and the alignment need their total
// before anything is placed.
void LayoutGroup::Arrange() {
    const Rect box = RectOf(Object()).LocalRect();
    std::vector<SceneObject*> children;
    for (std::size_t k = 0; k < Object().ChildCount(); ++k) {
        if (TakesPart(Object().Child(k))) {
            children.push_back(&Object().Child(k));
        }
    }
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    const bool h = Horizontal();
    const float innerAlong =
        h ? box.width - padding.left - padding.right : box.height - padding.top - padding.bottom;
    const float innerAcross =
        h ? box.height - padding.top - padding.bottom : box.width - padding.left - padding.right;
    const bool controlAlong = h ? controlChildWidth : controlChildHeight;
    const bool controlAcross = h ? controlChildHeight : controlChildWidth;
    const bool expandAlong = h ? forceExpandWidth : forceExpandHeight;
    const bool expandAcross = h ? forceExpandHeight : forceExpandWidth;

    std::vector<Vec2> sizes;
    // size() is unsigned, so an empty list must not reach the subtraction.
    float used = spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    for (SceneObject* child : children) {
        const Vec2 preferred = PreferredSizeOf(*child);
        const Vec2 current = RectOf(*child).Size();
        Vec2 size = current;
        // On an axis the group does not control, the child keeps its current size and force-expand
        // has no effect.
        if (controlAlong) {
            (h ? size.x : size.y) = h ? preferred.x : preferred.y;
        }
        if (controlAcross) {
            (h ? size.y : size.x) = expandAcross ? innerAcross : (h ? preferred.y : preferred.x);
        }
        used += h ? size.x : size.y;
        sizes.push_back(size);
    }
    // Shares spare space equally: 300 inside, two children of 100 and spacing 20 use 220, so each
    // gets 40 more. Children that overflow are not shrunk.
    if (controlAlong && expandAlong && !children.empty() && used < innerAlong) {
        const float extra = (innerAlong - used) / static_cast<float>(children.size());
        for (Vec2& size : sizes) {
            (h ? size.x : size.y) += extra;
        }
        used = innerAlong;
    }
    // Reads the enum value as row * 3 + column, so it depends on the order of TextAnchor. Value 5
    // is column 2, row 1: fractions 1 along and 0.5 across in a horizontal group.
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    const float alongFraction = h ? column / 2.0f : row / 2.0f;
    const float acrossFraction = h ? row / 2.0f : column / 2.0f;
    // Negative when the children overflow: 360 used in 300, centred, starts at -30 and spills
    // equally on both sides.
    float cursor = (innerAlong - used) * alongFraction;
    for (std::size_t k = 0; k < children.size(); ++k) {
        RectTransform& rect = RectOf(*children[k]);
        const Vec2 size = sizes[k];
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.SetSize(size);
        const float sizeAlong = h ? size.x : size.y;
        const float sizeAcross = h ? size.y : size.x;
        const float across = (innerAcross - sizeAcross) * acrossFraction;
        // Offsets from the top-left corner of the box, x right and y down.
        const float left = h ? padding.left + cursor : padding.left + across;
        const float top = h ? padding.top + across : padding.top + cursor;
        // Moves from the child's top-left corner to its pivot and flips y to point up. Left 10,
        // top 20, size 100 x 40 and a central pivot give (60, -40).
        rect.anchoredPosition = {left + rect.pivot.x * size.x, -(top + (1 - rect.pivot.y) * size.y)};
        cursor += sizeAlong + spacing;
    }
}

void ContentSizeFitter::Fit() {
    RectTransform& rect = RectOf(Object());
    // Both axes come from one measurement, taken before either is written.
    const Vec2 preferred = PreferredSizeOf(Object());
    if (horizontalFit != FitMode::Unconstrained) {
        rect.SetSize(Axis::Horizontal, preferred.x);
    }
    if (verticalFit != FitMode::Unconstrained) {
        rect.SetSize(Axis::Vertical, preferred.y);
    }
}

void AspectRatioFitter::Fit() {
    if (aspectRatio <= 0 || mode == AspectMode::None) {
        return;
    }
    RectTransform& rect = RectOf(Object());
    const Vec2 size = rect.Size();
    switch (mode) {
        case AspectMode::WidthControlsHeight:
            rect.SetSize(Axis::Vertical, size.x / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            rect.SetSize(Axis::Horizontal, size.y * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const Vec2 parent = rect.ParentLocalRect().Size();
            // In a 400 x 300 parent with ratio 2, the full width needs a height of 200, which
            // fits, so width limits. FitInParent gives 400 x 200; EnvelopeParent takes the other
            // side and gives 600 x 300.
            const bool widthLimits = parent.x / aspectRatio <= parent.y;
            const bool useWidth = mode == AspectMode::FitInParent ? widthLimits : !widthLimits;
            const Vec2 target =
                useWidth ? Vec2{parent.x, parent.x / aspectRatio} : Vec2{parent.y * aspectRatio, parent.y};
            rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
            rect.anchoredPosition = {0, 0};
            // The anchors are now a single point, so sizeDelta is the size itself.
            rect.sizeDelta = target;
            break;
        }
        case AspectMode::None:
            break;
    }
}

void RunLayout(Runtime& runtime) {
    auto fitters = runtime.FindObjectsOfType<ContentSizeFitter>();
    // Deepest first, because an outer fitter's preferred size may read rectangles that inner
    // fitters set.
    std::sort(fitters.begin(), fitters.end(),
              [](auto* a, auto* b) { return Depth(a->Object()) > Depth(b->Object()); });
    for (auto* fitter : fitters) {
        if (fitter->IsActiveAndEnabled()) {
            fitter->Fit();
        }
    }
    for (auto* fitter : runtime.FindObjectsOfType<AspectRatioFitter>()) {
        if (fitter->IsActiveAndEnabled()) {
            fitter->Fit();
        }
    }
    auto groups = runtime.FindObjectsOfType<LayoutGroup>();
    // Outermost first, because arranging a group can resize a nested one, which then arranges
    // inside its new box.
    std::sort(groups.begin(), groups.end(),
              [](auto* a, auto* b) { return Depth(a->Object()) < Depth(b->Object()); });
    for (auto* group : groups) {
        if (group->IsActiveAndEnabled()) {
            group->Arrange();
        }
    }
}

}  // namespace lark::ui
