// The alarm list and its editor, driven by taps: what the rows show, what saving, deleting,
// cancelling and the levers store, and that the soonest ring of all switched-on alarms stays
// registered after each of them.
#include "alarm_screen_fixture.h"
#include "alarms/permission/overlays_permission_dialog.h"

namespace lark::alarms::testing {
namespace {

using Language = foundation::LanguageType;

// The empty store is checked first, then a second application with two alarms. The later time is
// given first, so 23:40 has id 0 and 07:05 id 1; the expected order can therefore come from the
// times alone and not from the ids.
TEST_F(AlarmScreenTest, RowsShowTheStoredAlarmsInTimeOrderAndTheEmptyPictureOnlyWithoutAny) {
    OpenScreen();
    EXPECT_TRUE(app->Find(std::string(kList) + "/NoAlarm")->ActiveSelf());
    EXPECT_TRUE(RowNames().empty());
    app.reset();

    GivenAlarmsAt({{23, 40}, {7, 5}});
    OpenScreen();
    EXPECT_FALSE(app->Find(std::string(kList) + "/NoAlarm")->ActiveSelf());
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"AlarmRow-07:05", "AlarmRow-23:40"}));
    const Alarm_Instance& first = *List().alarm_Instances.at(0);
    // The four labels joined read 0705, which shows that hour and minute both keep their leading
    // zero.
    EXPECT_EQ(first.hour[0]->text + first.hour[1]->text + first.minute[0]->text + first.minute[1]->text,
              "0705");
    const Alarm_Instance& second = *List().alarm_Instances.at(1);
    EXPECT_EQ(second.hour[0]->text + second.hour[1]->text + second.minute[0]->text + second.minute[1]->text,
              "2340");
    EXPECT_EQ(first.smooze->text, "<size=68>5</size>分");
    EXPECT_EQ(first._repeat->text, "くりかえしなし");
}

TEST_F(AlarmScreenTest, TheRowTextsFollowTheLanguage) {
    struct Case {
        Language language;
        int snooze;
        // Index 0 is Sunday and 6 is Saturday, so true at 1, 3 and 5 reads 月水金. Japanese joins the
        // days directly, English puts a space between them.
        std::array<bool, 7> days;
        const char* snoozeText;
        const char* repeatText;
        const char* editorSnooze;
    };
    // A snooze of 0 takes the same text as an alarm without repeat days, in the row as well as in
    // the editor. All seven days are listed one by one, with no shorter wording for daily.
    const Case cases[] = {
        {Language::Japanese, 0, {}, "くりかえしなし", "くりかえしなし", "くりかえしなし"},
        {Language::Japanese,
         10,
         {false, true, false, true, false, true, false},
         "<size=68>10</size>分",
         "月水金",
         "10分ごとにスヌーズ"},
        {Language::English,
         5,
         {false, false, false, false, false, false, true},
         "<size=68>5</size>min",
         "Sat",
         "Snooze every 5 min (5)"},
        {Language::English,
         15,
         {true, true, true, true, true, true, true},
         "<size=68>15</size>min",
         "Sun Mon Tue Wed Thu Fri Sat",
         "Snooze every 15 min (15)"},
    };
    for (const Case& c : cases) {
        // The screen is opened anew for each case because the language is set while opening,
        // before the scene loads and its texts are made.
        OpenScreen(c.language);
        AlarmInstance alarm(7, 0, c.snooze, true, c.days[0], c.days[1], c.days[2], c.days[3], c.days[4],
                            c.days[5], c.days[6]);
        EXPECT_EQ(Alarm_List::GetSnoozeFormat(c.snooze), c.snoozeText);
        EXPECT_EQ(Alarm_Repeater::GetRepeatText(alarm), c.repeatText);
        Editor().SetSnoozeText(c.snooze);
        EXPECT_EQ(Editor().snoozeText(), c.editorSnooze);
        app.reset();
    }
}

