#pragma once
// A running application on the fake device with the alarm scheduler, the wake-up receiver and
// stand-ins for the home and ringing screens. The clock is Tokyo's, set in local time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <random>

#include "alarms/editor/alarm_settings.h"
#include "alarms/ringing/alarm_receiver.h"
#include "alarms/store/alarm_store.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "foundation/threading/main_thread_helper.h"
#include "rule_time_zone.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_wav_player.h"

namespace lark::alarms::testing {

namespace Store = foundation::SaveData::Alarm;

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        device.alarmScheduler = &scheduler;
        device.wavPlayer = &wavPlayer;
        foundation::SaveData::SetCurrentCharacterIdSource([this] { return characterId; });
        foundation::Debug::SetDevelopmentBuild(true);
        SetLocal("2026-12-28 12:00:00");
    }
    void TearDown() override {
        app.reset();
        foundation::SaveData::SetCurrentCharacterIdSource({});
        foundation::Debug::SetDevelopmentBuild(false);
        std::filesystem::remove_all(folder);
    }

    // Starts on an empty scene; `scenes` adds to or replaces the stand-ins.
    void StartApp(std::map<std::string, SceneBuilder> extra = {}) {
        std::map<std::string, SceneBuilder> scenes;
        scenes.emplace("Empty", [](Scene&) {});
        scenes.emplace("HomeScene", [](Scene&) {});
        scenes.emplace("AlarmJikan", [](Scene&) {});
        for (auto& [name, builder] : extra) {
            scenes[name] = std::move(builder);
        }
        app = std::make_unique<lark::testing::Driver>(device, std::move(scenes));
        app->Start("Empty");
        SceneObject& services = app->Engine().CreateObject("MainThreadHelper");
        services.AddComponent<foundation::MainThreadHelper>();
        app->Engine().KeepAcrossLoads(services);
        AlarmReceiver::Ensure();
        app->Frame();
    }

    // The device's clock at a Tokyo local time.
    void SetLocal(const std::string& text) {
        device.clock.SetNow(ParseDateTime(text).AsUtcInstant() - kTokyo);
    }
    static std::string LocalText(Instant instant) {
        return DateTime::FromUtcInstant(instant + kTokyo).ToString();
    }

    // The registered rings as local times, by id.
    std::map<int, std::string> Rings() const {
        std::map<int, std::string> rings;
        for (const auto& [id, at] : scheduler.Rings()) {
            rings.emplace(id, LocalText(at));
        }
        return rings;
    }

    static AlarmInstance Alarm(int id, int hour, int minute, bool active = true) {
        AlarmInstance alarm(hour, minute, 5, active);
        alarm.ID = id;
        return alarm;
    }

    static constexpr std::chrono::hours kTokyo{9};

    // Each test its own folder, since tests run side by side; one level, so that removing it
    // leaves nothing (a parameterised test's name holds a slash).
    static std::filesystem::path MakeFolder() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return std::filesystem::temp_directory_path() /
               ("lark-alarms-" + std::to_string(std::random_device{}()) + "-" + name);
    }

    std::filesystem::path folder = MakeFolder();
    std::string characterId = "c001";
    lark::testing::FakeDevice device;
    lark::testing::FakeAlarmScheduler scheduler{device.clock, device.messages};
    lark::testing::FakeWavPlayer wavPlayer{device.messages, (folder / "private").string()};
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::alarms::testing
