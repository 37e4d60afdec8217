/*
 * Keeps three number wheels on real dates no later than today. Open sets the limits and values,
 * hooks the wheels' change callbacks and pushes the cancel handler for the back key. From then on,
 * turning the year or month wheel sets the ranges of the wheels that depend on it. OnClick_OK
 * passes the choice on through UserSetting, and both ways out hide the picker and remove the
 * back-key entry.
 */
#include "settings/profile/date_input.h"

#include "foundation/navigation/back_button.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "platform/core/date_time.h"
#include "settings/profile/user_setting.h"
#include "settings/settings_common.h"

namespace lark::settings {

namespace Profile = foundation::SaveData::UserSettings;
using foundation::SE;

namespace {

constexpr int kMonths = 12;

void Range(const Ref<foundation::NumberScroller>& wheel, int last) {
    if (wheel) {
        wheel->UpdateMaxAndMinValue(1, last);
    }
}

}  // namespace

int DateInput::DaysInMonth(int y, int m) {
    // Year() and Month() give 0 when a wheel is missing; that ends here as 0 days and does not
    // reach the calendar function.
    if (y < 1 || m < 1 || m > kMonths) {
        return 0;
    }
    return lark::DaysInMonth(y, m);
}

void DateInput::Activate(int y, int m, int d) {
    Open(y, m, d);
}

void DateInput::Activate() {
    Open(Profile::Birthday_Year(), Profile::Birthday_Month(), Profile::Birthday_Day());
    foundation::PlaySoundEffect(SE::BUTTON_OK);
}

void DateInput::Open(int y, int m, int d) {
    const DateTime today = foundation::LocalNow();
    if (year) {
        // The lower limit may not lie above today's year, because std::clamp below needs its
        // bounds in order.
        year->UpdateMaxAndMinValue(std::min(year->minValue, today.year), today.year);
    }
    if (panel) {
        panel->SetActive(true);
    }
    // A date that is no date (nothing stored yet) opens on today.
    if (DaysInMonth(y, m) == 0 || d < 1) {
        y = today.year;
        m = today.month;
        d = today.day;
    }
    if (year) {
        year->SetValue(std::clamp(y, year->minValue, today.year));
    }
    if (month) {
        month->UpdateMaxAndMinValue(1, kMonths);
        month->SetValue(m);
    }
    if (day) {
        // Uses what the wheels show, not y and m, since the year may have been clamped. A day of
        // 31 with April showing becomes 30.
        day->UpdateMaxAndMinValue(1, DaysInMonth(Year(), Month()));
        day->SetValue(std::min(d, DaysInMonth(Year(), Month())));
    }
    SetDefaultValue(Year(), Month(), Day());
    Ref<DateInput> self(this);
    if (year) {
        year->onValueChanged = [self] {
            if (self) {
                self->OnYearChanged();
            }
        };
    }
    if (month) {
        month->onValueChanged = [self] {
            if (self) {
                self->OnMonthChanged();
            }
        };
    }
    foundation::BackButton::Instance().Push(LARK_METHOD(this, DateInput, OnClick_Cancel));
}

void DateInput::Deactivate() {
    if (panel) {
        panel->SetActive(false);
    }
}

void DateInput::SetDefaultValue(int y, int m, int) {
    const DateTime today = foundation::LocalNow();
    if (DaysInMonth(y, m) == 0) {
        y = today.year;
        m = today.month;
    }
    // Only the current year is cut short. If today is 15 March, the months run from 1 to 3, and
    // the days from 1 to 15 with March showing but to 31 with January.
    if (Year() == today.year) {
        Range(month, today.month);
        if (Month() == today.month) {
            Range(day, today.day);
            return;
        }
    } else {
        Range(month, kMonths);
    }
    // The month wheel may have been narrowed: count the days of what it shows now.
    Range(day, DaysInMonth(y, Month() > 0 ? Month() : m));
}

void DateInput::OnYearChanged() {
    const DateTime today = foundation::LocalNow();
    if (Year() == today.year) {
        // The month range is set first because the day range depends on the month that shows
        // afterwards.
        Range(month, today.month);
        Range(day, Month() == today.month ? today.day : DaysInMonth(Year(), Month()));
    } else {
        Range(day, DaysInMonth(Year(), Month()));
        Range(month, kMonths);
    }
}

void DateInput::OnMonthChanged() {
    const DateTime today = foundation::LocalNow();
    if (Year() == today.year && Month() == today.month) {
        Range(day, today.day);
    } else {
        // February gives 29 days for 2024 and 28 for 2023.
        Range(day, DaysInMonth(Year(), Month()));
    }
}

void DateInput::OnClick_OK() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (UserSetting* profile = UserSetting::singleton()) {
        profile->SetBirthdayOnValueChanged();
    }
    Deactivate();
    // Must name the same object and method as the push in Open, or the entry would stay on the
    // back stack.
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, DateInput, OnClick_Cancel));
}

void DateInput::OnClick_Cancel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Deactivate();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, DateInput, OnClick_Cancel));
}

}  // namespace lark::settings
