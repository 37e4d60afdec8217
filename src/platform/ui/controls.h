#pragma once
// The other controls: a toggle (alone or in a group where one is on), a slider dragged along its
// track, and an event trigger that hands any pointer event to listeners.
#include <map>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/button.h"

namespace lark::ui {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> checkmark;  // shown while on
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    bool isOn_ = false;
};

// Keeps one toggle of its group on (or none, when switching off is allowed).
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);
    std::vector<Toggle*> ActiveToggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler, public BeginDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void FollowPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

enum class TriggerType {
    PointerDown,
    PointerUp,
    PointerClick,
    PointerEnter,
    PointerExit,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll
};

class EventTrigger final : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public PointerEnterHandler,
                           public PointerExitHandler,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler,
                           public ScrollHandler {
public:
    Event<PointerEventData&>& On(TriggerType type) { return events_[type]; }

    void OnPointerDown(PointerEventData& e) override { Raise(TriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(TriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(TriggerType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Raise(TriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(TriggerType::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(TriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(TriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(TriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Raise(TriggerType::Scroll, e); }

private:
    void Raise(TriggerType type, PointerEventData& e) {
        if (auto it = events_.find(type); it != events_.end()) {
            it->second.Raise(e);
        }
    }
    std::map<TriggerType, Event<PointerEventData&>> events_;
};

// Fits its rectangle to the part of the screen that no notch or bar covers.
class SafeArea final : public Component {
protected:
    void OnCreate() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    void Apply();
};

// The safe area of the screen in screen units (y up).
Rect SafeAreaRect();

}  // namespace lark::ui
