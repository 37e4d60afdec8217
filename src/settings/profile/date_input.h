#pragma once
// The birthday picker: three wheels for year, month and day that only offer real dates up to
// today. It hands the date back to the profile panel, which stores it when confirmed.
#include "foundation/widgets/number_scroller.h"
#include "platform/scene/component.h"

namespace lark::settings {

class DateInput final : public Component {
public:
    static constexpr int kEarliestYear = 1900;

    Ref<SceneObject> panel;
    Ref<foundation::NumberScroller> year;
    Ref<foundation::NumberScroller> month;
    Ref<foundation::NumberScroller> day;

    int Year() const { return year ? year->value() : 0; }
    int Month() const { return month ? month->value() : 0; }
    int Day() const { return day ? day->value() : 0; }

    // Opens on the given date, or (with the OK sound) on the stored birthday.
    void Activate(int y, int m, int d);
    void Activate();
    void Deactivate();
    void SetDefaultValue(int y, int m, int d);
    void OnYearChanged();
    void OnMonthChanged();
    void OnClick_OK();
    void OnClick_Cancel();

    // Days of a month of a year, leap years included; 0 for no such month.
    static int DaysInMonth(int y, int m);

private:
    void Open(int y, int m, int d);
};

}  // namespace lark::settings
