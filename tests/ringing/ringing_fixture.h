/*
 * Builds a whole app on fake hardware for the ringing tests. The constructor fills the device with
 * a folder, a scheduler, a WAV player and one character; StartApp then adds the scenes and the
 * services that outlive them, and lines are loaded as bundles after that. RingAt takes an alarm
 * from the store through the scheduler to the ringing screen, and the small readers turn the
 * result into plain text or numbers. Times in tests are written as local time at UTC+9, while the
 * fake clock holds UTC. The member order matters, since later members refer to earlier ones.
 */
#pragma once
// The ringing screen, sleep mode, the timer and the stopwatch on the fake device: the real scenes,
// a plain home screen, the wake-up receiver and scheduler, and a character whose lines are all
// recorded clips of known lengths, kept in bundles in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alarms/editor/alarm_settings.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/ringing/alarm_message_manager.h"
#include "alarms/ringing/alarm_receiver.h"
#include "alarms/ringing/ringing_entry.h"
#include "alarms/store/alarm_store.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/assets/bundle_archive.h"
#include "platform/assets/resources.h"
#include "platform/core/json.h"
#include "stage/serifu/home_serifu_box.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_wav_player.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"
#include "voice/wav/wav_utility.h"

namespace lark::ringing::testing {

namespace fs = std::filesystem;
namespace Store = foundation::SaveData::Alarm;
using alarms::AlarmInstance;

inline constexpr const char* kFunctionBundle = "c001_f_voice";
// The set's id and the bundle name below belong together: the same words, with underscores for the
// dots.
inline constexpr const char* kVoiceSet = "c001.alarm.set";
inline constexpr const char* kVoiceSetBundle = "c001_alarm_set";

// One line of a group: a recorded clip of this many seconds, whose text is the line's id.
struct TestLine {
    // The constructor lets tests write short brace lists and leave out the later values.
    TestLine(std::string id, std::string group, double seconds = 1, bool skipOhayou = false,
             std::string text = "")
        : id(std::move(id)),
          group(std::move(group)),
          seconds(seconds),
          skipOhayou(skipOhayou),
          text(std::move(text)) {}
    std::string id;
    // Empty for lines that are reached through an alarm's slot instead of a group.
    std::string group;
    double seconds = 1;
    bool skipOhayou = false;
    // The subtitle; the id when empty.
    std::string text;
};

// Writes one line as it stands in a script bundle. It has a single phrase, whose clipName is the
// line's id; LoadLines stores the clip under the same name, and the two must agree for the clip to
// be found.
inline Json LineJson(const TestLine& line, const std::string& inAppID) {
    const std::string text = line.text.empty() ? line.id : line.text;
    Json json = {{"id", line.id},
                 {"inAppID", inAppID},
                 {"characterID", "c001"},
                 {"text", text},
                 {"isSkipOhayou", line.skipOhayou},
                 {"phrazeList", Json::array({{{"type", 1}, {"clipName", line.id}, {"text", text}}})}};
    // The key is left out entirely for a line without a group.
    if (!line.group.empty()) {
        json["_useDescription"] = line.group;
    }
    return json;
}

// "2026-12-28 06:59:58" as a date and time.
inline DateTime ParseDateTime(const std::string& text) {
    DateTime value;
    // The text must have exactly this form: reading stops at the first mismatch, and the remaining
    // fields keep their defaults without an error.
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &value.year, &value.month, &value.day, &value.hour,
                &value.minute, &value.second);
    return value;
}

inline device::AudioClip Silence(double seconds, const std::string& name) {
    device::AudioClip clip;
    clip.name = name;
    // A thousand samples a second keep the clips small and the lengths easy to follow: 1.5 s is
    // 1500 samples.
    clip.rate = 1000;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * clip.rate), 0.0f);
    return clip;
}

// Loads a clip bundle and its script bundle holding the lines, in this order.
inline void LoadLines(const std::string& bundle, const std::string& inAppID,
                      const std::vector<TestLine>& lines, bool addToCatalogue) {
    // Both bundles are built and then parsed again, so the tests go through the real archive
    // reader.
    assets::BundleWriter clips(bundle);
    Json list = Json::array();
    for (const TestLine& line : lines) {
        clips.Add(assets::AssetType::Audio, line.id,
                  voice::WavUtility::FromAudioClip(Silence(line.seconds, line.id)));
        // The place in this list is the index that an alarm's slot refers to, so reordering lines
        // changes what the slots say.
        list.push_back(LineJson(line, inAppID));
    }
    // Registering the bundle as loaded means that nothing has to be fetched for it.
    content::AssetBundleManager::AddLoadedBundle(
        std::make_shared<const assets::BundleArchive>(assets::BundleArchive::Parse(clips.Build())));
    const std::string scriptName = bundle + "_script";
    assets::BundleWriter script(scriptName);
    script.Add(assets::AssetType::LineList, "KakinFlag", Json{{"speakParts", list}}.dump());
    content::AssetBundleManager::AddLoadedBundle(
        std::make_shared<const assets::BundleArchive>(assets::BundleArchive::Parse(script.Build())));
    // Only lines with a group need the catalogue, which finds them by what they are for. A voice
    // set stays out of it and is reached by item id and index.
    if (addToCatalogue) {
        voice::UseDescriptionSet::AddSpeakPartToUseDescDic(scriptName);
    }
}

