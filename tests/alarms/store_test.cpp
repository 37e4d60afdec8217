// The alarm store: keys per character, the shared sorted list, and records that cannot be used.
#include "alarm_fixture.h"

namespace lark::alarms::testing {
namespace {

// Checks Store against the raw preferences beneath it, where an alarm is JSON text under the
// character's ID plus "AlarmInstance" and the slot number. Store keeps the loaded alarms in
// memory, so tests that plant raw records do so before the first LoadAll, and Store::Clear makes
// the next call read the preferences again. The last test covers the JSON form itself and needs no
// running app.
class AlarmStore : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        StartApp();
    }
};

TEST_F(AlarmStore, FreeSlotsAndSameTimes) {
    EXPECT_EQ(Store::GetFreeSlotID(), 0);
    for (int id : {0, 1, 3}) {
        ASSERT_TRUE(Store::Save(Alarm(id, 6 + id, 0)));
    }
    EXPECT_EQ(Store::GetFreeSlotID(), 2);
    // The third argument is the ID that is asking, and its own time does not count: 07:00 belongs
    // to alarm 1, so it clashes for 3 but not for 1.
    EXPECT_TRUE(Store::CheckHourMinuteEquality(7, 0, 3));
    EXPECT_FALSE(Store::CheckHourMinuteEquality(7, 0, 1));
    ASSERT_TRUE(Store::Save(Alarm(2, 5, 0)));
    ASSERT_TRUE(Store::Save(Alarm(4, 4, 0)));
    // Slots run from 0 to 4; with all five taken, -1 stands for "none free".
    EXPECT_EQ(Store::GetFreeSlotID(), -1);
    EXPECT_EQ(Store::GetAlarmNumber(), 5);
}

TEST_F(AlarmStore, SavingAnIdAgainReplacesItAndKeepsTheListSorted) {
    ASSERT_TRUE(Store::Save(Alarm(0, 7, 0)));
    ASSERT_TRUE(Store::Save(Alarm(1, 8, 0)));
    ASSERT_TRUE(Store::Save(Alarm(0, 9, 30)));
    const auto& alarms = Store::LoadAll();
    ASSERT_EQ(alarms.size(), 2u);
    // Alarm 0 moved from 07:00 to 09:30, which is 570 minutes after midnight, so alarm 1 at 480
    // now sorts first.
    EXPECT_EQ(alarms[0].ID, 1);
    EXPECT_EQ(alarms[1].ID, 0);
    EXPECT_EQ(alarms[1].GetValue(), 9 * 60 + 30);
    EXPECT_EQ(&alarms, &Store::LoadAll());

    // What was stored is what comes back after the list is dropped.
    Store::Clear();
    ASSERT_EQ(Store::LoadAll().size(), 2u);
    EXPECT_EQ(Store::LoadAll()[1], alarms[1]);
}

TEST_F(AlarmStore, DeletingAnAlarmNeverSavedChangesNothing) {
    ASSERT_TRUE(Store::Save(Alarm(0, 7, 0)));
    // Alarm 3 has the same time as the stored alarm 0, yet nothing is deleted: the match goes by
    // ID, not by time.
    EXPECT_FALSE(Store::Delete(Alarm(3, 7, 0)));
    EXPECT_EQ(Store::GetAlarmNumber(), 1);
    EXPECT_TRUE(Store::Delete(Alarm(0, 7, 0)));
    EXPECT_EQ(Store::GetAlarmNumber(), 0);
    EXPECT_FALSE(device.preferences.HasKey("c001AlarmInstance0"));
}

TEST_F(AlarmStore, AnOlderVersionsKeyMovesToTheCharacter) {
    device.preferences.SetString("AlarmInstance2", ToJsonText(Alarm(2, 6, 15)));
    // Loading is what performs the move: the text is written under the character's key and the old
    // key is removed.
    ASSERT_EQ(Store::LoadAll().size(), 1u);
    EXPECT_EQ(Store::LoadAll()[0].ID, 2);
    EXPECT_FALSE(device.preferences.HasKey("AlarmInstance2"));
    EXPECT_TRUE(device.preferences.HasKey("c001AlarmInstance2"));
}

