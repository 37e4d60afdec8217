#pragma once
// A scroll view: the content moves under the finger, keeps its speed after the finger lets go
// (inertia) and slows down, stops at the content's edges or springs back to them, and follows the
// wheel.
#include "platform/core/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed kept after one second
    float scrollSensitivity = 1;
    Event<Vec2> onValueChanged;

    Vec2 Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_; }
    // 0..1 on each axis: 0 is the left or bottom end of the content.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

protected:
    void OnUpdate() override;

private:
    RectTransform& View() const;
    // How far the content lies outside the viewport (zero when it fits), for a content position.
    Vec2 Overshoot(Vec2 position) const;
    Vec2 Filter(Vec2 delta) const { return {horizontal ? delta.x : 0, vertical ? delta.y : 0}; }
    void SetContentPosition(Vec2 position);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 lastPosition_;
};

}  // namespace lark::ui
