// The boot as the program assembles it: the real table of scenes, the settings handed to the
// subsystems and the content fetched from the packed tree, on the fake device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "app/application.h"
#include "app/assembly.h"
#include "content/content_settings.h"
#include "content/neighbours.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/startup/startup.h"
#include "platform/desktop/settings_file.h"
#include "platform/desktop/web_curl.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "voice/speech/text_to_speech.h"

namespace lark::app {
namespace {

namespace fs = std::filesystem;

const fs::path kPacked = LARK_PACKED_DIR;
// Where a boot with empty data folders comes to rest, since no earlier choice is saved there.
constexpr const char* kFirstRunScene = "CharacterSelection";

// The process id keeps parallel test programs apart and the counter keeps the tests of one program
// apart, giving names such as lark-app-4711-0 and lark-app-4711-1. Process ids come round again,
// so a folder left by an earlier run is cleared before use.
fs::path MakeTestFolder() {
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() /
                            ("lark-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Joins the log into one text for a failure message, each line on a row of its own, so that a boot
// that stops short shows how far it got.
std::string Log(const testing::Driver& app) {
    std::string lines;
    for (const std::string& line : app.LogLines()) {
        lines += "\n  " + line;
    }
    return lines;
}

// Lines a clean boot writes at the error level: the analytics consent, which the development build
// reports at that level on purpose.
void ExpectOnlyKnownErrors(const testing::Driver& app) {
    for (const std::string& line : app.ErrorLines()) {
        // Matches a part of the line, so whatever surrounds the message does not matter.
        const bool known = line.find("データ送信を許可します") != std::string::npos;
        EXPECT_TRUE(known) << "unexpected error: " << line;
    }
}

TEST(Settings, WithNoArgumentsTheContentComesFromThePackedTree) {
    if (!fs::exists(LARK_SHIPPED_SETTINGS)) {
        GTEST_SKIP() << "the shipped settings are not built";
    }
    const fs::path folder = MakeTestFolder();
    // No arguments and a settings file that does not exist leave the shipped settings as the only
    // source.
    const auto settings = desktop::LoadSettings({}, LARK_SHIPPED_SETTINGS, folder / "none.conf");
    EXPECT_EQ(fs::weakly_canonical(settings.contentRoot.substr(std::string("file://").size())),
              fs::weakly_canonical(kPacked / "server"));
    EXPECT_FALSE(settings.speechDataPassword.empty());

    ConnectSubsystems({settings.contentRoot, settings.speechDataPassword, kPacked / "shipped"});
    EXPECT_FALSE(content::Settings().serverRoot.ends_with("/")) << "the content layer adds its own";
    EXPECT_TRUE(content::Settings().serverRoot.starts_with("file://"));
    fs::remove_all(folder);
}

// Members are destroyed in reverse order, so app, declared last, goes before the web, the alarms
// and the device it runs on. The alarms borrow the device's clock and messages and therefore have
// to follow it.
class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kPacked / "server" / "dummy.txt")) {
            GTEST_SKIP() << "the packed content tree is not built";
        }
        root = MakeTestFolder();
        device.system.dataFolder = (root / "data").string();
        device.system.cacheFolder = (root / "cache").string();
        device.system.version = LARK_VERSION;
        device.system.platform = "Linux";
        device.system.developmentBuild = true;
        device.system.version = LARK_VERSION;
        device.system.platform = "Linux";
        device.system.developmentBuild = true;
        device.system.platform = "Linux";
        device.system.developmentBuild = true;
        // The device receives plain pointers; the fixture keeps ownership and must outlive the
        // driver.
        device.realWeb = &web;
        device.alarmScheduler = &alarms;
        // The driver comes first because ConfigureRuntime needs its engine. Nothing is started
        // yet, so a test can look at the connected subsystems alone.
        app = std::make_unique<testing::Driver>(device, SceneTable());
        ConfigureRuntime(app->Engine(), kPacked / "shipped");
        // The root is given with a slash at its end on purpose: the settings are expected to hold
        // it without one.
        ConnectSubsystems(
            {"file://" + (kPacked / "server").string() + "/", "boot-test-password", kPacked / "shipped"});
    }
    void TearDown() override {
        // Ends the program before the folders it works in are deleted.
        app.reset();
        fs::remove_all(root);
    }

    // Runs the boot until the first-run screen is up.
    void BootToCharacterSelection() {
        app->Start(kFirstScene);
        ASSERT_TRUE(app->RunUntilScene(kFirstRunScene)) << Log(*app);
        ExpectOnlyKnownErrors(*app);
    }

    fs::path root;
    testing::FakeDevice device;
    // The program always has a scheduler; the boot's alarm receiver looks for it.
    testing::FakeAlarmScheduler alarms{device.clock, device.messages};
    desktop::CurlWeb web;
    std::unique_ptr<testing::Driver> app;
};

// Checks the wiring without starting a scene: each service is a callable that is empty until
// ConnectSubsystems fills it in.
TEST_F(Boot, TheSubsystemsLendEachOtherTheirServices) {
    EXPECT_EQ(voice::TextToSpeech::ZIP_PASSWORD.Get(), "boot-test-password");
    const content::ContentNeighbours& services = content::Neighbours();
    EXPECT_TRUE(services.restartSpeechEngine && services.isTTSDataExist && services.downloadSpeechData);
    EXPECT_TRUE(services.resetLineCatalogue && services.addLinesFromBundle && services.rebootGreeting);
    EXPECT_TRUE(services.activeCostume && services.hasPresenter && services.initPresenter);
    EXPECT_EQ(content::Settings().serverRoot, "file://" + (kPacked / "server").string());
}

TEST_F(Boot, AFirstStartPassesTheLogosAndAsksForTheCharacterSelection) {
    BootToCharacterSelection();
    // The default is 0, so reading 1 proves that the boot itself wrote the key.
    EXPECT_EQ(device.preferences.GetInt(foundation::Startup::kFirstLanguageCheckKey, 0), 1);
    for (const std::string& line : app->LogLines()) {
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
}

TEST(BootWithoutSound, TheSoundChannelsStaySilentAndTheBootGoesOn) {
    if (!fs::exists(kPacked / "server" / "dummy.txt")) {
        GTEST_SKIP() << "the packed content tree is not built";
    }
    const fs::path root = MakeTestFolder();
    testing::FakeDevice device;
    device.withoutAudio = true;
    device.system.dataFolder = (root / "data").string();
    device.system.cacheFolder = (root / "cache").string();
    device.system.version = LARK_VERSION;
    device.system.platform = "Linux";
    device.system.developmentBuild = true;
    desktop::CurlWeb web;
    device.realWeb = &web;
    testing::FakeAlarmScheduler alarms{device.clock, device.messages};
    device.alarmScheduler = &alarms;
    {
        // The inner block destroys the driver before the folder is removed below.
        testing::Driver app(device, SceneTable());
        ConfigureRuntime(app.Engine(), kPacked / "shipped");
        ConnectSubsystems({"file://" + (kPacked / "server").string(), "", kPacked / "shipped"});
        app.Start(kFirstScene);
        ASSERT_NE(foundation::SoundController::instance(), nullptr);
        // Asks for music while the boot is under way and no audio device exists; the request must
        // neither stop the boot nor log an error.
        foundation::SoundController::instance()->PlayBGM(foundation::BGM::HOME);
        ASSERT_TRUE(app.RunUntilScene(kFirstRunScene)) << Log(app);
        ExpectOnlyKnownErrors(app);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace lark::app
