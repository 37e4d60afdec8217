#pragma once
// Rectangles of the user interface: anchors and pivot as fractions of the parent's rectangle,
// an anchored position and a size delta, as on the phone. y points up. Local coordinates of a
// rectangle have its pivot at the origin.
#include "platform/core/geometry.h"
#include "platform/scene/component.h"

namespace lark::ui {

enum class Axis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise

    // Fills the parent: anchors at the corners, no offsets.
    void Stretch();
    // The size this rectangle has inside its parent.
    Vec2 Size() const;
    Rect LocalRect() const;
    // Where the pivot sits in the parent's local coordinates.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);
    Vec2 OffsetMin() const { return anchoredPosition - Scale(sizeDelta, pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + Scale(sizeDelta, Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    void SetSize(Axis axis, float size);
    void SetSize(Vec2 size) {
        SetSize(Axis::Horizontal, size.x);
        SetSize(Axis::Vertical, size.y);
    }

    // Own local coordinates -> the parent's local coordinates.
    Affine LocalToParent() const;
    // Own local coordinates -> screen units.
    Affine LocalToScreen() const;
    Vec2 ScreenToLocal(Vec2 screen) const { return LocalToScreen().Inverse().Apply(screen); }
    // The pivot on the screen (the world position), and moving it there.
    Vec2 Position() const { return LocalToScreen().Apply({0, 0}); }
    void SetPosition(Vec2 screen);
    // The axis-aligned box around the rectangle on the screen.
    Rect ScreenRect() const;

    RectTransform* ParentRect() const;
    // The parent's local rectangle, or the screen's for a root.
    Rect ParentLocalRect() const;
};

// The centre of the rectangle on the screen.
Vec2 ScreenCentre(const RectTransform& rect);
// The rectangle of an object, added when missing.
RectTransform& RectOf(SceneObject& object);

}  // namespace lark::ui