// Each test gets its own device, folder and app. The app is not started here, so a derived fixture
// can choose what is loaded and a test can still change the device first.
class RingingTest : public ::testing::Test {
protected:
    static fs::path MakeFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one. A folder left by an earlier process with the same id is emptied
        // first.
        const fs::path made = fs::temp_directory_path() / ("lark-ringing-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(counter++));
        fs::remove_all(made);
        fs::create_directories(made / "private");
        return made;
    }

    RingingTest() {
        device.system.dataFolder = (folder / "private").string();
        device.system.cacheFolder = (folder / "cache").string();
        // The device only points to the two fakes; they are members of this fixture and live as
        // long as it does.
        device.alarmScheduler = &scheduler;
        device.wavPlayer = &wavPlayer;
        content::CharacterAsset character;
        character.characterID = "c001";
        character.functionBundleName = "c001.f.voice";
        character.defaultLive2DBundleName = "c001_f_costume.Robe";
        // The framing values are unlike round defaults, so a test can tell that they came from the
        // character.
        character.alarmLive2DOrthographicSize = 0.8;
        character.alarmLive2DPositionY = -0.25;
        content::CharacterAssetList list;
        list.CharacterList = {character};
        // The character list reaches the app as JSON in the preferences, so it has to be there
        // before the app starts.
        device.preferences.SetString(content::CharacterAssetList::KEY, ToJsonText(list));
        // This switch is global to the process, and so the destructor turns it off again for the
        // tests that follow.
        foundation::Debug::SetDevelopmentBuild(true);
        // Two seconds before seven, the time at which most alarms here are set.
        SetLocal("2026-12-28 06:59:58");
    }
    ~RingingTest() override {
        // The app is ended and destroyed before its folder is deleted. It is null when a test
        // never called StartApp.
        if (app) {
            app->End();
        }
        app.reset();
        foundation::Debug::SetDevelopmentBuild(false);
        std::error_code error;
        // The overload with an error code does not throw on a failed delete, which in a destructor
        // would end the program.
        fs::remove_all(folder, error);
    }

    // The real scenes of the family, a plain home screen and a screen to start from.
    void StartApp() {
        std::map<std::string, SceneBuilder> scenes;
        alarms::ringing::AddScenes(scenes);
        scenes.emplace("Empty", [](Scene&) {});
        // The home screen is empty: the tests only need to see that it was reached.
        scenes.emplace("HomeScene", [](Scene&) {});
        app = std::make_unique<lark::testing::Driver>(device, std::move(scenes));
        content::ContentSettings settings;
        // The bundle cache lies inside the test's own folder, so it starts empty.
        settings.shippedFolder = folder / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
        // A short tune under the name the ringing screen asks for.
        fs::create_directories(folder / "shipped" / "resources");
        {
            // The inner block closes the stream, so the whole tune is on disk before anything can
            // ask for it.
            std::ofstream tune(folder / "shipped" / "resources" / "B_02_アラーム.wav", std::ios::binary);
            tune << voice::WavUtility::FromAudioClip(Silence(2, "B_02_アラーム"));
        }
        // The root is the folder above resources, and it is set before the first scene starts.
        assets::Resources::Of(app->Engine()).SetRoot(folder / "shipped");
        app->Start("Empty");
        alarms::ringing::Install();
        SceneObject& services = app->Engine().CreateObject("MainThreadHelper");
        services.AddComponent<foundation::MainThreadHelper>();
        // A ring replaces the current scene, so the services are kept across loads or they would
        // be gone with it.
        app->Engine().KeepAcrossLoads(services);
        alarms::AlarmReceiver::Ensure();
        SceneObject& sound = app->Engine().CreateObject("Sound");
        auto& controller = sound.AddComponent<foundation::SoundController>();
        // Two seconds of silence stand for the jingle; tests count its starts and do not listen to
        // it.
        controller.jingleTimer = std::make_shared<const device::AudioClip>(Silence(2, "jingle"));
        app->Engine().KeepAcrossLoads(sound);
        app->Frame();
    }

