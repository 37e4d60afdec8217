/*
 * Fills the analytics records, sends them and reads back what reached the fake device's event list
 * and preferences. A record is first given its values and then sent, either by its own method or
 * by DataSend with the event's name. Several records are single instances or keep static state, so
 * values set in one step remain for the next, and the tests check when they must not be sent
 * again. Event indexes count from the start of a test, so adding a send shifts the later ones.
 */
#include <gtest/gtest.h>

#include "foundation/analytics/firebace_data_send.h"
#include "foundation/save_data/user_settings.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// The app is started first, then the consent flag and the device's collection switch are set
// directly, so events are recorded without going through the consent screens.
class Analytics : public FoundationTest {
protected:
    void SetUp() override {
        StartApp();
        SaveData::UserSettings::SetFirebase_GDPRCheck(false);  // the consent rule ran before
        device.analytics.collection = true;
    }
    // An event index that does not exist throws through at(). An absent parameter gives
    // "<missing>", which keeps it apart from one sent with an empty value.
    std::string Param(std::size_t event, const std::string& name) {
        for (const auto& [key, value] : device.analytics.events.at(event).parameters) {
            if (key == name) {
                return value;
            }
        }
        return "<missing>";
    }
};

TEST_F(Analytics, StartUpDataGoesOncePerRunAndSaysWhetherItIsTheFirst) {
    Firebase_StartupData::StartUpData();
    Firebase_StartupData::StartUpData();
    ASSERT_EQ(device.analytics.events.size(), 1u);
    EXPECT_EQ(device.analytics.events[0].name, "StartUpData");
    EXPECT_EQ(device.analytics.events[0].parameters.front(),
              (std::pair<std::string, std::string>{"FirstStartUp", "True"}));
    // The default of -1 shows that the 0 was really stored and is not just the answer for a
    // missing key.
    EXPECT_EQ(device.preferences.GetInt("FIREBASE_FAST_STARTUP", -1), 0);
}

TEST_F(Analytics, AContentChangeWithoutScreenNamesSendsNothingNotTheLastEvent) {
    // Sent first so that there are earlier values which a faulty second send could repeat.
    FirebaseData_SceneTransitionData::SceneTransition_FirebaseSend("HomeScene", "OyasumiMode");
    auto& change = FirebaseData_ContentChangeData::Instance();
    // With no screen names set this returns false, and the DataSend that follows must then add no
    // event: the count stays at 1.
    EXPECT_FALSE(change.SetContentChangeData());
    FirebaceDataSend::DataSend("ContentChangeData");
    ASSERT_EQ(device.analytics.events.size(), 1u) << "the scene transition's values are not resent";

    FirebaseData_ContentChangeData::SetContentSource(
        [] { return std::pair<std::string, std::string>{"c001_pajama", "c001_h2"}; });
    change.SceneName_Before = FirebaseData_ContentChangeData::BEFORE_HOME_MENU;
    change.SceneName_After = FirebaseData_ContentChangeData::AFTER_COSTUME;
    EXPECT_TRUE(change.SetContentChangeData());
    FirebaceDataSend::DataSend("ContentChangeData");
    ASSERT_EQ(device.analytics.events.size(), 2u);
    EXPECT_EQ(Param(1, "TransitionDetail"), "ホームメニュー ＞ コスチューム変更画面");
    EXPECT_EQ(Param(1, "CostumeID"), "c001_pajama");
    // The source is static and would otherwise go on answering in later tests.
    FirebaseData_ContentChangeData::SetContentSource({});
}

