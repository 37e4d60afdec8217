#pragma once
// The editor's two small pickers and the texts they make: the repeat-day panel with its seven day
// toggles, and the snooze-minutes wheel.
#include <array>
#include <string>

#include "alarms/store/alarm_instance.h"
#include "foundation/dialogs/error_message.h"
#include "platform/core/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {
class NumberScroller;
}

namespace lark::alarms {

class Alarm_Settings;

// One day toggle: the day's name, a frame and a check mark that show whether it is on.
class Alarm_WeekConfigSelection final : public Component, public ui::PointerClickHandler {
public:
    static constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                             "Thursday", "Friday", "Saturday"};

    int dayOfWeek = 0;
    Ref<ui::Text> dayOfWeekImg;
    Colour dayOfWeekImg_colorOff = kWhite;
    Ref<ui::Image> frame;
    Colour frameOn = kWhite;
    Colour frameOff = kWhite;
    Ref<SceneObject> checkMark;
    Event<bool> OnValueChanged;
    // Raised by a tap; the repeat panel flips the day.
    Event<> onClick;

    int DayOfWeek() const { return dayOfWeek; }
    bool Value() const { return value_; }
    void SetValue(bool value);
    void OnPointerClick(ui::PointerEventData&) override { onClick.Raise(); }

protected:
    void OnStart() override;

private:
    bool value_ = false;
};

class Alarm_Repeater final : public foundation::BasicPanel {
public:
    Ref<Alarm_Settings> alarmSettings;
    std::array<Ref<Alarm_WeekConfigSelection>, 7> days;

    // The day texts of the set days, Sunday first, joined with nothing between; the no-repeat text
    // when no day is set.
    static std::string GetRepeatText(const AlarmInstance& alarmInstance);
    static std::string GetRepeatText(const std::array<bool, 7>& days);
    std::string GetRepeatText() const { return GetRepeatText(switches_); }

    bool Day(int dayOfWeek) const { return switches_[dayOfWeek]; }
    // Stores the day, redraws its toggle and follows it in the editor's copy of an edited alarm.
    void SetDay(int dayOfWeek, bool value);
    const std::array<bool, 7>& Days() const { return switches_; }
    void SetValue(const AlarmInstance& instance);
    void ResetTemporaryDayValue();

    void OpenPanel() override;
    void ClosePanel() override;
    void SetSwitch(int dayOfWeek) { SetDay(dayOfWeek, !switches_[dayOfWeek]); }
    void SetSwitch_Sunday() { SetSwitch(0); }
    void SetSwitch_Monday() { SetSwitch(1); }
    void SetSwitch_Tuesday() { SetSwitch(2); }
    void SetSwitch_Wednesday() { SetSwitch(3); }
    void SetSwitch_Thursday() { SetSwitch(4); }
    void SetSwitch_Friday() { SetSwitch(5); }
    void SetSwitch_Saturday() { SetSwitch(6); }
    bool IsOpen() const;

protected:
    void OnCreate() override;

private:
    std::array<bool, 7> switches_{};
};

class Alarm_SnoozeInput final : public Component {
public:
    Ref<SceneObject> panel;
    Ref<foundation::NumberScroller> snoozeScroller;
    Event<> onClickOK;
    // The chosen minutes; 0 means no snooze.
    int snoozeTime = 0;

    void Activate();
    void OnClick_OK();
    void OnClick_Cancel();
    void Deactivate();
    void SetValue(int value) { snoozeTime = value; }
    bool IsOpen() const;
};

}  // namespace lark::alarms
