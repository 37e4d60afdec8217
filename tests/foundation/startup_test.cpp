/*
 * Boots the application on a fake device and checks which scene it reaches and which settings it
 * leaves behind. Launch installs the services the boot uses and starts the Startup scene, and
 * FirstScene then runs frames through the logos until another scene is active. Preferences are
 * filled before Launch, since the boot decides from them whether this is a first launch, a
 * returning user or one without a name. The last test leaves the fixture's app aside and follows
 * analytics events up to the consent decision.
 */
#include <gtest/gtest.h>

#include "alarms/ringing/alarm_receiver.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/startup/startup.h"
#include "platform/ui/text.h"
#include "support/driver.h"

namespace lark::foundation {
namespace {

class Boot : public ::testing::Test {
protected:
    void SetUp() override { device.system.language = "ja"; }
    void TearDown() override {
        // The app goes first, so the boot is no longer running when the services are replaced.
        // They are shared by the process and would otherwise reach the next test.
        app.reset();
        Startup::SetServices({});
    }
    void Launch() {
        if (!initialised) {
            // The character's content is the content pipeline's to test: here it is ready at once.
            Startup::Services services;
            // The outer call starts the work and the function it returns answers whether it is
            // still busy. False at once means there is nothing to wait for.
            services.initialiseCharacter = [] { return std::function<bool()>([] { return false; }); };
            Startup::SetServices(services);
        }
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{{"Startup", BuildStartupScene},
                                                        {"CharacterSelection", [](Scene&) {}},
                                                        {"HomeScene", [](Scene&) {}}});
        app->ExpectErrors(100);  // the catalogue downloads fail: no content server here
        app->Start("Startup");
    }
    // The scene the boot opens, and how long the logos took.
    std::string FirstScene() {
        const double began = app->Engine().Time().unscaledTime;
        auto* startup = app->Engine().FindObjectOfType<Startup>();
        // Waits in two parts: until the boot reaches its last phase, which gives the logo time,
        // and then until the scene has changed. If it never changes, the name returned is still
        // Startup and the caller's comparison fails.
        EXPECT_TRUE(app->RunUntil(
            [&] {
                return startup == nullptr || startup->Phase() == Startup::StartupPhase::GoToSelectionScene;
            },
            10));
        logoSeconds = app->Engine().Time().unscaledTime - began;
        app->RunUntil([&] { return app->Engine().ActiveScene().Name() != "Startup"; }, 10);
        return app->Engine().ActiveScene().Name();
    }
    // -1 stands for a key that was never written.
    int Pref(const std::string& key) { return device.preferences.GetInt(key, -1); }
    float LogoAlpha(const std::string& name) {
        return app->Find("Canvas/" + name)->GetComponent<ui::Text>()->colour.a;
    }

    // Declared before app and so destroyed after it, because the driver works on this device until
    // its end.
    lark::testing::FakeDevice device;
    std::unique_ptr<lark::testing::Driver> app;
    double logoSeconds = 0;
    bool initialised = false;  // a test installed its own services
};

TEST_F(Boot, AFirstLaunchOnAJapaneseDeviceChoosesJapaneseAndOpensTheSelection) {
    device.recogniser.systemLanguage = "日本語";
    Launch();
    EXPECT_EQ(FirstScene(), "CharacterSelection");
    EXPECT_LE(logoSeconds, 2.1) << "both logos within two seconds";
    EXPECT_GE(logoSeconds, 1.5) << "both logos are shown";
    EXPECT_EQ(Pref("c001MENU"), 0);
    EXPECT_EQ(Pref("c001JIMAKU_HYOUJI"), 0);
    // The recogniser code checked below, ja-JP, belongs to this 0.
    EXPECT_EQ(Pref("c001VOICE_RECOGNITION_LANGUAGE"), 0);
    EXPECT_EQ(Pref("FirstLangulageCheck"), 1);
    EXPECT_FALSE(device.preferences.HasKey("OpenEnglishTutorial"));
    EXPECT_EQ(device.recogniser.GetRecognizerLanguage(), "ja-JP");
    EXPECT_EQ(Pref("LOGIN_COUNT"), -1) << "no login is counted without a name";
    EXPECT_TRUE(device.activity.keepScreenOn);
}

TEST_F(Boot, AFirstLaunchOnAnEnglishDeviceChoosesEnglishMenusAndTheTutorial) {
    device.recogniser.systemLanguage = "English";
    Launch();
    EXPECT_EQ(FirstScene(), "CharacterSelection");
    EXPECT_EQ(Pref("c001MENU"), 1);
    EXPECT_EQ(Pref("OpenEnglishTutorial"), 1);
    // The menu turns English, but this key stays unwritten and speech recognition stays Japanese.
    EXPECT_FALSE(device.preferences.HasKey("c001JIMAKU_HYOUJI"));
    EXPECT_EQ(Pref("c001VOICE_RECOGNITION_LANGUAGE"), 0);
    EXPECT_EQ(device.recogniser.GetRecognizerLanguage(), "ja-JP");
    EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::English);
}