// The first two parts hold up to 100 characters and the third takes all that is left: 250 gives
// 100, 100 and 50, but 350 gives 100, 100 and 150.
TEST_F(Analytics, LongTextsAreSentInPartsOfAHundredCharacters) {
    struct Case {
        std::size_t length, first, second, third;
    };
    for (const Case& c :
         {Case{250, 100, 100, 50}, Case{350, 100, 100, 150}, Case{100, 100, 0, 0}, Case{40, 40, 0, 0}}) {
        FirebaseData_TalkData talk;
        talk.responsText1 = std::string(c.length, 'a');
        talk.hatsuwaNaiouQuerry1 = std::string(c.length, 'b');
        // Keep the getter ahead of the checks on parts two and three: the test assigns the whole
        // text to part one, so the split must have happened before they are read.
        EXPECT_EQ(talk.GetResponsText().size(), c.first);
        EXPECT_EQ(talk.responsText2.size(), c.second) << c.length;
        EXPECT_EQ(talk.responsText3.size(), c.third) << c.length;
    }
    FirebaseData_TalkData talk;
    talk.hatsuwaNaiouQuerry1 = "おはよう";
    talk.responsText1 = "おはようございます";
    talk.Send();
    EXPECT_EQ(Param(0, "UtteranceContentNum1"), "おはよう");
    // The id begins after the first 14 characters of EventID, and the device's id makes up the
    // whole rest.
    EXPECT_EQ(Param(0, "EventID").substr(14), device.analytics.deviceId);
    std::vector<std::string> names;
    for (const auto& parameter : device.analytics.events.at(0).parameters) {
        names.push_back(parameter.first);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"EventID", "Time", "UserID", "CharacterID", "UtteranceContentNum1",
                                        "UtteranceContentNum2", "UtteranceContentNum3", "ResponseContentNum1",
                                        "ResponseContentNum2", "ResponseContentNum3", "ResponseID",
                                        "Integrity", "MatchFlag"}))
        << "the parameters in the order of their names";

    FirebaseData_HomeCharacterTapData tap;
    std::string line;
    // Builds 120 characters of three bytes, 360 bytes in all. A limit counted in bytes would cut
    // at 100, one byte into the 34th character; the limit counts characters, so 300 bytes remain.
    for (int k = 0; k < 120; ++k) {
        line += "あ";
    }
    tap.responsText = line;
    tap.SetHomeCharacterTapData();
    FirebaceDataSend::DataSend("HomeCharacterTapData");
    EXPECT_EQ(Param(1, "ResponseContentNum").size(), 100u * 3) << "100 characters of three bytes";
}

TEST_F(Analytics, NewsReadingTimesAndInstanceIds) {
    auto& news = FirebaseData_NewsCheckData::Instance();
    news.SetAndSendNewsLinkData();
    EXPECT_TRUE(device.analytics.events.empty()) << "never opened";
    // The opening time is what allows the send. Sending clears it again, so the same reading is
    // not reported twice.
    news.SetJustOpendTime();
    news.SetFileName("news1.json");
    news.SetBrouwingTime(3.14159);
    news.SetOpenTiming(true);
    news.SetAndSendNewsLinkData();
    ASSERT_EQ(device.analytics.events.size(), 1u);
    EXPECT_EQ(Param(0, "BrowsingTime"), "3.14");
    EXPECT_EQ(Param(0, "OpenTiming"), "未読ニュース表示時");
    EXPECT_FALSE(news.justOpendTime.has_value());

    FirebaceDataSend::InstanceIDList::Save("one");
    FirebaceDataSend::InstanceIDList::Save("two");
    // Saving a known id neither adds it again nor moves it to the end, so "two" remains the
    // latest.
    FirebaceDataSend::InstanceIDList::Save("one");
    EXPECT_EQ(device.preferences.GetString("FIREBASE_INSTANCE_IDLIST"), R"({"id":["one","two"]})");
    EXPECT_EQ(FirebaceDataSend::InstanceIDList::LatestInstanceID(), "two");
    FirebaceDataSend::GetInstanceId();
    // The id need not be in the list when the call returns, so frames are run until a third entry
    // appears.
    app->RunUntil([&] { return FirebaceDataSend::InstanceIDList::Load().id.size() == 3; }, 5);
}

}  // namespace
}  // namespace lark::foundation