// Five stored alarms are the limit, so the add button must stop before the editor. The back key
// then has the message to close.
TEST_F(AlarmScreenTest, FiveAlarmsOpenTheLimitMessageInsteadOfTheEditor) {
    GivenAlarmsAt({{6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}});
    OpenScreen();
    TapAdd();
    EXPECT_TRUE(List().alarmLimitMessage->IsOpen());
    EXPECT_FALSE(Editor().IsOpen());
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(List().alarmLimitMessage->IsOpen());
}

TEST_F(AlarmScreenTest, ANewAlarmIsStoredOnTheLowestFreeIdWithTheDefaultsAndRegistered) {
    GivenAlarmsAt({{6, 0}, {7, 0}, {8, 0}});
    StartApp();
    // Of the ids 0, 1 and 2 this frees the middle one, which tells the lowest free id (1) apart
    // from the next unused one (3).
    ASSERT_TRUE(Store::Delete(*Store::Load(1)));
    app.reset();
    OpenScreen();
    TapAdd();
    ASSERT_TRUE(Editor().IsOpen());
    EXPECT_FALSE(app->Find(std::string(kEditor) + "/BottomBar/Delete")->ActiveSelf());
    // The title counts alarms and does not show the id: two are left, so the new one is number 3
    // although it will be stored as id 1.
    EXPECT_EQ(Editor().headerTitle->text, "アラーム3");
    // The wheels start at the current time, 12:00.
    EXPECT_EQ(Editor().scrollerHours->value(), 12);
    SetWheels(6, 30);
    TapSave();
    EXPECT_FALSE(Editor().IsOpen());
    const auto stored = Store::Load(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->hour * 100 + stored->minute, 630);
    EXPECT_TRUE(stored->isActive);
    // Despite its name, the flag is also true for an alarm saved without a snooze. Saving with 10
    // minutes chosen stores it as false.
    EXPECT_TRUE(stored->wasSnoozed) << "no snooze was chosen";
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"AlarmRow-06:00", "AlarmRow-06:30", "AlarmRow-08:00"}));
    // The clock stands at noon on the 28th, so the soonest ring is 06:00 the next day. It belongs
    // to the alarm stored earlier, as the new one at 06:30 comes later.
    EXPECT_EQ(NextRing(), "2026-12-29 06:00:00");
    EXPECT_TRUE(BackKeys().empty());
}

TEST_F(AlarmScreenTest, ASecondAlarmAtTheSameTimeIsRefusedWhateverItsDays) {
    GivenAlarmsAt({{7, 0}});
    OpenScreen();
    TapAdd();
    SetWheels(7, 0);
    // Day 2 is Tuesday, while the stored alarm has no repeat days. The two differ in their days,
    // and the equal time alone is enough to refuse the second.
    Editor().AlarmRepeater()->SetDay(2, true);
    TapSave();
    EXPECT_TRUE(Editor().sameAlarmExistError->IsShown());
    EXPECT_TRUE(Editor().IsOpen()) << "the editor keeps its values";
    EXPECT_EQ(Store::LoadAll().size(), 1u);
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Editor().sameAlarmExistError->IsShown());
    EXPECT_TRUE(Editor().IsOpen()) << "the back key closes the message first";
}

// If the old 07:00 ring stayed registered after the move, it would still be the soonest. Expecting
// 08:00 shows that it was withdrawn and that the other alarm was scheduled in its place.
TEST_F(AlarmScreenTest, MovingTheFirstAlarmLaterLeavesTheSecondToRingNext) {
    GivenAlarmsAt({{7, 0}, {8, 0}});
    OpenScreen();
    TapRow(7, 0);
    SetWheels(9, 0);
    TapSave();
    EXPECT_EQ(NextRing(), "2026-12-29 08:00:00");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"AlarmRow-08:00", "AlarmRow-09:00"}));
    // The move gives up id 0 before a new id is looked for; with id 1 held by the 08:00 alarm, 0
    // is again the lowest free one.
    EXPECT_EQ(Store::Load(0)->hour, 9) << "the changed time takes the lowest free id";
}