TEST_F(Boot, AReturningUserIsCountedAndGoesHome) {
    // Pairs of stored and expected counts: a stored 0 ends at 2, not at 1, while 5 simply becomes
    // 6.
    for (auto [stored, counted] : {std::pair{0, 2}, std::pair{5, 6}}) {
        device.preferences.SetInt("FirstLangulageCheck", 1);
        device.preferences.SetString("c001UserSetting-Name", "たろう");
        device.preferences.SetInt("c001MENU", 1);
        // 9 selects en-GB, which shows that the stored choice is applied and not the Japanese
        // default.
        device.preferences.SetInt("c001VOICE_RECOGNITION_LANGUAGE", 9);
        device.preferences.SetInt("LOGIN_COUNT", stored);
        Launch();
        EXPECT_EQ(FirstScene(), "HomeScene");
        EXPECT_EQ(Pref("LOGIN_COUNT"), counted);
        EXPECT_EQ(device.recogniser.GetRecognizerLanguage(), "en-GB");
        EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::English);
        // Ends this run so that the next round boots afresh on the same device, whose preferences
        // carry over unless set again.
        app.reset();
    }
}

TEST_F(Boot, ALaterLaunchWithoutANameAppliesNoDefaultsAgain) {
    // This mark alone holds back the first-launch defaults. The device is English and there is no
    // name, yet MENU stays 0 and no tutorial is noted.
    device.preferences.SetInt("FirstLangulageCheck", 1);
    device.recogniser.systemLanguage = "English";
    device.preferences.SetInt("c001MENU", 0);
    Launch();
    EXPECT_EQ(FirstScene(), "CharacterSelection");
    EXPECT_EQ(Pref("c001MENU"), 0);
    EXPECT_FALSE(device.preferences.HasKey("OpenEnglishTutorial"));
}

TEST_F(Boot, ALaunchByARingingAlarmShowsNoLogoAndOpensNothing) {
    // The wake-up comes before the boot starts, or while the first logo is up.
    for (bool beforeStart : {true, false}) {
        // Set before Launch in both rounds, so the second starts with false whatever the first
        // left behind.
        alarms::LarkAlarmReceiver::alarmReceived = beforeStart;
        Launch();
        if (!beforeStart) {
            // 0.3 seconds falls within the first logo, so the alarm arrives in the middle of a
            // phase.
            app->RunFor(0.3);
            EXPECT_GT(LogoAlpha("LogoFarland"), 0) << "the first logo was up";
            alarms::LarkAlarmReceiver::alarmReceived = true;
        }
        // The two logos take about two seconds, so after five the boot would long have opened a
        // scene if the alarm had not stopped it.
        app->RunFor(5);
        EXPECT_EQ(app->Engine().ActiveScene().Name(), "Startup") << beforeStart;
        EXPECT_FALSE(app->Find("Canvas/LogoFarland")->ActiveSelf()) << beforeStart;
        EXPECT_EQ(LogoAlpha("LogoLive2D"), 0) << "the phases stop where they are";
        EXPECT_TRUE(device.activity.keepScreenOn);
        app.reset();
    }
}

