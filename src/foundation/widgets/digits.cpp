/*
 * Writes times and digits onto text labels, and turns a knob's position into a value. DateUI polls
 * the local time from a routine and compares each group with the number it remembers, while
 * TimeManager compares the label texts on each update; both mark the runtime changed only on a
 * difference. Slider converts both ways, value to position in SetValue and position to value in
 * CalculateValue, using the end marks that SetUp reads.
 */
#include "foundation/widgets/digits.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "foundation/save_data/date_time_json.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {

// ---- SpriteText

std::optional<char> SpriteText::GetSpriteByChar(char c) {
    if (c >= '0' && c <= '9') {
        return c;
    }
    return std::nullopt;
}

// Places are filled from the left: "07" on four places shows 0 and 7 and blanks the other two, so
// no old digit stays behind. Characters beyond the last place are dropped, and empty references
// are skipped without shifting the rest.
void SpriteText::SetValue(const std::string& value, const std::vector<Ref<ui::Text>>& imageArray) {
    for (std::size_t k = 0; k < imageArray.size(); ++k) {
        if (!imageArray[k]) {
            continue;
        }
        const auto digit = k < value.size() ? GetSpriteByChar(value[k]) : std::nullopt;
        imageArray[k]->text = digit ? std::string(1, *digit) : std::string();
    }
}

// ---- DateUI

void DateUI::OnStart() {
    StartRoutine(Refresh());
}

Routine DateUI::Refresh() {
    Debug::Log("Wira");
    while (true) {
        const DateTime now = LocalNow();
        SetYear(now.year);
        SetMonth(now.month);
        SetDay(now.day);
        SetHour(now.hour);
        SetMinute(now.minute);
        SetDayOfWeek(static_cast<int>(now.DayOfWeek()));
        // The wait comes after the writing, so the clock is filled as soon as the routine first
        // runs.
        co_await RealSeconds(1);
    }
}

// The value is remembered before the caller draws it, so a caller that gets true must draw then;
// the same value will not be reported again. The remembered fields start at -1, which no real date
// or time part equals, so the first refresh writes each group.
bool DateUI::Changed(int& remembered, int value) {
    if (remembered == value) {
        return false;
    }
    remembered = value;
    ++redraws_;
    OwnerRuntime().MarkChanged();
    return true;
}

void DateUI::SetPair(const Ref<ui::Text>& tens, const Ref<ui::Text>& ones, int value) {
    // Padding keeps two characters, so 7 becomes "07" and the tens place shows 0 instead of a
    // blank.
    const std::string text = fmt::format("{:02}", value);
    SpriteText::SetValue(text, {tens, ones});
}

void DateUI::SetYear(int year) {
    if (Changed(oldYear_, year)) {
        SpriteText::SetValue(fmt::format("{:04}", year), {year_0, year_1, year_2, year_3});
    }
}

void DateUI::SetMonth(int month) {
    if (Changed(oldMonth_, month)) {
        SetPair(month_0, month_1, month);
    }
}

void DateUI::SetDay(int day) {
    if (Changed(oldDay_, day)) {
        SetPair(day_0, day_1, day);
    }
}

void DateUI::SetHour(int hour) {
    if (Changed(oldHour_, hour)) {
        SetPair(hour_0, hour_1, hour);
    }
}

void DateUI::SetMinute(int minute) {
    if (Changed(oldMinute_, minute)) {
        SetPair(minute_0, minute_1, minute);
    }
}

void DateUI::SetDayOfWeek(int day) {
    // The range check keeps the index within the seven names.
    if (Changed(oldDayOfWeek_, day) && dayOfWeek && day >= 0 && day < 7) {
        dayOfWeek->text = kDayNames[day];
    }
}

// ---- TimeManager

std::string TimeManager::ShortDayName(Weekday day) {
    static constexpr const char* kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return kNames[static_cast<int>(day)];
}

void TimeManager::OnUpdate() {
    dt = LocalNow();
    // The frame is drawn again only when a text changed: once a minute, not every frame.
    bool changed = false;
    auto set = [&changed](const Ref<ui::Text>& label, std::string text) {
        if (label && label->text != text) {
            label->text = std::move(text);
            changed = true;
        }
    };
    set(realTime, fmt::format("{:02}:{:02}", dt.hour, dt.minute));
    set(monthTime, fmt::format("{:02}", dt.month));
    set(dayTime, fmt::format("{:02}", dt.day));
    set(yearTime, fmt::format("{:04}", dt.year));
    set(dayOfWeek, "(" + ShortDayName(dt.DayOfWeek()) + ")");
    if (changed) {
        OwnerRuntime().MarkChanged();
    }
}

// ---- Slider

void Slider::OnCreate() {
    StartRoutine(SetUp());
}

Routine Slider::SetUp() {
    // Until this frame has passed, both ends and the distance are 0. A value set earlier is kept
    // in value_ and gets its real position from the SetValue call below.
    co_await NextFrame();
    if (left && right) {
        leftPosX_ = left->Position().x;
        rightPosX_ = right->Position().x;
        distance_ = std::abs(leftPosX_ - rightPosX_);
    }
    SetValue(value_);
    CalculateValue();
}

Vec2 Slider::position() const {
    return _value ? _value->Position() : Vec2{};
}

void Slider::SetPosition(Vec2 screen) {
    if (_value) {
        _value->SetPosition(screen);
        OwnerRuntime().MarkChanged();
    }
}

void Slider::SetValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    // Counts rightwards from the left mark: with ends at 100 and 500, a value of 0.25 puts the
    // knob at 200.
    SetPosition({leftPosX_ + value_ * distance_, position().y});
}

void Slider::CalculateValue() {
    // End marks at the same place leave no room to slide: the value stays where it was.
    if (distance_ <= 0) {
        return;
    }
    const float x = position().x;
    // The reverse of SetValue: with ends at 100 and 500, a knob at 300 gives 200 / 400 = 0.5. At
    // or beyond the right mark the result is exactly 1, free of rounding.
    value_ = x >= rightPosX_ ? 1.0f : std::clamp((x - leftPosX_) / distance_, 0.0f, 1.0f);
}

void Slider::OnBeginDrag(ui::PointerEventData&) {
    if (onBeginDrag) {
        onBeginDrag();
    }
}

void Slider::OnDrag(ui::PointerEventData& event) {
    // std::clamp needs its lower bound first, so the ends are ordered here whichever mark has the
    // smaller x.
    const float x =
        std::clamp(event.position.x, std::min(leftPosX_, rightPosX_), std::max(leftPosX_, rightPosX_));
    SetPosition({x, position().y});
    CalculateValue();
}

void Slider::OnEndDrag(ui::PointerEventData&) {
    if (onValueChanged) {
        onValueChanged();
    }
}

}  // namespace lark::foundation
