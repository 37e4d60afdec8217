/*
 * Drives the alarm screen through taps on scene paths and gives tests a way to read back what the
 * taps changed. A test usually stores its alarms with GivenAlarmsAt, which runs an application of
 * its own and ends it, then calls OpenScreen, which starts another one and loads the alarm scene.
 * The scheduler and the clock belong to the fixture, so they outlast both applications. The tap
 * helpers and the accessors for editor, list and rows need the screen to be open.
 */
#pragma once
// The alarm screen on the fake device, driven by taps, with the texts of both languages.
#include <string>
#include <utility>
#include <vector>

#include "alarm_fixture.h"
#include "alarms/editor/alarm_pickers.h"
#include "alarms/editor/alarm_settings.h"
#include "alarms/editor/alarm_voice_selection.h"
#include "alarms/list/alarm_list.h"
#include "alarms/list/alarm_screen_entry.h"
#include "alarms/list/alarm_screen_layout.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/number_scroller.h"

namespace lark::alarms::testing {

// A {0} takes the alarm's number and each [x] the snooze minutes, so 5 gives "Snooze every 5 min
// (5)". The Japanese snooze text has no [x]; there the number goes in front.
inline constexpr const char* kAlarmTexts =
    "key,Japanese,English\n"
    "alarmInstanceRepeatNO,くりかえしなし,No repeat\n"
    "alarmInstanceRepeatSunday,日,Sun\n"
    "alarmInstanceRepeatMonday,月,Mon\n"
    "alarmInstanceRepeatTuesday,火,Tue\n"
    "alarmInstanceRepeatWednesday,水,Wed\n"
    "alarmInstanceRepeatThursday,木,Thu\n"
    "alarmInstanceRepeatFriday,金,Fri\n"
    "alarmInstanceRepeatSaturday,土,Sat\n"
    "alarmInstanceSnoozeMinute,分,min\n"
    "alarmInstanceSnoozeRepeat,分ごとにスヌーズ,Snooze every [x] min ([x])\n"
    "alarm.editor.number,アラーム{0},Alarm {0}\n"
    "alarm.editor.voiceDefault,いつものボイス,Usual voice\n";

inline constexpr const char* kList = "Canvas/AlarmScreen/List/ListPanel";
inline constexpr const char* kEditor = "Canvas/AlarmScreen/Editor/EditorPanel";

class AlarmScreenTest : public AlarmTest {
protected:
    // The stored alarms, each switched on with a snooze of 5 minutes, ids in order.
    void GivenAlarmsAt(const std::vector<std::pair<int, int>>& times) {
        StartApp();
        int id = 0;
        // Ids start at 0 and follow the order of the argument, not the clock: {23, 40}, {7, 5}
        // stores 23:40 as id 0.
        for (const auto& [hour, minute] : times) {
            ASSERT_TRUE(Store::Save(Alarm(id++, hour, minute)));
        }
        Alarm_Settings::ScheduleAllAlarms();
        // StartApp builds a new driver before its assignment drops the old one, so without this
        // two would stand on the same device for a moment.
        app.reset();
    }

    void OpenScreen(foundation::LanguageType language = foundation::LanguageType::Japanese) {
        StartApp({{"Alarm", BuildAlarmScene}});
        foundation::LocalizationMain::BuildTable(kAlarmTexts, "key,Japanese,English\n",
                                                 "key,Japanese,English\n");
        foundation::LocalizationMain::SetCurrentLanguage(language);
        screen::Install();
        if (beforeScreen) {
            // Runs after StartApp because the hook may use the engine, and before LoadScene so
            // that what it creates is there when the screen appears.
            beforeScreen();
        }
        app->Engine().LoadScene("Alarm");
        app->Frames(3);
    }

    // A tap, then long enough for every button to take the next one.
    void Tap(const std::string& path) {
        app->Tap(path);
        app->RunFor(1.1);
    }
    // Rows are named by their time with two digits each, so 7:05 is found as AlarmRow-07:05.
    void TapRow(int hour, int minute) { Tap(fmt::format("AlarmRow-{:02}:{:02}", hour, minute)); }
    void TapLever(int hour, int minute) {
        Tap(fmt::format("{}/Rows/Content/AlarmRow-{:02}:{:02}/Switch", kList, hour, minute));
    }
    void TapAdd() { Tap(std::string(kList) + "/Add"); }
    void TapSave() { Tap(std::string(kEditor) + "/BottomBar/Save"); }
    void TapCancel() { Tap(std::string(kEditor) + "/BottomBar/Cancel"); }
    void TapDelete() { Tap(std::string(kEditor) + "/BottomBar/Delete"); }
    // Call this once the editor is open, since opening it for a new alarm puts the wheels at the
    // current time.
    void SetWheels(int hour, int minute) {
        Editor().scrollerHours->SetValue(hour);
        Editor().scrollerMinutes->SetValue(minute);
    }

    // Runs once the application stands, before the screen is built.
    std::function<void()> beforeScreen;

    Alarm_Settings& Editor() { return *Alarm_Settings::Singleton(); }
    Alarm_List& List() { return *Alarm_List::Singleton(); }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        SceneObject* content = app->Find(std::string(kList) + "/Rows/Content");
        for (std::size_t i = 0; content && i < content->ChildCount(); ++i) {
            // A row waiting to be destroyed is still a child, and counting it would mix old rows
            // with the rebuilt ones.
            if (!content->Child(i).DestroyPending()) {
                names.push_back(content->Child(i).Name());
            }
        }
        return names;
    }
    std::vector<std::string> BackKeys() { return foundation::BackButton::Instance().Keys(); }
    // The registered soonest ring as a local time.
    std::string NextRing() {
        const auto next = scheduler.NextRing();
        return next ? LocalText(*next) : "none";
    }
};

}  // namespace lark::alarms::testing