    // The character's own groups, and a voice set of two alarm lines of 1.5 s and 3 s.
    void LoadCharacterLines() {
        // The second value of each entry is the group under which the app looks for the line, so
        // it must be spelt exactly as the app asks for it.
        LoadLines(kFunctionBundle, "c001.f.voice",
                  {{"ohayo1", "おはよう", 1},
                   {"date1", "日時読み上げ", 1},
                   {"ganba1", "がんばろう", 1},
                   {"snooze1", "スヌーズ受付", 1},
                   {"bday1", "誕生日", 1}},
                  true);
        // By slot index, 0 is al1, 1 is al2 and 2 is al3, which alone is marked to skip the
        // greeting.
        LoadLines(kVoiceSetBundle, kVoiceSet, {{"al1", "", 1.5}, {"al2", "", 3.0}, {"al3", "", 1.0, true}},
                  false);
    }

    void SetLocal(const std::string& text) {
        // Takes nine hours off to get UTC: 06:59:58 on the 28th becomes 21:59:58 on the 27th.
        device.clock.SetNow(ParseDateTime(text).AsUtcInstant() - kTokyo);
    }
    std::string LocalNow() const { return LocalText(device.clock.Now()); }
    static std::string LocalText(Instant instant) {
        // The reverse of SetLocal, so times come out in the form in which the tests write them.
        return DateTime::FromUtcInstant(instant + kTokyo).ToString();
    }
    // Gives the waiting rings by alarm id in local time, ready to compare with a written map.
    std::map<int, std::string> Rings() const {
        std::map<int, std::string> rings;
        for (const auto& [id, at] : scheduler.Rings()) {
            rings.emplace(id, LocalText(at));
        }
        return rings;
    }

    // A snooze of 0 minutes makes an alarm that offers none.
    static AlarmInstance Alarm(int id, int hour, int minute, int snooze = 5) {
        AlarmInstance alarm(hour, minute, snooze, true);
        alarm.ID = id;
        return alarm;
    }
    // An alarm whose slots name lines of the test voice set, by slot number and line index.
    static AlarmInstance WithSlots(AlarmInstance alarm, const std::map<int, int>& slots) {
        // Slots are numbered from 1 and lines from 0. Slots that are not named stay as the alarm
        // had them.
        for (const auto& [slot, index] : slots) {
            alarm.SlotItemId(slot) = kVoiceSet;
            alarm.SlotSerifuIndex(slot) = index;
        }
        return alarm;
    }

    // Stores and schedules the alarm, then lets the scheduler deliver its ring.
    void RingAt(const AlarmInstance& alarm, const std::string& justBefore) {
        // The order matters: the alarm has to be in the store before scheduling reads it, and the
        // clock is moved close to the ring only once it is registered. The time given must lie
        // less than ten seconds before the alarm, as that is how long the wait runs. A failed
        // ASSERT leaves only this helper, and the test itself goes on.
        ASSERT_TRUE(Store::Save(alarm));
        alarms::Alarm_Settings::ScheduleAllAlarms();
        SetLocal(justBefore);
        ASSERT_TRUE(app->RunUntil([&] { return scheduler.DeliverDue() > 0; }, 10));
        ASSERT_TRUE(app->RunUntilScene("AlarmJikan", 5));
        app->Frames(2);
    }

    // Valid only while the ringing screen exists, since the instance is used without a null check.
    alarms::AlarmMessageManager& Screen() { return *alarms::AlarmMessageManager::instance(); }
    std::string Subtitle() {
        auto* box = stage::Home_SerifuBox::Instance();
        // Empty when the scene has no speech bubble, so it can be polled during scene changes.
        return box ? box->text() : "";
    }
    // How often the timer jingle has been started.
    int Jingles() {
        auto* sound = foundation::SoundController::instance();
        return sound ? device.audio.PlayCount(sound->jingleAudioSource()) : 0;
    }
    // Opens a screen from the home screen, as the home menu does.
    void OpenFromHome(const std::string& scene) {
        // The home screen is loaded first so that the opened screen has it to go back to.
        app->Engine().LoadScene("HomeScene");
        app->Frames(2);
        foundation::StackSceneManager::SceneChange(scene);
        ASSERT_TRUE(app->RunUntilScene(scene, 5));
        app->Frames(2);
    }
    std::string SceneName() { return app->Engine().ActiveScene().Name(); }
    // The ids of the clips the WAV player was handed, in order.
    std::vector<std::string> WavClips() const {
        std::vector<std::string> names;
        for (const auto& play : wavPlayer.plays) {
            // Only the file's name is kept, because the folder differs with every test.
            names.push_back(fs::path(play.path).filename().string());
        }
        return names;
    }

    static constexpr std::chrono::hours kTokyo{9};

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // WAV player needs its path, the two fakes follow the device whose clock and messages they
    // use, and the app comes last so that it goes before everything it runs on.
    fs::path folder = MakeFolder();
    lark::testing::FakeDevice device;
    lark::testing::FakeAlarmScheduler scheduler{device.clock, device.messages};
    lark::testing::FakeWavPlayer wavPlayer{device.messages, (folder / "private").string()};
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::ringing::testing
