/*
 * Moves a content rectangle behind a viewport in response to drags, the wheel and per-frame
 * motion. OnBeginDrag records the starting point, OnDrag places the content relative to it, and
 * OnUpdate samples the speed meanwhile; after OnEndDrag, OnUpdate carries that speed on or pulls
 * the content back to its edge. These paths ask Overshoot how far a proposed position is out of
 * bounds, and subtracting the answer brings it back. They write through SetContentPosition, which
 * raises onValueChanged after a change.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/scene/runtime.h"

namespace lark::ui {
namespace {

// Rubber band: the further past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // In a view of 1000, 100 past the edge yields about 52 and 1000 past it about 355. The result
    // nears viewSize without reaching it and keeps the sign of the input.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform& ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) {
        return *view;
    }
    return RectOf(Object());
}

Vec2 ScrollRect::Overshoot(Vec2 position) const {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    // The content's rectangle in the viewport's space, with the content at the given position.
    const Vec2 shift = position - c->anchoredPosition;
    const Rect contentBox = c->LocalRect();
    // Takes the content's pivot through the screen into the view's space. The box is then added
    // unscaled and unrotated, so the arithmetic relies on content and viewport sharing scale and
    // orientation.
    const Vec2 pivotInView = View().ScreenToLocal(c->LocalToScreen().Apply({0, 0})) + shift;
    const Vec2 low = pivotInView + contentBox.Min();
    const Vec2 high = pivotInView + contentBox.Max();
    const Rect view = View().LocalRect();
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = axis == 0 ? low.x : low.y;
        const float hi = axis == 0 ? high.x : high.y;
        const float viewLo = axis == 0 ? view.x : view.y;
        const float viewHi = axis == 0 ? view.Right() : view.Top();
        float o = 0;
        if (hi - lo < viewHi - viewLo) {
            // Shorter than the view: it rests at the top (or left).
            o = axis == 0 ? lo - viewLo : hi - viewHi;
        } else if (lo > viewLo) {
            // A gap has opened at the low edge: with viewLo -500 and lo -450 the offset is 50, and
            // moving back by 50 closes it.
            o = lo - viewLo;
        } else if (hi < viewHi) {
            o = hi - viewHi;
        }
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    // An unchanged position raises no event, so a view at rest stays silent although OnUpdate
    // comes here frame after frame.
    if (c == nullptr || c->anchoredPosition == position) {
        return;
    }
    c->anchoredPosition = position;
    onValueChanged.Raise(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    const Vec2 contentSize = c->Size();
    const Vec2 viewSize = View().Size();
    Vec2 result;
    const float rangeX = contentSize.x - viewSize.x;
    const float rangeY = contentSize.y - viewSize.y;
    // At the left end the content's left edge meets the view's; at the bottom end, its bottom.
    result.x =
        rangeX > 0 ? Clamp01(-(c->LocalRect().x + c->LocalPosition().x - View().LocalRect().x) / rangeX) : 0;
    // Content 2000 tall in a view of 1000 has a range of 1000: level tops give 1, content moved up
    // by 250 gives 0.75. Content that fits has no range to divide by and reports 0.
    result.y =
        rangeY > 0
            ? Clamp01(1 - (c->LocalPosition().y + c->LocalRect().Top() - View().LocalRect().Top()) / rangeY)
            : 0;
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const Vec2 contentSize = c->Size();
    const Vec2 viewSize = View().Size();
    const Vec2 now = NormalizedPosition();
    Vec2 target = c->anchoredPosition;
    target.x -= (position.x - now.x) * std::max(0.0f, contentSize.x - viewSize.x);
    target.y -= (position.y - now.y) * std::max(0.0f, contentSize.y - viewSize.y);
    SetContentPosition(target);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content) {
        return;
    }
    dragging_ = true;
    velocity_ = {};
    pointerStart_ = event.position;
    // OnDrag measures from these starts instead of adding up steps, so the rubber band never damps
    // an already damped position.
    contentStart_ = content->anchoredPosition;
    lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    RectTransform* c = content.Get();
    if (!dragging_ || c == nullptr) {
        return;
    }
    // Screen units to the content's parent's units.
    const Affine toParent = c->ParentRect() ? c->ParentRect()->LocalToScreen().Inverse() : Affine{};
    const Vec2 delta = Filter(toParent.ApplyVector(event.position - pointerStart_));
    Vec2 position = contentStart_ + delta;
    const Vec2 over = Overshoot(position);
    if (movementType == MovementType::Elastic) {
        const Vec2 view = View().Size();
        if (over.x != 0) {
            position.x -= over.x - RubberDelta(over.x, view.x);
        }
        if (over.y != 0) {
            position.y -= over.y - RubberDelta(over.y, view.y);
        }
    } else if (movementType == MovementType::Clamped) {
        position -= over;
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    Vec2 delta = event.scrollDelta * scrollSensitivity;
    // The wheel scrolls vertically; a view that only scrolls sideways takes it sideways.
    if (!vertical && horizontal) {
        delta = {-delta.y, 0};
    } else {
        delta = {0, -delta.y};
    }
    Vec2 position = c->anchoredPosition + Filter(delta);
    // Elastic views stop at the edge here too; the wheel gets no rubber band.
    if (movementType != MovementType::Unrestricted) {
        position -= Overshoot(position);
    }
    SetContentPosition(position);
}

void ScrollRect::OnUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const float dt = static_cast<float>(OwnerRuntime().Time().unscaledDelta);
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        // The speed of the finger, smoothed, becomes the speed after release.
        const Vec2 newVelocity = (c->anchoredPosition - lastPosition_) / dt;
        // At dt 0.02 the new speed weighs 0.2, so one jerky frame counts little and a finger held
        // still lets the old speed fade before release.
        velocity_ = Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
        lastPosition_ = c->anchoredPosition;
        return;
    }
    Vec2 position = c->anchoredPosition;
    const Vec2 over = Overshoot(position);
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? position.x : position.y;
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        const float o = axis == 0 ? over.x : over.y;
        if (movementType == MovementType::Elastic && o != 0) {
            // Springs back to the edge within about the elasticity time.
            const float target = p - o;
            // With elasticity 0.1 and dt 0.02, a fifth of the remaining distance is covered per
            // frame. The lower bound prevents a division by zero, and the cap at 1 keeps the
            // content from passing the edge.
            const float step = std::min(1.0f, dt / std::max(elasticity, 0.001f));
            p = Lerp(p, target, step);
            v = 0;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of the frame rate: at 0.135, half a
            // second keeps about 0.37 of the speed.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) {
                v = 0;
            }
            p += v * dt;
        } else {
            v = 0;
        }
    }
    if (movementType == MovementType::Clamped) {
        // Measured anew because inertia may have moved the position since the first check. An axis
        // that hit an edge loses its speed; the other keeps it.
        const Vec2 o = Overshoot(position);
        position -= o;
        if (o.x != 0) {
            velocity_.x = 0;
        }
        if (o.y != 0) {
            velocity_.y = 0;
        }
    }
    // The filter applies to the change, not to the position, so a locked axis keeps its present
    // coordinate instead of jumping to 0.
    SetContentPosition(Filter(position - c->anchoredPosition) + c->anchoredPosition);
}

}  // namespace lark::ui
