#pragma once
// The drum-roll picker of times, dates and counts: an endless column of numbers that wraps from
// the largest to the smallest, a handful of cells recycled from one end to the other as it moves,
// the middle cell selected and highlighted, a click at every step, and a snap to the nearest whole
// number once the finger lets go. Drag, fling and the mouse wheel move it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace lark::foundation {

// One cell: a number drawn with a fixed count of digit places, zero-padded in front.
class SpriteBaseNumber final : public Component {
public:
    Ref<ui::Text> label;
    float baseFontSize = 96;

    int value() const { return value_; }
    void SetValueField(int value) { value_ = value; }
    ui::RectTransform& rectTransform() const { return ui::RectOf(Object()); }
    Colour color() const { return label ? label->colour : kWhite; }
    void SetColor(Colour colour);
    // Scales the digits; kept within 0.3 and 1.
    void SetSize(float size);
    void SetValue(int value, int digit);
    // The digit a character stands for; nothing for any other character.
    static std::optional<char> GetSpriteByChar(char c);
    // What the cell shows for a value with this many places.
    static std::string DisplayText(int value, int digit);

private:
    int value_ = 0;
};

class NumberScroller final : public Component,
                             public ui::BeginDragHandler,
                             public ui::DragHandler,
                             public ui::EndDragHandler,
                             public ui::ScrollHandler {
public:
    static constexpr float kDecelerationRate = 0.3f;
    static constexpr int kMovingFrameRate = 60;

    int maxValue = 59;
    int minValue = 0;
    int defaultValue = 0;
    float customFontSize = 0.8f;
    bool customContentSize = false;
    float colorFadeSpeed = 10;
    int totalDigit = 2;
    std::optional<Template> templates;
    Colour selectedColor = kWhite;
    Colour inactiveColor = kBlack;
    std::function<void()> onValueChanged;

    int value() const { return selectedNumber_; }
    int selectedNumber() const { return selectedNumber_; }
    void SetSelectedNumber(int number) { selectedNumber_ = number; }
    int GetValue(int n) const;
    void SetValue(int value);
    void SetValueToDefault() { SetValue(defaultValue); }
    void UpdateMaxAndMinValue(int min, int max);

    const std::vector<Ref<SpriteBaseNumber>>& activeNumbers() const { return activeNumbers_; }
    ui::RectTransform& content() const { return *content_; }
    float velocity() const { return velocity_; }
    bool isMoving() const { return isMoving_; }
    int buffer() const { return buffer_; }

    void OnBeginDrag(ui::PointerEventData& event) override;
    void OnDrag(ui::PointerEventData& event) override;
    void OnEndDrag(ui::PointerEventData& event) override;
    void OnScroll(ui::PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    float CellHeight() const;
    void Label(SpriteBaseNumber& cell, int number, int digits);
    void Step();

    std::vector<Ref<SpriteBaseNumber>> activeNumbers_;
    Ref<ui::RectTransform> content_;
    float scrollVelocity_ = 0;  // the scroll view's own vertical speed, units per second
    float dragDelta_ = 0;       // how far the finger moved the column since the last frame
    float targetDownY_ = 0;
    float targetUpY_ = 0;
    float velocity_ = 0;
    bool isOnDrag_ = false;
    bool isMoving_ = false;
    int buffer_ = 0;
    int originalFPS_ = 30;
    bool raisedFrameRate_ = false;
    int selectedNumber_ = 0;
};

// The cell used when a picker names no template of its own.
Template NumberCellTemplate();

}  // namespace lark::foundation
