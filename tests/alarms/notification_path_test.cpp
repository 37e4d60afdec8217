// The notification path of alarms: seconds until a ring, the chain of notifications an alarm
// becomes with its spacing by clip lengths, the weekly notification's time, and the alarm that fired.
#include "alarm_fixture.h"
#include "alarms/ios/ios_alarm_manager.h"
#include "content/content_settings.h"
#include "content/items/item_catalog.h"
#include "foundation/utilities/small_utilities.h"
#include "platform/assets/bundle_archive.h"
#include "support/fake_local_notifications.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/wav/wav_utility.h"

namespace lark::alarms::testing {
namespace {

// The bundle name is the set's id with the dot turned into an underscore, and the bundle with the
// lines adds _script to that. Keep the three in step when renaming.
constexpr const char* kSet = "all_f_voice.basic";
constexpr const char* kVoiceBundle = "all_f_voice_basic";
// The lengths lie on and between whole seconds so that rounding shows in the spacing. The last one
// changes no offset, as nothing follows it.
constexpr double kClipSeconds[] = {2.2, 3.0, 1.7, 4.0, 2.5};

class NotificationPath : public AlarmTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it empties the folder that the paths below point
        // into.
        AlarmTest::SetUp();
        device.system.platform = "iOS";
        device.localNotifications = &notifications;
        device.system.cacheFolder = (folder / "Caches" / "tmp").string();
        content::ContentSettings settings;
        settings.shippedFolder = folder / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
    }

    // A voice set of five lines, line n sounding a clip of the n-th length, in loaded bundles and the
    // catalogue.
    void GivenVoiceSet() {
        assets::BundleWriter voices(kVoiceBundle);
        Json lines = Json::array();
        for (int n = 0; n < 5; ++n) {
            device::AudioClip clip;
            clip.name = fmt::format("clip{}", n);
            clip.rate = 1000;
            clip.channels = 1;
            // At 1000 samples a second on one channel, 2.2 seconds are 2200 samples, so a clip's
            // length can be read off its sample count.
            clip.samples.assign(static_cast<std::size_t>(kClipSeconds[n] * 1000), 0.1f);
            voices.Add(assets::AssetType::Audio, clip.name, voice::WavUtility::FromAudioClip(clip));
            lines.push_back({{"id", fmt::format("line{}", n)},
                             {"inAppID", kSet},
                             {"text", fmt::format("line {}", n + 1)},
                             {"phrazeList", Json::array({{{"type", 1}, {"clipName", clip.name}}})}});
        }
        assets::BundleWriter script(std::string(kVoiceBundle) + "_script");
        script.Add(assets::AssetType::LineList, kSet, Json{{"speakParts", lines}}.dump());
        // The bundles are written to bytes and parsed back, so the lines and clips pass through
        // the archive format before they are used.
        for (const std::string& bytes : {voices.Build(), script.Build()}) {
            content::AssetBundleManager::AddLoadedBundle(
                std::make_shared<const assets::BundleArchive>(assets::BundleArchive::Parse(bytes)));
        }
        content::ItemMasterList list;
        list.itemMasters = std::vector<content::ItemMaster>{{kSet,
                                                             "basic",
                                                             "",
                                                             content::ItemMaster::ItemType::Alarm,
                                                             "all",
                                                             true,
                                                             "",
                                                             "",
                                                             {"きほん", "Basic"},
                                                             {},
                                                             false}};
        content::ItemCatalog::singleton().Build(list, ToJsonText(list));
        auto set = std::dynamic_pointer_cast<content::VoiceSet>(content::ItemCatalog::GetItemData(kSet));
        ASSERT_TRUE(set);
        // The script bundle holds a single line list, so the front one has the five lines of this
        // set. Slots refer to them by index.
        set->serifuList =
            voice::Bundles()->LineLists(std::string(kVoiceBundle) + "_script").front()->speakParts;
    }

    static AlarmInstance WithFiveSlots(int id, int hour, int minute) {
        AlarmInstance alarm = Alarm(id, hour, minute);
        for (int slot = 1; slot <= 5; ++slot) {
            alarm.SlotItemId(slot) = kSet;
            alarm.SlotSerifuIndex(slot) = slot - 1;
        }
        return alarm;
    }

