#pragma once
// The program as it is assembled, on the fake device, with the content coming from the packed
// server tree: the boot, the first-run scene, the selection screen and the home screen are the
// real ones. The ringing scene is a plain stand-in, as no alarm rings here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/assembly.h"
#include "closet/selection/character_selection.h"
#include "content/characters/character_asset.h"
#include "platform/desktop/settings_file.h"
#include "platform/ui/widgets.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_speech_engine.h"

namespace lark::closet::testing {

namespace fs = std::filesystem;

inline const fs::path kPacked = LARK_PACKED_DIR;
inline constexpr const char* kDecide = "CharacterSelection/Canvas/Decide";
inline constexpr const char* kBack = "CharacterSelection/Canvas/Header/Back";
inline constexpr const char* kQuestion = "CharacterSelection/Canvas/Question";
inline constexpr const char* kQuestionYes = "CharacterSelection/Canvas/Question/Yes";
inline constexpr const char* kSizePanel = "CharacterSelection/Canvas/DownloadSize";
inline constexpr const char* kSizeYes = "CharacterSelection/Canvas/DownloadSize/Yes";
inline constexpr const char* kChangeYes =
    "CharacterSelection/ChangeCharacterConfirmationMessage/Window/Panel/Yes";
inline constexpr const char* kChangeNo =
    "CharacterSelection/ChangeCharacterConfirmationMessage/Window/Panel/No";
inline constexpr const char* kProfileLater =
    "Canvas/LetUserDecideWhetherToInsertUserInformationOrNotMessage/Panel/No";
inline constexpr const char* kProfileEnter =
    "Canvas/LetUserDecideWhetherToInsertUserInformationOrNotMessage/Panel/Yes";
inline constexpr const char* kProfilePanel = "Canvas/UserSetting";
inline constexpr const char* kIntroductionPanel = "Canvas/Introduction/Panel";

inline fs::path FreshFolder() {
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() /
                            ("lark-selection-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kPacked / "server" / "dummy.txt") || !fs::exists(LARK_SHIPPED_SETTINGS)) {
            GTEST_SKIP() << "the packed content tree is not built";
        }
        device.system.dataFolder = (root / "data").string();
        device.system.cacheFolder = (root / "cache").string();
        device.system.version = LARK_VERSION;
        device.system.developmentBuild = true;
        device.alarmScheduler = &alarms;
        device.speechEngine = &engine;
    }
    void TearDown() override {
        if (app) {
            app->End();
        }
        app.reset();
        std::error_code error;
        fs::remove_all(root, error);
    }

    // Makes the program; a second call is the next start of it on the same device.
    void Make() {
        if (app) {
            app->End();
            app.reset();
        }
        auto scenes = app::SceneTable();
        scenes["AlarmJikan"] = [](Scene&) { ui::Screen("Canvas").Build(nullptr); };
        app = std::make_unique<lark::testing::Driver>(device, scenes);
        app::ConfigureRuntime(app->Engine(), kPacked / "shipped");
        const auto settings = desktop::LoadSettings({}, LARK_SHIPPED_SETTINGS, root / "none.conf");
        app::ConnectSubsystems(
            {"file://" + (kPacked / "server").string(), settings.speechDataPassword, kPacked / "shipped"});
    }

    // A fresh start up to the selection in its first-run mode, ready for a decision.
    void BootToSelection() {
        Make();
        app->Start(app::kFirstScene);
        ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
    }

    // Runs until the condition holds; the speech engine finishes each download it is given, with
    // success unless the test says otherwise.
    bool RunUntilDone(const std::function<bool()>& condition) {
        return app->RunUntil([&] {
            if (engine.downloads.size() > finishedDownloads) {
                ++finishedDownloads;
                engine.FinishDownload(downloadsSucceed);
            }
            return condition();
        });
    }

    // The whole first run with the shipped character and no profile, up to the home screen.
    void CompleteFirstRun() {
        BootToSelection();
        TapWhenShown(kDecide);
        TapWhenShown(kQuestionYes);
        TapWhenShown(kSizeYes);
        ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileLater); }));
        TapWhenShown(kProfileLater);
        ASSERT_TRUE(app->RunUntilScene("HomeScene"));
        app->Frames(2);
    }

    // Opens the selection over the home screen as the home menu does, ready for a decision.
    void OpenOverHome() {
        CharacterSelectionTeleporter::InstantiateTeleporter(nullptr);
        ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
    }

    static std::string IconOf(const std::string& id) {
        return std::string("CharacterSelection/Canvas/Strip/Scroll/Content/Icon-") + id;
    }

    bool Shown(const std::string& path) {
        SceneObject* object = app->Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    // Taps once the object is on the screen and the buttons take taps again.
    void TapWhenShown(const std::string& path) {
        ASSERT_TRUE(app->RunUntil([&] { return Shown(path); })) << path << Log();
        app->RunFor(kButtonPause);
        app->Tap(path);
    }

    // The run's log, for a failure's message.
    std::string Log() const {
        std::string lines;
        for (const std::string& line : app->LogLines()) {
            lines += "\n  " + line;
        }
        return lines;
    }

    CharacterSelection& Screen() { return *CharacterSelection::instance(); }
    std::string Selected() {
        auto& selected = Screen().CurrentlySelectedCharacterAsset;
        return selected ? selected->characterID : std::string();
    }
    std::string Current() {
        const auto current = content::CharacterAsset::CurrentCharacter();
        return current ? current->characterID : std::string();
    }

    static constexpr double kButtonPause = 1.1;

    fs::path root = FreshFolder();
    lark::testing::FakeDevice device;
    lark::testing::FakeAlarmScheduler alarms{device.clock, device.messages};
    lark::testing::FakeSpeechEngine engine{device.messages, root / "speech"};
    std::size_t finishedDownloads = 0;
    bool downloadsSucceed = true;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::closet::testing