TEST_F(AlarmStore, RecordsThatCannotBeUsedAreSkippedAndTheOthersWork) {
    AlarmInstance farAway = Alarm(3, 7, 0);
    farAway.hour = 25;
    AlarmInstance elsewhere = Alarm(2, 7, 0);
    // The record says ID 9 but is stored under slot 2; this mismatch alone makes it unusable, as
    // its time is valid.
    elsewhere.ID = 9;
    AlarmInstance badSnooze = Alarm(1, 6, 0);
    badSnooze.isSnoozing = true;
    // A month of 13 spoils just the snooze: the alarm itself is kept and comes back with
    // isSnoozing off.
    badSnooze.snoozeMonth = 13;
    device.preferences.SetString("c001AlarmInstance0", "{not json");
    device.preferences.SetString("c001AlarmInstance1", ToJsonText(badSnooze));
    device.preferences.SetString("c001AlarmInstance2", ToJsonText(elsewhere));
    device.preferences.SetString("c001AlarmInstance3", ToJsonText(farAway));
    device.preferences.SetString("c001AlarmInstance4", R"({"ID":4,"hour":"seven"})");

    const auto& alarms = Store::LoadAll();
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].ID, 1);
    EXPECT_FALSE(alarms[0].isSnoozing);
    EXPECT_TRUE(app->Logged("cannot be read"));

    // A record that could not be stored usefully is refused rather than lost in silence.
    EXPECT_FALSE(Store::Save(farAway));
    // The cast selects the pointer overload; a null pointer is answered with false.
    EXPECT_FALSE(Store::Save(static_cast<const AlarmInstance*>(nullptr)));
}

TEST_F(AlarmStore, ACopyCarriesNoSnoozeAndAFreshFireDate) {
    SetLocal("2026-12-28 08:00:00");
    AlarmInstance alarm = Alarm(2, 7, 30);
    alarm.isSnoozing = true;
    alarm.wasSnoozed = true;
    alarm.SetSnoozeDate(ParseDateTime("2026-12-28 07:35:00"));
    alarm.alarmVoiceSlot3_itemID = "c001.voice.a";
    alarm.alarmVoiceSlot3_serifuIndex = 4;
    const AlarmInstance copy = AlarmInstance::CopyOf(alarm);
    EXPECT_FALSE(copy.isSnoozing);
    EXPECT_TRUE(copy.wasSnoozed);
    EXPECT_EQ(copy.ID, 2);
    EXPECT_EQ(copy.alarmVoiceSlot3_itemID, "c001.voice.a");
    EXPECT_EQ(copy.alarmVoiceSlot3_serifuIndex, 4);
    // At 08:00 on the 28th, 07:30 has already passed, so the copy's date is the 29th.
    EXPECT_EQ(copy.day, 29);
    EXPECT_EQ(copy.GetItemIDs(), std::vector<std::string>{"c001.voice.a"});
}

TEST_F(AlarmStore, EachCharacterHasItsOwnAlarms) {
    ASSERT_TRUE(Store::Save(Alarm(0, 7, 0)));
    characterId = "c002";
    // Drops the list loaded for c001, so that the count below comes from c002's keys.
    Store::Clear();
    EXPECT_EQ(Store::GetAlarmNumber(), 0);
    ASSERT_TRUE(Store::Save(Alarm(0, 9, 0)));
    EXPECT_EQ(Store::LoadAll()[0].hour, 9);
    // Read straight from the preferences, because Store now answers for c002; slot 0 of c001 must
    // not have been overwritten by the 09:00 alarm.
    EXPECT_EQ(FromJsonText<AlarmInstance>(device.preferences.GetString("c001AlarmInstance0")).hour, 7);
}

TEST(AlarmRecord, JsonKeepsTheStoredFieldNamesInOrder) {
    AlarmInstance alarm;
    alarm.ID = 1;
    alarm.hour = 6;
    alarm.isMonday = true;
    const std::string json = ToJsonText(alarm);
    // Compared as text because parsing the JSON back would not reveal a changed field order.
    EXPECT_TRUE(
        json.starts_with(R"({"ID":1,"year":0,"month":0,"day":0,"hour":6,"minute":0,"snoozeTime":0,)"));
    EXPECT_NE(json.find(R"("isSunday":false,"isMonday":true)"), std::string::npos);
    EXPECT_TRUE(json.ends_with(R"("alarmVoiceSlot5_itemID":"","alarmVoiceSlot5_serifuIndex":0})"));
    EXPECT_EQ(FromJsonText<AlarmInstance>(json), alarm);
    EXPECT_EQ(alarm.GetRepeatDayOfWeeks(), std::vector<int>{1});
}

}  // namespace
}  // namespace lark::alarms::testing