TEST_F(Boot, TheApplicationsLogoComesFirstAndTheKitsSecond) {
    Launch();
    int farlandFrame = -1;
    int kitFrame = -1;
    for (int frame = 0; frame < 200 && kitFrame < 0; ++frame) {
        app->Frame();
        // Records just the first frame in which the logo is visible; later frames must not move
        // the mark.
        if (farlandFrame < 0 && LogoAlpha("LogoFarland") > 0) {
            farlandFrame = frame;
        }
        if (LogoAlpha("LogoLive2D") > 0) {
            kitFrame = frame;
            EXPECT_EQ(LogoAlpha("LogoFarland"), 0) << "one logo at a time";
        }
    }
    ASSERT_GE(farlandFrame, 0);
    // Also fails when the second logo never appears, because kitFrame is then still -1.
    EXPECT_LT(farlandFrame, kitFrame);
}

TEST_F(Boot, TheBootWaitsForTheCharactersContent) {
    bool busy = true;
    Startup::Services services;
    services.initialiseCharacter = [&] { return std::function<bool()>([&] { return busy; }); };
    Startup::SetServices(services);
    // Without this, Launch would replace these services with the ones that are ready at once.
    initialised = true;
    Launch();
    // Four seconds outlast the logos, so by now only the character's content can be holding the
    // boot back.
    app->RunFor(4);
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "Startup");
    busy = false;
    EXPECT_EQ(FirstScene(), "CharacterSelection");
}

TEST_F(Boot, AFailingStepStillLeadsToTheFirstScreen) {
    Startup::Services services;
    services.initialiseCharacter = []() -> std::function<bool()> {
        // Both steps throw, one while starting the character and one while installing the tag
        // processor. The boot has to get past either and still write the language settings.
        throw std::runtime_error("no speech engine");
    };
    services.installTagProcessor = [] { throw std::runtime_error("no tag processor"); };
    Startup::SetServices(services);
    initialised = true;
    Launch();
    EXPECT_EQ(FirstScene(), "CharacterSelection");
    EXPECT_EQ(Pref("FirstLangulageCheck"), 1) << "the languages were still chosen";
}

TEST_F(Boot, NoEventReachesTheClientBeforeTheConsentRuleAndTheRuleRunsOnce) {
    struct Case {
        const char* country;
        int mode;
        bool collected;
    };
    // Country, expected GDPR value and whether events are collected. An unknown country is treated
    // like a European one, and lower case works as well.
    for (const Case& c : {Case{"de", 1, false}, Case{"", 1, false}, Case{"JP", 0, true}}) {
        // A new device for each case, because the rule leaves its marks in the preferences and
        // would not run again.
        lark::testing::FakeDevice fresh;
        fresh.system.country = c.country;
        lark::testing::Driver run(fresh, {{"Empty", [](Scene&) {}}});
        run.Start("Empty");
        FirebaceDataSend::Init();
        FirebaceDataSend::DataSendTalkBase("Time", "now");
        FirebaceDataSend::DataSend("StartUpData");
        fresh.analytics.collection = true;  // even a client left collecting gets nothing yet
        EXPECT_TRUE(fresh.analytics.events.empty()) << c.country;
        // Emptied again so that the check below sees what the rule decided: a client told not to
        // collect holds false, an undecided one holds nothing.
        fresh.analytics.collection.reset();

        Startup_GetDeviceSettiong::InstantiateGetDeviceSetting();
        run.Frame();
        EXPECT_EQ(fresh.preferences.GetInt("GDPR", -1), c.mode) << c.country;
        EXPECT_EQ(fresh.analytics.collection, std::optional<bool>(c.collected)) << c.country;
        EXPECT_EQ(fresh.analytics.events.size(), c.collected ? 1u : 0u) << "held events follow the decision";
        EXPECT_EQ(fresh.preferences.GetInt("FIREBASE_GDPRCHECK", -1), 0);

        // Running the rule again for DE would set GDPR back to 1, so the 0 chosen by the user
        // shows that it was skipped.
        fresh.system.country = "DE";
        SaveData::UserSettings::LanguageSetting::SetFirebaseDataTransmission(0);
        Startup_GetDeviceSettiong::InstantiateGetDeviceSetting();
        run.Frame();
        EXPECT_EQ(fresh.preferences.GetInt("GDPR", -1), 0) << "the rule runs once; the user's choice stays";
    }
}

}  // namespace
}  // namespace lark::foundation
