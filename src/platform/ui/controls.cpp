/*
 * Holds the state of toggles and sliders, shows it through other components, and fits a rectangle
 * to the safe area. Toggle changes pass through Apply, which also has the group switch the others
 * off. Slider values pass through Set, which clamps, redraws and then raises the event; pointer
 * input is first turned into a fraction of the track.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
    }
    // The value is unchanged, so this only brings the checkmark into line; neither the group nor
    // listeners hear of it.
    Apply(isOn_, false);
}

// Leaves the group on destruction, not on disable, so a disabled toggle that is on still counts
// among the active ones.
void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) {
        g->Unregister(*this);
    }
}

// The new value is stored before anyone is told. When a toggle goes on, the group first switches
// the others off, raising their events, and this toggle's own event comes last.
void Toggle::Apply(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (Graphic* mark = checkmark.Get()) {
        mark->SetEnabled(on);
    }
    if (on && changed) {
        if (ToggleGroup* g = group.Get()) {
            g->NotifyToggleOn(*this);
        }
    }
    if (changed && notify) {
        onValueChanged.Raise(on);
    }
}

void Toggle::SetIsOn(bool on) {
    if (!on && !isOn_) {
        return;
    }
    if (!on) {
        // Refuses to switch off the last one on, unless the group allows that.
        if (ToggleGroup* g = group.Get(); g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) {
            return;  // the group keeps one on
        }
    }
    Apply(on, true);
}

// Silences only this toggle's event: others that the group switches off still raise theirs. The
// rule in SetIsOn that keeps one on isn't applied here.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    // OnEnable registers each time it runs, so a toggle enabled again must not be added twice.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) {
        toggles_.push_back(ref);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return t.Get() == &toggle || !t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (const Ref<Toggle>& other : toggles_) {
        if (Toggle* t = other.Get(); t && t != &toggle && t->IsOn()) {
            // Calls Apply directly, since SetIsOn could refuse to switch off. Going off doesn't
            // notify the group, so this doesn't recurse.
            t->Apply(false, true);
        }
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) {
        return 0;
    }
    // Also works for a reversed range: with a minimum of 10 and a maximum of 0, the value 7.5
    // gives 0.25.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float value, bool notify) {
    // The bounds are put in order because std::clamp needs the lower one first, and minValue may
    // be the larger.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        v = std::round(v);
    }
    const bool changed = v != value_;
    value_ = v;
    // Runs before the event, so listeners find the fill and handle already moved, and even when
    // the value is unchanged, as the range or direction may differ.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Raise(v);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// Places fill and handle by anchors, as fractions of their parent. At 0.25, left to right fills 0
// to 0.25 with the handle at 0.25; right to left fills 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 low{0, 0};
        Vec2 high{1, 1};
        if (horizontal) {
            (reverse ? low.x : high.x) = reverse ? 1 - t : t;
        } else {
            (reverse ? low.y : high.y) = reverse ? 1 - t : t;
        }
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reverse ? 1 - t : t;
        if (horizontal) {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        } else {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        }
    }
}

void Slider::FollowPointer(Vec2 screen) {
    const RectTransform& track = RectOf(Object());
    const Rect box = track.LocalRect();
    const Vec2 local = track.ScreenToLocal(screen);
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Subtracting the box's origin makes the fraction start at the track's edge wherever local
    // zero lies. The minimum of 1 avoids dividing by an empty track.
    float t = horizontal ? (local.x - box.x) / std::max(box.width, 1.0f)
                         : (local.y - box.y) / std::max(box.height, 1.0f);
    t = Clamp01(t);
    // Mirrors the flip in UpdateVisuals, so the handle lands under the pointer: right to left, a
    // touch at 0.25 sets 0.75, which is drawn at 0.25.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        FollowPointer(event.position);
    }
}

void Slider::OnBeginDrag(PointerEventData& event) {
    if (IsInteractable()) {
        FollowPointer(event.position);
    }
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) {
        FollowPointer(event.position);
    }
}

// Falls back to the whole screen when there is no runtime or no system device.
Rect SafeAreaRect() {
    if (Runtime::Exists()) {
        if (const auto* system = Runtime::Current().Device().system) {
            return system->SafeArea();
        }
    }
    const Vec2 screen = ScreenSize();
    return {0, 0, screen.x, screen.y};
}

void SafeArea::Apply() {
    const Vec2 screen = ScreenSize();
    const Rect safe = SafeAreaRect();
    RectTransform& rect = RectOf(Object());
    // Anchors carry the whole placement, so the offset and size below must be zero. On a screen
    // 1920 high, a safe area starting at 60 puts the lower anchor at 0.03125.
    rect.anchorMin = {safe.x / screen.x, safe.y / screen.y};
    rect.anchorMax = {safe.Right() / screen.x, safe.Top() / screen.y};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 0};
}

}  // namespace lark::ui