    // The device holds a plain pointer to this. TearDown drops the application before the
    // fixture's members go, so no running application outlives it.
    lark::testing::FakeLocalNotifications notifications;
};

// At 07:00:30 today's 07:00 has passed, which leaves 86400 - 30 = 86370 seconds. An alarm that is
// switched off gives -1. A snooze to 07:10 seen from 07:05 gives 300 and counts instead of the
// alarm's own time.
TEST_F(NotificationPath, SecondsUntilARingCountFromTheStartOfTheCurrentSecond) {
    StartApp();
    struct Case {
        const char* now;
        AlarmInstance alarm;
        int seconds;
        bool snoozing;
    };
    AlarmInstance off = Alarm(0, 7, 0, false);
    AlarmInstance snoozed = Alarm(0, 7, 0);
    snoozed.isSnoozing = true;
    snoozed.SetSnoozeDate(ParseDateTime("2026-12-28 07:10:00"));
    AlarmInstance mondays = Alarm(0, 7, 0);
    mondays.isMonday = true;
    const Case cases[] = {
        {"2026-12-28 07:00:30", Alarm(0, 7, 0), 86370, false},
        {"2026-12-28 06:59:10", Alarm(0, 7, 0), 50, false},
        {"2026-12-28 06:59:10", off, -1, false},
        {"2026-12-28 07:05:00", snoozed, 300, true},
        // 2026-12-28 is a Monday: past today's time the next Monday counts.
        {"2026-12-28 07:00:20", mondays, 7 * 86400 - 20, false},
    };
    for (const Case& c : cases) {
        SetLocal(c.now);
        // Starts as the opposite of the expected value, so the check below fails if the call
        // leaves it unset.
        bool snoozing = !c.snoozing;
        EXPECT_EQ(Alarm_iOSGetAlarmInSecond::SetWhenAlarmWillRing(c.alarm, snoozing), c.seconds) << c.now;
        EXPECT_EQ(snoozing, c.snoozing) << c.now;
    }
}

TEST_F(NotificationPath, TheChainIsSpacedByTheClipsAndItsSoundsAreCopied) {
    StartApp();
    GivenVoiceSet();
    const AlarmInstance alarm = WithFiveSlots(2, 7, 0);
    std::vector<std::string> allwav;
    const auto plan = IOSAlarmManager::Instance().AddAlarm3(&alarm, 600, allwav);
    std::vector<int> offsets;
    for (const auto& entry : plan) {
        offsets.push_back(entry.offset);
    }
    // The gaps are 4, 4, 3 and 4 seconds after clips of 2.2, 3.0, 1.7 and 4.0, so no notification
    // starts while the clip before it is still sounding.
    EXPECT_EQ(offsets, (std::vector<int>{0, 4, 8, 11, 15}));
    ASSERT_EQ(plan.size(), 5u);
    // The key joins the alarm's id and the seconds until this notification: alarm 2, and 600 + 4 =
    // 604.
    EXPECT_EQ(plan[1].key, "2_604");
    EXPECT_EQ(plan[0].text, "line 1");
    EXPECT_EQ(allwav.size(), 5u);
    bool copied = false;
    IOSAlarmManager::Instance().RegistAlarmAll([&] { copied = true; });
    // The copying reports its end through the callback, so frames are run until it has come, for 5
    // seconds at most. The files land in Sounds, beside the cache folder and not inside it.
    ASSERT_TRUE(app->RunUntil([&] { return copied; }, 5));
    EXPECT_TRUE(std::filesystem::exists(folder / "Caches" / "Sounds" / "clip3.wav"));

    IOSAlarmManager::Instance().AddAlarm2(&alarm, 600);
    std::vector<int> registered;
    for (const auto& n : notifications.notifications) {
        registered.push_back(n.offset);
        EXPECT_EQ(n.seconds, 600);
        EXPECT_EQ(n.extension, "wav");
    }
    // Here each gap is the clip's length rounded up to a whole second: 2.2, 3.0, 1.7 and 4.0
    // become 3, 3, 2 and 4. The start of 600 seconds stays the same for the whole chain and the
    // offset is kept apart from it.
    EXPECT_EQ(registered, (std::vector<int>{0, 3, 6, 8, 12}));
    EXPECT_EQ(notifications.notifications.at(2).title, "line 3");
    EXPECT_EQ(notifications.notifications.at(2).fileName, "clip2");
}