// The check for a second alarm at the same time must not count the alarm being edited, or saving
// it with only its snooze or days changed would be refused.
TEST_F(AlarmScreenTest, SavingAnAlarmAtItsOwnTimeKeepsItsIdAndStoresTheNewValues) {
    GivenAlarmsAt({{6, 0}, {7, 0}});
    OpenScreen();
    TapRow(7, 0);
    EXPECT_EQ(Editor().headerTitle->text, "アラーム2");
    EXPECT_TRUE(app->Find(std::string(kEditor) + "/BottomBar/Delete")->ActiveSelf());
    // The snooze and the day are set on their inputs directly, without opening the panels, so this
    // covers what saving does with the values and not the panels themselves.
    Editor().SnoozeInput()->SetValue(10);
    Editor().AlarmRepeater()->SetDay(1, true);
    TapSave();
    const auto stored = Store::Load(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->hour, 7);
    EXPECT_EQ(stored->snoozeTime, 10);
    EXPECT_TRUE(stored->isMonday);
    EXPECT_FALSE(stored->wasSnoozed);
    EXPECT_EQ(List().alarm_Instances.at(1)->_repeat->text, "月");
}

TEST_F(AlarmScreenTest, OpeningAndCancellingTheEditorKeepsEveryRingAndTheStoredAlarm) {
    GivenAlarmsAt({{7, 0}});
    OpenScreen();
    const AlarmInstance before = *Store::Load(0);
    TapRow(7, 0);
    EXPECT_EQ(NextRing(), "2026-12-29 07:00:00") << "opening withdraws nothing";
    // Days toggled while editing are dropped by cancel.
    Tap("Canvas/AlarmScreen/Editor/EditorPanel/Area/Content/RepeatRow");
    Tap("Canvas/AlarmScreen/Editor/RepeatPanel/Panel/Tuesday");
    Tap("Canvas/AlarmScreen/Editor/RepeatPanel/Panel/Close");
    // Seeing 火 here shows that the tap did reach the editor; without this check the comparison
    // after cancelling would also pass if the tap had done nothing.
    EXPECT_EQ(Editor().repeatText(), "火");
    TapCancel();
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(*Store::Load(0), before);
    EXPECT_EQ(NextRing(), "2026-12-29 07:00:00");

    // The back key closes the editor the same way.
    TapRow(7, 0);
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_TRUE(List().Panel()->ActiveSelf());
    EXPECT_EQ(NextRing(), "2026-12-29 07:00:00");
}

TEST_F(AlarmScreenTest, DeletingAnAlarmRemovesItEverywhereAndTheNextOneRings) {
    GivenAlarmsAt({{7, 0}, {8, 0}});
    OpenScreen();
    TapRow(7, 0);
    TapDelete();
    EXPECT_FALSE(Store::Load(0));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"AlarmRow-08:00"}));
    // Rings are kept by alarm id, so id 0 must be gone from the scheduler as well as from the
    // store, while the 08:00 alarm remains under id 1.
    EXPECT_EQ(scheduler.Rings().count(0), 0u);
    EXPECT_EQ(NextRing(), "2026-12-29 08:00:00");
    EXPECT_TRUE(BackKeys().empty());
}

TEST_F(AlarmScreenTest, SwitchingTheNightAlarmOffLeavesTheMorningOneRegistered) {
    // The clock is set before the alarms are stored because scheduling counts from it. At 22:00
    // the 23:00 alarm still rings the same day and the 06:00 one the day after.
    SetLocal("2026-12-28 22:00:00");
    GivenAlarmsAt({{23, 0}, {6, 0}});
    OpenScreen();
    ASSERT_EQ(NextRing(), "2026-12-28 23:00:00");
    TapLever(23, 0);
    EXPECT_FALSE(Store::Load(0)->isActive);
    EXPECT_EQ(NextRing(), "2026-12-29 06:00:00");
    TapLever(23, 0);
    EXPECT_TRUE(Store::Load(0)->isActive);
    EXPECT_EQ(NextRing(), "2026-12-28 23:00:00");
}

