/*
 * Runs the repeat-day panel and the snooze wheel of the alarm editor. A tap on a day raises
 * onClick, which the panel turns into SetDay, the one place that updates the switch, its toggle
 * and the alarm being edited together. The snooze wheel hands its value over through snoozeTime
 * and then onClickOK. Both pickers take their back-button handler off again when they close.
 */
#include "alarms/editor/alarm_pickers.h"

#include "alarms/editor/alarm_settings.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/number_scroller.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"

namespace lark::alarms {

using foundation::SE;

namespace {

std::array<bool, 7> DaysOf(const AlarmInstance& alarm) {
    return {alarm.isSunday,   alarm.isMonday, alarm.isTuesday, alarm.isWednesday,
            alarm.isThursday, alarm.isFriday, alarm.isSaturday};
}

// The flag order must match DaysOf, with Sunday at 0 and Saturday at 6; dayOfWeek must lie in that
// range.
bool& DayOf(AlarmInstance& alarm, int dayOfWeek) {
    bool* flags[] = {&alarm.isSunday,   &alarm.isMonday, &alarm.isTuesday, &alarm.isWednesday,
                     &alarm.isThursday, &alarm.isFriday, &alarm.isSaturday};
    return *flags[dayOfWeek];
}

}  // namespace

// ---- Alarm_WeekConfigSelection

void Alarm_WeekConfigSelection::OnStart() {
    // The day's name follows the menu language; the toggle shows its state from the start.
    SetValue(value_);
}

void Alarm_WeekConfigSelection::SetValue(bool value) {
    if (dayOfWeekImg) {
        dayOfWeekImg->colour = value ? kWhite : dayOfWeekImg_colorOff;
    }
    if (frame) {
        frame->colour = value ? frameOn : frameOff;
    }
    if (checkMark) {
        checkMark->SetActive(value);
    }
    // Raised before value_ is stored, so a listener must use the argument: Value() still gives the
    // previous state. It is raised even when the value is unchanged.
    OnValueChanged.Raise(value);
    value_ = value;
    OwnerRuntime().MarkChanged();
}

// ---- Alarm_Repeater

void Alarm_Repeater::OnCreate() {
    for (int day = 0; day < 7; ++day) {
        if (!days[day]) {
            continue;
        }
        // The handler holds a Ref and tests it, so a tap that comes after the panel is gone does
        // nothing.
        Ref<Alarm_Repeater> self(this);
        days[day]->onClick.Subscribe([self, day] {
            if (self) {
                self->SetSwitch(day);
            }
        });
    }
}

std::string Alarm_Repeater::GetRepeatText(const AlarmInstance& alarmInstance) {
    return GetRepeatText(DaysOf(alarmInstance));
}

std::string Alarm_Repeater::GetRepeatText(const std::array<bool, 7>& set) {
    std::string text;
    for (int day = 0; day < 7; ++day) {
        if (set[day]) {
            const std::string name = Localizator::RepeatDay(day);
            // One-character day names read as a word run together ("月水金"); longer ones
            // ("Mon", "Wed") would run into each other, so they stand a space apart.
            if (!text.empty() && text::Utf16Length(name) > 1) {
                text += ' ';
            }
            text += name;
        }
    }
    // An empty result stands for no repeat. With flags 1 and 5 set and names "Mon" and "Fri", the
    // loop gives "Mon Fri".
    return text.empty() ? Localizator::NoRepeat() : text;
}

void Alarm_Repeater::SetDay(int dayOfWeek, bool value) {
    // at() throws for a day outside 0 to 6 before the toggle or the edited alarm is touched.
    switches_.at(dayOfWeek) = value;
    if (days[dayOfWeek]) {
        days[dayOfWeek]->SetValue(value);
    }
    if (alarmSettings && alarmSettings->alarmInstance_temp) {
        DayOf(*alarmSettings->alarmInstance_temp, dayOfWeek) = value;
    }
}

void Alarm_Repeater::SetValue(const AlarmInstance& instance) {
    const auto set = DaysOf(instance);
    for (int day = 0; day < 7; ++day) {
        SetDay(day, set[day]);
    }
}

// This also clears the days of alarmInstance_temp if one is set, so Alarm_Settings::Activate drops
// that copy first.
void Alarm_Repeater::ResetTemporaryDayValue() {
    for (int day = 0; day < 7; ++day) {
        SetDay(day, false);
    }
}

bool Alarm_Repeater::IsOpen() const {
    return panel && panel->Object().ActiveSelf();
}

void Alarm_Repeater::OpenPanel() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (panel) {
        panel->Object().SetActive(true);
    }
    foundation::BackButton::Instance().Push(LARK_METHOD(this, Alarm_Repeater, ClosePanel));
    // Without an edited alarm the switches keep what was last chosen for the new one.
    if (alarmSettings && alarmSettings->alarmInstance_temp) {
        SetValue(*alarmSettings->alarmInstance_temp);
    }
}

void Alarm_Repeater::ClosePanel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (panel) {
        panel->Object().SetActive(false);
    }
    if (alarmSettings && alarmSettings->repeatTxt) {
        alarmSettings->repeatTxt->text = GetRepeatText();
    }
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Alarm_Repeater, ClosePanel));
}

// ---- Alarm_SnoozeInput

void Alarm_SnoozeInput::Activate() {
    if (panel) {
        panel->SetActive(true);
    }
    // The wheel opens at its default, not at the current snoozeTime.
    if (snoozeScroller) {
        snoozeScroller->SetValueToDefault();
    }
}

void Alarm_SnoozeInput::OnClick_OK() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // snoozeTime must be set before the event, because the editor's listener reads it, and the
    // wheel must be read before it is reset.
    if (snoozeScroller) {
        snoozeTime = snoozeScroller->value();
    }
    onClickOK.Raise();
    if (snoozeScroller) {
        snoozeScroller->SetValueToDefault();
    }
    Deactivate();
}

// snoozeTime is left alone, so the earlier choice stands.
void Alarm_SnoozeInput::OnClick_Cancel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (snoozeScroller) {
        snoozeScroller->SetValueToDefault();
    }
    Deactivate();
}

void Alarm_SnoozeInput::Deactivate() {
    if (panel) {
        panel->SetActive(false);
    }
    // Removes the handler that Alarm_Settings::OnClick_Smooze pushed; OK and Cancel both end here.
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Alarm_SnoozeInput, OnClick_Cancel));
}

bool Alarm_SnoozeInput::IsOpen() const {
    return panel && panel->ActiveSelf();
}

}  // namespace lark::alarms
