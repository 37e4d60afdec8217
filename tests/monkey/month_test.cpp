// A month with a daily alarm at 07:00 for a returning user: each evening sleep mode, each morning
// the ring, the wake button, the home screen and a talk. Every ring must come at its minute, and
// after the first days nothing may grow: the heap, the scene's objects, components and routines,
// the listeners, the open files and the files in the data folder, each read at the same point of
// the morning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "alarms/editor/alarm_settings.h"
#include "alarms/store/alarm_store.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "whole_app.h"

namespace lark::monkey {
namespace {

constexpr int kDays = 31;
// The first days fill caches and pools; growth is measured against them.
constexpr int kWarmUpDays = 3;
constexpr int kBaselineDays = 4;
// What the heap may vary by from morning to morning without being growth.
constexpr std::size_t kHeapSlack = 64 * 1024;
constexpr const char* kSleepMode = "OyasumiMode";
const DateTime kFirstEvening{2027, 1, 4, 21, 0, 0};

class Month : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WholeApp::PackedTreeBuilt()) {
            GTEST_SKIP() << "the packed content tree is not built";
        }
    }

    // Lets the clock run to a local time, in one jump and then frame by frame for the last seconds.
    void SkipTo(const DateTime& local, double lastSeconds = 0) {
        const auto target = local.AsUtcInstant() - WholeApp::kTokyo;
        const auto jump = target - app.device.clock.Now() - std::chrono::duration<double>(lastSeconds);
        if (jump > std::chrono::seconds(0)) {
            app.App().Skip(std::chrono::duration<double>(jump).count());
        }
    }

    // Taps the first of these that is on the screen; false when none came within ten seconds.
    bool TapFirstShown(const std::vector<std::string>& paths) {
        bool tapped = false;
        app.App().RunUntil(
            [&] {
                for (const std::string& path : paths) {
                    SceneObject* object = app.App().Find(path);
                    if (object != nullptr && object->ActiveInHierarchy()) {
                        app.App().Tap(path);
                        tapped = true;
                        return true;
                    }
                }
                app.FinishVoices();
                return false;
            },
            10);
        return tapped;
    }

    WholeApp app;
};

TEST_F(Month, ADailyAlarmRingsAtItsMinuteEveryMorningAndNothingGrows) {
    app.SetLocal(kFirstEvening);
    ASSERT_TRUE(app.Boot()) << app.Log();
    alarms::AlarmInstance daily(7, 0, 0, true, true, true, true, true, true, true, true);
    daily.ID = 0;
    ASSERT_TRUE(foundation::SaveData::Alarm::Save(daily));
    alarms::Alarm_Settings::ScheduleAllAlarms();

    std::vector<Census> mornings;
    for (int day = 0; day < kDays; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        const DateTime evening = kFirstEvening.AddDays(day);
        DateTime bedtime = evening;
        bedtime.hour = 23;
        SkipTo(bedtime);
        foundation::StackSceneManager::SceneChange(kSleepMode);
        ASSERT_TRUE(app.App().RunUntilScene(kSleepMode, 10)) << app.Log();
        app.App().RunFor(2);

        DateTime ring = evening.AddDays(1);
        ring.hour = 7;
        ring.minute = 0;
        SkipTo(ring, 2);
        ASSERT_TRUE(app.App().RunUntil([&] { return app.scheduler.DeliverDue() > 0; }, 5));
        const auto heardAt = app.device.clock.Now();
        EXPECT_EQ(app.scheduler.RingOf(0),
                  std::chrono::floor<std::chrono::seconds>(ring.AsUtcInstant() - WholeApp::kTokyo));
        EXPECT_GE(heardAt, ring.AsUtcInstant() - WholeApp::kTokyo);
        EXPECT_LT(heardAt, ring.AsUtcInstant() - WholeApp::kTokyo + std::chrono::seconds(1))
            << "heard at " << WholeApp::LocalText(heardAt);
        ASSERT_TRUE(app.App().RunUntilScene(WholeApp::kRinging, 10)) << app.Log();
        app.App().RunFor(3);

        ASSERT_TRUE(TapFirstShown({"Canvas/Controls/NoSnoozeWakeup", "Canvas/Controls/Wakeup"})) << app.Log();
        ASSERT_TRUE(app.App().RunUntilScene(WholeApp::kHome, 30)) << app.Log();
        app.App().RunFor(5);
        // A talk or two: the character answers a touch.
        const Vec2 centre = app.device.system.screenSize * 0.5f;
        for (int talk = 0; talk < 1 + day % 2; ++talk) {
            app.App().TapAt(centre);
            for (int k = 0; k < 8; ++k) {
                app.FinishVoices();
                app.App().RunFor(1);
            }
        }
        app.ForgetRecordings();
        app.App().RunFor(1);
        mornings.push_back(app.Count());
        const Census& c = mornings.back();
        std::printf(
            "day %2d: heap %8zu KB, objects %5zu, components %5zu, routines %4zu, listeners %5lld, "
            "open files %3zu, data files %3zu, sounds %3zu, stored keys %3zu\n",
            day + 1, c.heapBytes / 1024, c.sceneObjects, c.components, c.routines,
            static_cast<long long>(c.listeners), c.openFiles, c.dataFiles, c.audioSources, c.storedKeys);
        std::fflush(stdout);
        // The next ring is tomorrow's, registered.
        EXPECT_EQ(app.scheduler.NextRing(), app.SoonestStoredRing());
        EXPECT_EQ(app.App().CaughtErrors(), 0u);
    }

    // Nothing after the first days exceeds what those days reached.
    Census limit;
    for (int day = kWarmUpDays; day < kWarmUpDays + kBaselineDays; ++day) {
        const Census& c = mornings[static_cast<std::size_t>(day)];
        limit.heapBytes = std::max(limit.heapBytes, c.heapBytes);
        limit.sceneObjects = std::max(limit.sceneObjects, c.sceneObjects);
        limit.components = std::max(limit.components, c.components);
        limit.routines = std::max(limit.routines, c.routines);
        limit.listeners = std::max(limit.listeners, c.listeners);
        limit.openFiles = std::max(limit.openFiles, c.openFiles);
        limit.dataFiles = std::max(limit.dataFiles, c.dataFiles);
        limit.audioSources = std::max(limit.audioSources, c.audioSources);
        limit.storedKeys = std::max(limit.storedKeys, c.storedKeys);
    }
    for (int day = kWarmUpDays + kBaselineDays; day < kDays; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        const Census& c = mornings[static_cast<std::size_t>(day)];
        EXPECT_LE(c.heapBytes, limit.heapBytes + kHeapSlack);
        EXPECT_LE(c.sceneObjects, limit.sceneObjects);
        EXPECT_LE(c.components, limit.components);
        EXPECT_LE(c.routines, limit.routines);
        EXPECT_LE(c.listeners, limit.listeners);
        EXPECT_LE(c.openFiles, limit.openFiles);
        EXPECT_LE(c.dataFiles, limit.dataFiles);
        EXPECT_LE(c.audioSources, limit.audioSources);
        EXPECT_LE(c.storedKeys, limit.storedKeys);
    }
}

}  // namespace
}  // namespace lark::monkey