TEST_F(AlarmScreenTest, ALeverDropsAPendingSnooze) {
    GivenAlarmsAt({{7, 0}});
    StartApp();
    AlarmInstance snoozed = *Store::Load(0);
    snoozed.isSnoozing = true;
    snoozed.SetSnoozeDate(ParseDateTime("2026-12-28 12:30:00"));
    ASSERT_TRUE(Store::Save(snoozed));
    // GivenAlarmsAt registered the plain 07:00 ring, so the snooze written to the store afterwards
    // needs another scheduling run. The snooze at 12:30 today then comes before 07:00 tomorrow.
    Alarm_Settings::ScheduleAllAlarms();
    app.reset();
    OpenScreen();
    ASSERT_EQ(NextRing(), "2026-12-28 12:30:00");
    // The first tap switches the alarm off and the second on again. It ends up active, so the
    // 07:00 ring comes back, but the snooze must not return with it.
    TapLever(7, 0);
    TapLever(7, 0);
    EXPECT_FALSE(Store::Load(0)->isSnoozing);
    EXPECT_EQ(NextRing(), "2026-12-29 07:00:00");
}

TEST_F(AlarmScreenTest, TheSnoozePanelGivesItsMinutesAndLeavesNoBackKeyBehind) {
    OpenScreen();
    TapAdd();
    Tap(std::string(kEditor) + "/Area/Content/SnoozeRow");
    ASSERT_TRUE(Editor().SnoozeInput()->IsOpen());
    // Moving the wheel is not enough to change the editor; the OK below hands its 10 minutes over.
    Editor().SnoozeInput()->snoozeScroller->SetValue(10);
    Tap("Canvas/AlarmScreen/Editor/SnoozePanel/Panel/OK");
    EXPECT_FALSE(Editor().SnoozeInput()->IsOpen());
    EXPECT_EQ(Editor().snoozeText(), "10分ごとにスヌーズ");

    Tap(std::string(kEditor) + "/Area/Content/SnoozeRow");
    Tap("Canvas/AlarmScreen/Editor/SnoozePanel/Panel/Cancel");
    EXPECT_EQ(Editor().SnoozeInput()->snoozeTime, 10) << "cancel keeps the minutes";
    // The next back key closes the editor, not the hidden panel.
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Editor().IsOpen());
}

}  // namespace
}  // namespace lark::alarms::testing

namespace lark::alarms::testing {
namespace {

// On Android 10 without the draw-over permission, saving and the levers ask first; whatever the
// answer, the change is made and scheduled, since a silent alarm is worse than a hidden one.
TEST_F(AlarmScreenTest, WithoutTheOverlayPermissionSavingAndTheLeversAskAndThenGoOn) {
    // Both values are needed for the question to appear: Android 10 and a missing draw-over
    // permission.
    device.activity.androidQ = true;
    device.activity.canDrawOverlays = false;
    GivenAlarmsAt({{7, 0}});
    // This has to be set before OpenScreen, which runs it. The dialog is not part of the alarm
    // scene and is created separately.
    beforeScreen = [this] { app->Engine().Instantiate(OverlaysPermissionDialogTemplate()); };
    OpenScreen();
    TapAdd();
    SetWheels(6, 0);
    TapSave();
    ASSERT_TRUE(OverlaysPermissionDialog::Instance()->IsOpen());
    EXPECT_FALSE(Store::Load(1)) << "nothing is stored before the answer";
    // Answering Later still saves the alarm. Id 0 belongs to the 07:00 alarm, so the new one is
    // stored as id 1.
    Tap("OverlaysPermissionDialog/Window/Panel/Later");
    ASSERT_TRUE(Store::Load(1));
    EXPECT_EQ(NextRing(), "2026-12-29 06:00:00");

    TapLever(6, 0);
    ASSERT_TRUE(OverlaysPermissionDialog::Instance()->IsOpen());
    // Leaving the dialog with the back key counts as an answer too, so the lever's change goes
    // through and 07:00 becomes the soonest ring.
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Store::Load(1)->isActive);
    EXPECT_EQ(NextRing(), "2026-12-29 07:00:00");
}

}  // namespace
}  // namespace lark::alarms::testing