TEST_F(NotificationPath, AWeeklyNotificationCarriesItsExtraSecondsIntoTheTime) {
    StartApp();
    GivenVoiceSet();
    struct Case {
        int hour, minute, plusSecond;
        int wantHour, wantMinute, wantSecond;
    };
    // 125 seconds are 2:05, which takes 23:58 past midnight to 00:00:05, so seconds, minutes and
    // hours all carry. 90 seconds take 7:59 to 8:00:30.
    for (const Case& c : {Case{23, 58, 125, 0, 0, 5}, Case{7, 59, 90, 8, 0, 30}}) {
        notifications.notifications.clear();
        AlarmInstance alarm = WithFiveSlots(0, c.hour, c.minute);
        alarm.isMonday = alarm.isFriday = true;
        // The last argument picks the line by index, so 1 is the second clip with its 3.0 seconds,
        // and that length is returned. The first argument comes back as the notification's key.
        const float length = IOSAlarmManager::Instance().AddAlarm(7, &alarm, c.plusSecond, {}, kSet, 1);
        EXPECT_NEAR(length, 3.0, 0.01);
        ASSERT_EQ(notifications.notifications.size(), 1u);
        const auto& n = notifications.notifications.front();
        EXPECT_EQ(std::tuple(n.hour, n.minute, n.second), std::tuple(c.wantHour, c.wantMinute, c.wantSecond));
        // Each day is one bit, counted from Sunday as bit 0: Monday is 2 and Friday 32, and a
        // single notification carries both.
        EXPECT_EQ(n.dayOfWeek, 2 + 32);
        EXPECT_EQ(n.key, "7");
    }
}

TEST_F(NotificationPath, TheFiredAlarmIsTheOneWhoseNotificationComesFirst) {
    StartApp();
    // The records below name alarms by id, so the alarms themselves must be in the store for one
    // to be returned.
    ASSERT_TRUE(Store::Save(Alarm(1, 7, 0)));
    ASSERT_TRUE(Store::Save(Alarm(3, 8, 0)));
    EXPECT_FALSE(AlarmJikan_iOSAlarmMetadata::GetFiredAlarm()) << "nothing stored";
    auto& prefs = foundation::SaveData::Store();
    prefs.SetString(AlarmJikan_iOSAlarmMetadata::KEY, R"({"items":[]})");
    EXPECT_FALSE(AlarmJikan_iOSAlarmMetadata::GetFiredAlarm()) << "no records";
    foundation::ArrayJSON<AlarmJikan_iOSAlarmMetadata> plan;
    // Alarm 1 is listed first, but its 900 comes after the 60 of alarm 3, so the order of the list
    // does not decide. The third record also has 60, and alarm 3 is still the one expected.
    plan.items = {{1, false, {}, 900}, {3, false, {}, 60}, {1, true, {}, 60}};
    prefs.SetString(AlarmJikan_iOSAlarmMetadata::KEY, ToJsonText(plan));
    const auto fired = AlarmJikan_iOSAlarmMetadata::GetFiredAlarm();
    ASSERT_TRUE(fired);
    EXPECT_EQ(fired->ID, 3);
    // Text that cannot be read as a plan gives no alarm, just like a missing key or an empty list,
    // and raises no error.
    prefs.SetString(AlarmJikan_iOSAlarmMetadata::KEY, "not a plan");
    EXPECT_FALSE(AlarmJikan_iOSAlarmMetadata::GetFiredAlarm());
}

TEST_F(NotificationPath, OnASystemWithAnAlarmServiceTheNotificationCallsDoNothing) {
    // Replaces the iOS set by SetUp, and does so before the application starts.
    device.system.platform = "Android";
    StartApp();
    Plugin_iOS::addAlarm2("0_1", 1, 0, "t", "", "c", "wav");
    // The fake now says that a notice woke the application, so the false expected below shows that
    // the call does not pass this on here.
    notifications.wakeUpFromNotice = true;
    EXPECT_TRUE(notifications.notifications.empty());
    EXPECT_FALSE(Plugin_iOS::getWakeUpFromNotice());
}

}  // namespace
}  // namespace lark::alarms::testing
