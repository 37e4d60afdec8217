#pragma once
// The profile panel and the language screen on the fake device: a stand-in home screen with the
// panel, the user dictionary, a speech engine and the lock screen, the shipped list of words a
// name may not hold, and Tokyo's clock on 2026-12-28.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/assets/resources.h"
#include "platform/core/date_time.h"
#include "platform/ui/widgets.h"
#include "settings/profile/user_setting.h"
#include "settings/profile/user_setting_layout.h"
#include "settings/settings_entry.h"
#include "support/driver.h"
#include "support/fake_keyguard.h"
#include "support/fake_speech_engine.h"
#include "support/fake_user_dictionary.h"

namespace lark::settings::testing {

namespace fs = std::filesystem;
namespace Profile = foundation::SaveData::UserSettings;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

inline constexpr const char* kPanel = "Canvas/UserSetting";
inline constexpr const char* kNGWords = "word\nばか\nアホ,\n";

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lark-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder / "resources" / "NGWords");
        std::ofstream(folder / "resources" / "NGWords" / "names.csv") << kNGWords;
        device.userDictionary = &dictionary;
        // The test playback is answered, so that no line waits for its clip past the test.
        engine = std::make_unique<lark::testing::FakeSpeechEngine>(device.messages, folder / "speech");
        device.speechEngine = engine.get();
        device.keyguard = &keyguard;
        foundation::SaveData::SetCurrentCharacterIdSource([this] { return characterId; });
        // 2026-12-28 12:00 in Tokyo.
        device.clock.SetNow(DateTime{2026, 12, 28, 3, 0, 0, 0}.AsUtcInstant());
    }
    ~ProfileTest() override {
        End();
        foundation::SaveData::SetCurrentCharacterIdSource({});
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Starts the application on the stand-in home screen; the scenes of the entry come too.
    void Start(const std::string& scene = "HomeScene") {
        std::map<std::string, SceneBuilder> scenes;
        entry::AddScenes(scenes);
        scenes.emplace("Empty", [](Scene&) {});
        scenes.emplace("AlarmJikan", [](Scene&) {});
        scenes.emplace("HomeScene", [](Scene&) {
            SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
            BuildUserSettingPanel(canvas);
        });
        app = std::make_unique<lark::testing::Driver>(device, std::move(scenes));
        assets::Resources::Of(app->Engine()).SetRoot(folder);
        app->Start("Empty");
        SceneObject& services = app->Engine().CreateObject("MainThreadHelper");
        services.AddComponent<foundation::MainThreadHelper>();
        app->Engine().KeepAcrossLoads(services);
        entry::Install();
        app->Engine().LoadScene(scene);
        app->Frames(2);
    }
    // Ends the run, as a restart does.
    void End() {
        if (app) {
            app->End();
            app.reset();
        }
        Profile::ClearCaches();
    }

    UserSetting& Panel() { return *UserSetting::singleton(); }
    // Opens the panel as the home menu does.
    void OpenPanel() {
        foundation::BackButton::Instance().Push(LARK_METHOD(&Panel(), UserSetting, OnClick_BackButton));
        Panel().Open();
        app->Frames(2);
    }
    // Taps, then lets the button's own pause pass.
    void Tap(const std::string& path) {
        app->Tap(path);
        app->RunFor(1.1);
    }
    // Types a name into the field and ends the editing.
    void EnterName(const std::string& name) {
        Panel().changeUserName->SetValue("");
        // A press waits until the field's watch for a keyboard from the last one is over.
        app->RunFor(foundation::LarkInputField::kSample * foundation::LarkInputField::kWaits);
        Tap(std::string(kPanel) + "/Name");
        app->Type(name);
        Panel().changeUserName->DeactivateInputField();
        app->Frames(2);
    }
    bool Shown(const std::string& path) {
        SceneObject* object = app->Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Names of the profile's dialogs that are open.
    std::vector<std::string> OpenDialogs() {
        std::vector<std::string> open;
        for (const char* name : {"ErrorNameIsEmpty", "ErrorHiraganaKatakana", "ErrorNumberIsNotAllowed",
                                 "ErrorNGWord", "UserSettingsHelpDialog", "KeyguradMessage"}) {
            if (Shown(std::string(kPanel) + "/" + name)) {
                open.emplace_back(name);
            }
        }
        return open;
    }

    fs::path folder;
    std::string characterId = "c001";
    lark::testing::FakeDevice device;
    lark::testing::FakeUserDictionary dictionary;
    lark::testing::FakeKeyguard keyguard;
    std::unique_ptr<lark::testing::FakeSpeechEngine> engine;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::settings::testing
