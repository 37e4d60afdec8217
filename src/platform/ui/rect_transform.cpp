/*
 * Turns anchors, pivot, anchored position and size delta into concrete sizes, positions and
 * transforms by asking the parent rectangle, recursively up to a root. Nothing is cached, so a
 * query reflects the current fields of the whole parent chain and costs more the deeper the object
 * sits. A root measures itself against a screen rectangle centred on the origin, and a root that
 * has a canvas covers the screen whatever its own anchors say. The setters run the same formulas
 * backwards.
 */
#include "platform/ui/rect_transform.h"

#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::ui {

Vec2 ScreenSize() {
    if (Runtime::Exists()) {
        if (const auto* system = Runtime::Current().Device().system) {
            return system->ScreenSize();
        }
    }
    return {1080, 1920};
}

// Looks one level up: a parent object without a RectTransform makes this rectangle a root, even if
// another rectangle sits higher.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

namespace {

// A root canvas covers the screen, measured in its own units.
const Canvas* RootCanvasOn(const RectTransform& rect) {
    if (rect.ParentRect() != nullptr) {
        return nullptr;
    }
    return rect.Object().GetComponent<Canvas>();
}

}  // namespace

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* parent = ParentRect()) {
        return parent->LocalRect();
    }
    const Vec2 screen = ScreenSize();
    return {-screen.x / 2, -screen.y / 2, screen.x, screen.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Vec2 RectTransform::Size() const {
    if (const Canvas* canvas = RootCanvasOn(*this)) {
        return ScreenSize() / canvas->ScaleFactor();
    }
    const Vec2 parent = ParentLocalRect().Size();
    // A parent 1000 wide, anchors 0 to 1 and sizeDelta -40 give 960. With equal anchors the parent
    // drops out and sizeDelta is the size.
    return Scale(anchorMax - anchorMin, parent) + sizeDelta;
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LocalPosition() const {
    if (RootCanvasOn(*this) != nullptr) {
        return {0, 0};
    }
    const Rect parent = ParentLocalRect();
    const Vec2 anchorLow = parent.Min() + Scale(anchorMin, parent.Size());
    const Vec2 anchorHigh = parent.Min() + Scale(anchorMax, parent.Size());
    const Vec2 reference{Lerp(anchorLow.x, anchorHigh.x, pivot.x), Lerp(anchorLow.y, anchorHigh.y, pivot.y)};
    return reference + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position) {
    anchoredPosition += position - LocalPosition();
}

// Moves the low corner and leaves the high one in place. With pivot 0.5, sizeDelta 100 and
// position 0, going from -50 to -30 gives sizeDelta 80 and position 10, so OffsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 delta = offset - OffsetMin();
    sizeDelta -= delta;
    anchoredPosition += Scale(delta, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 delta = offset - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += Scale(delta, pivot);
}

void RectTransform::SetSize(Axis axis, float size) {
    const Vec2 parent = ParentLocalRect().Size();
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.x;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.y;
    }
}

Affine RectTransform::LocalToParent() const {
    if (const Canvas* canvas = RootCanvasOn(*this)) {
        return Affine::Scaling({canvas->ScaleFactor(), canvas->ScaleFactor()});
    }
    return Affine::TRS(LocalPosition(), rotation, scale);
}

Affine RectTransform::LocalToScreen() const {
    if (const RectTransform* parent = ParentRect()) {
        return parent->LocalToScreen() * LocalToParent();
    }
    // The root's parent space has its origin mid-screen; half the screen size moves that origin to
    // the corner.
    return Affine::Translation(ScreenSize() / 2) * LocalToParent();
}

void RectTransform::SetPosition(Vec2 screen) {
    const Affine toParent =
        ParentRect() ? ParentRect()->LocalToScreen() : Affine::Translation(ScreenSize() / 2);
    // SetLocalPosition needs the parent's units, hence the inverse of the parent's transform and
    // not of this one's.
    SetLocalPosition(toParent.Inverse().Apply(screen));
}

Rect RectTransform::ScreenRect() const {
    const Affine m = LocalToScreen();
    const Rect r = LocalRect();
    // After a rotation any corner can be the outermost, so all four are transformed: a 100 by 100
    // square turned 45 degrees gives a box about 141 wide.
    const Vec2 corners[] = {m.Apply(r.Min()), m.Apply({r.Right(), r.y}), m.Apply(r.Max()),
                            m.Apply({r.x, r.Top()})};
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return Rect::FromMinMax(low, high);
}

Vec2 ScreenCentre(const RectTransform& rect) {
    return rect.LocalToScreen().Apply(rect.LocalRect().Centre());
}

RectTransform& RectOf(SceneObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        return *rect;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace lark::ui
