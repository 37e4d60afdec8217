#pragma once
// Numbers and clocks drawn digit by digit. Each digit place is a graphic of its own; a digit is
// drawn from a text, so no picture per digit or language is needed.
//   SpriteText   fills fixed-width digit places from a text (timer and stopwatch displays).
//   DateUI       a clock of digit places, refreshed once a second, each group only when it changed.
//   TimeManager  a clock of plain texts, refreshed every frame.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace lark::foundation {

class SpriteText final : public Component {
public:
    static SpriteText* instance() { return instance_.Get().Get(); }
    // Each place shows the character at its index; a character that is no digit leaves it blank.
    static void SetValue(const std::string& value, const std::vector<Ref<ui::Text>>& imageArray);
    static std::optional<char> GetSpriteByChar(char c);

protected:
    void OnCreate() override { instance_ = Ref<SpriteText>(this); }

private:
    static inline PerRun<Ref<SpriteText>> instance_{};
};

class DateUI final : public Component {
public:
    static constexpr const char* kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

    Ref<ui::Text> dayOfWeek;
    Ref<ui::Text> minute_0, minute_1, hour_0, hour_1, day_0, day_1, month_0, month_1;
    Ref<ui::Text> year_0, year_1, year_2, year_3;

    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetDayOfWeek(int day);
    // How many times each group was redrawn, for tests and the frame budget.
    int Redraws() const { return redraws_; }

protected:
    void OnStart() override;

private:
    Routine Refresh();
    bool Changed(int& remembered, int value);
    void SetPair(const Ref<ui::Text>& tens, const Ref<ui::Text>& ones, int value);

    int oldYear_ = -1, oldMonth_ = -1, oldDay_ = -1, oldHour_ = -1, oldMinute_ = -1, oldDayOfWeek_ = -1;
    int redraws_ = 0;
};

class TimeManager final : public Component {
public:
    Ref<ui::Text> realTime, monthTime, dayTime, yearTime, dayOfWeek;
    DateTime dt;

    // "(Mon)": the English short day name, whatever the device language.
    static std::string ShortDayName(Weekday day);

protected:
    void OnUpdate() override;
};

// A horizontal slider of the kit: the knob dragged between two end marks gives 0 to 1, reported
// when the drag ends.
class Slider final : public Component,
                     public ui::BeginDragHandler,
                     public ui::DragHandler,
                     public ui::EndDragHandler {
public:
    Ref<ui::RectTransform> _value;
    Ref<ui::RectTransform> _line;
    Ref<ui::RectTransform> left;
    Ref<ui::RectTransform> right;
    std::function<void()> onValueChanged;
    std::function<void()> onBeginDrag;

    float value() const { return value_; }
    float GetValue() const { return value_; }
    void SetValue(float value);
    void CalculateValue();
    Vec2 position() const;
    void SetPosition(Vec2 screen);

    void OnBeginDrag(ui::PointerEventData& event) override;
    void OnDrag(ui::PointerEventData& event) override;
    void OnEndDrag(ui::PointerEventData& event) override;

protected:
    void OnCreate() override;

private:
    Routine SetUp();
    float leftPosX_ = 0;
    float rightPosX_ = 0;
    float distance_ = 0;
    float value_ = 0;
};

}  // namespace lark::foundation
