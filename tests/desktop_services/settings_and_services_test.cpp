// The settings files and the small services: analytics on disk, the browser's allowed addresses,
// the activity's answers.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/error.h"
#include "platform/desktop/activity_desktop.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/analytics_file.h"
#include "platform/desktop/browser_xdg.h"
#include "platform/desktop/settings_file.h"

namespace lark::desktop {
namespace {

// Gives a test its own directory under the system's temporary one, named with the steady clock's
// tick count so that a run does not meet another's leftovers. SettingsTest and AnalyticsTest are
// aliases of this class, so both kinds of test share this setup and clean-up.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lark-services-test-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is returned. A caller can therefore load it at once.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    std::filesystem::path dir_;
};

using SettingsTest = Folder;

TEST_F(SettingsTest, TheUsersFileAndThenTheCommandLineOverrideTheShippedOnes) {
    auto shipped = Write("lark.conf",
                         "# shipped\ncontent_root = content\nweb_site_root = https://site.example\n"
                         "speech_data_password = shipped-secret\n");
    // Besides one good override, this file holds a line without an equals sign and a key that is
    // not known. Neither may stop the load: the good line above them must still take effect.
    auto user = Write("user.conf", "web_site_root = https://mine.example/\nnonsense line\nunknown = 1\n");
    auto extra = Write("extra.conf", "speech_data_password = extra-secret\n");

    auto defaults = LoadSettings({}, shipped, user);
    // The relative "content" is resolved against the directory of the settings files and becomes a
    // file address ending in a slash.
    EXPECT_EQ(defaults.contentRoot, "file://" + (dir_ / "content").string() + "/");
    EXPECT_EQ(defaults.webSiteRoot, "https://mine.example/");
    EXPECT_EQ(defaults.speechDataPassword, "shipped-secret");
    EXPECT_FALSE(defaults.dataDirGiven);

    SettingsOptions options;
    options.contentRoot = "http://127.0.0.1:8000/root";
    options.settingsFiles = {extra};
    options.dataDir = dir_ / "data";
    options.alarmRing = R"({"alarmID":1})";
    auto given = LoadSettings(options, shipped, user);
    // The root was given without a final slash and comes back with one, so paths can be appended
    // directly: ".../root" becomes ".../root/".
    EXPECT_EQ(given.contentRoot, "http://127.0.0.1:8000/root/");
    // The file listed in the options outranks the shipped one, while keys it does not mention keep
    // their earlier values.
    EXPECT_EQ(given.speechDataPassword, "extra-secret");
    EXPECT_EQ(given.dataDir, dir_ / "data");
    EXPECT_TRUE(given.dataDirGiven);
    EXPECT_EQ(given.alarmRing, R"({"alarmID":1})");

    // The password travels by file only; the program's own parser reads the rest back (its test).
    for (const auto& argument : given.RelaunchArguments()) {
        EXPECT_EQ(argument.find("secret"), std::string::npos);
    }
    EXPECT_EQ(given.Describe().find("secret"), std::string::npos) << given.Describe();

    // A settings file asked for by name must exist. Going on without it would silently drop what
    // the caller wanted, so loading throws.
    SettingsOptions missing;
    missing.settingsFiles = {dir_ / "none.conf"};
    EXPECT_THROW(LoadSettings(missing, shipped, user), std::invalid_argument);
}

// A clock that stands still at midnight UTC on 29 December 2026, so the time written with an event
// can be compared as exact text. SleepFor returns true at once, without waiting.
class FixedClock : public device::Clock {
public:
    WallTime Now() const override {
        return WallTime(std::chrono::sys_days{std::chrono::December / 29 / 2026});
    }
    Duration Monotonic() const override { return {}; }
    bool SleepFor(Duration, std::stop_token) override { return true; }
};

using AnalyticsTest = Folder;

TEST_F(AnalyticsTest, WritesNothingUntilCollectionIsOnAndForgetsAtReset) {
    FixedClock clock;
    std::string firstId;
    {
        FileAnalytics analytics(clock, dir_);
        firstId = analytics.AppInstanceId();
        analytics.LogEvent("StartUpData", {{"FirstStartUp", "True"}});
        // By now the id has been asked for and an event logged, yet the directory must still be
        // empty: both have to stay in memory until SetCollectionEnabled is called.
        EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "written before collection was decided";
        // A refusal is a decision too. Events stay unwritten after it, but the id must outlive
        // this object, because the second one below has to find it again in the same directory.
        analytics.SetCollectionEnabled(false);
        analytics.LogEvent("StartUpData", {{"FirstStartUp", "True"}});
        EXPECT_FALSE(std::filesystem::exists(analytics.EventsFile()));
    }
    FileAnalytics analytics(clock, dir_);
    EXPECT_EQ(analytics.AppInstanceId(), firstId) << "the id of the first run was not kept";
    // Logged before this object is allowed to collect, so it must leave no trace. If it were
    // written, the file would hold two lines and the parse below would throw on the second.
    analytics.LogEvent("Dropped", {});
    analytics.SetCollectionEnabled(true);
    analytics.LogEvent("TalkData",
                       {{"EventID", "1"}, {"Time", "now"}, {"UserID", analytics.DeviceUniqueIdentifier()}});
    // A file that cannot be read turns into empty text here, on which the parse throws and so
    // fails the test.
    auto lines = posix::ReadFile(analytics.EventsFile()).value_or("");
    auto event = nlohmann::ordered_json::parse(lines);
    EXPECT_EQ(event["name"], "TalkData");
    EXPECT_EQ(event["time"], "2026-12-29T00:00:00Z");
    // ordered_json keeps the keys in the order of the file, where plain nlohmann::json would sort
    // them and hide a change of order.
    EXPECT_EQ(event["parameters"].begin().key(), "EventID") << "parameters lost their order";
    EXPECT_EQ(event["parameters"]["UserID"].get<std::string>().size(), 32u);

    analytics.ResetAnalyticsData();
    EXPECT_FALSE(std::filesystem::exists(analytics.EventsFile()));
    EXPECT_NE(analytics.AppInstanceId(), firstId);
}

// Every line carries at least a name, a time and a parameter, so 200 events come to far more than
// 4096 bytes and older ones have to be dropped along the way.
TEST_F(AnalyticsTest, TheFileStaysWithinItsBoundAndKeepsTheNewestWholeEvents) {
    FixedClock clock;
    constexpr std::uintmax_t kBound = 4096;
    FileAnalytics analytics(clock, dir_, kBound);
    analytics.SetCollectionEnabled(true);
    for (int i = 0; i < 200; ++i) {
        analytics.LogEvent("SceneTransitionData", {{"n", std::to_string(i)}});
    }
    EXPECT_LE(std::filesystem::file_size(analytics.EventsFile()), kBound);
    std::ifstream in(analytics.EventsFile());
    std::string line, last;
    while (std::getline(in, line)) {
        // accept reports bad JSON as false instead of throwing. A file trimmed at a byte position
        // in the middle of an event would leave a broken line and be caught here.
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        last = line;
    }
    EXPECT_EQ(nlohmann::json::parse(last)["parameters"]["n"], "199");
}

TEST(BrowserTest, OpensOnlyWebAddressesAndTheSitesPages) {
    XdgBrowser browser("file:///opt/lark/site/");
    // The scheme is compared without regard to case and needs a host after it. File addresses must
    // stay below the site's root once %2e is read as a dot: "/%2e%2e/" and "/.%2e/" climb out and
    // are refused, while "a%2ehtml" is a plain name with a dot in it and passes. A line break
    // anywhere refuses the address.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://lark.example/en/terms/", true},
        {"HTTP://lark.example/", true},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"file:///opt/lark/site/en/#howto", true},
        {"file:///opt/lark/site/../../../etc/passwd", false},
        {"file:///opt/lark/site/%2e%2e/%2E%2E/etc/passwd", false},
        {"file:///opt/lark/site/.%2e/secret", false},
        {"file:///opt/lark/site/en/a%2ehtml", true},
        {"javascript:alert(1)", false},
        {"-a https://x.example/", false},
        {"https://x.example/\nsecond", false},
        {"[Timer:1]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browser.Allows(c.url), c.allowed) << c.url;
    }
    // OpenUrl applies the same rule itself and throws, so a caller that did not ask Allows first
    // still cannot open the file.
    EXPECT_THROW(browser.OpenUrl("file:///etc/passwd"), NativeError);
    // Here the address is acceptable but the opener program does not exist. That failure must
    // reach the caller as the same error type.
    XdgBrowser without("", "no-such-opener-program");
    EXPECT_THROW(without.OpenUrl("https://lark.example/"), NativeError);
}

// Keeps the posted messages in order of arrival. The vector has no lock, so Post must be called on
// the test's own thread.
class Sink : public device::MessageSink {
public:
    void Post(device::NativeMessage message) override { messages.push_back(std::move(message)); }
    std::vector<device::NativeMessage> messages;
};

TEST(ActivityTest, AnswersAsAnUnrestrictedDevice) {
    Sink sink;
    DesktopActivity activity(sink);
    EXPECT_FALSE(activity.IsAndroidOsQ());
    EXPECT_TRUE(activity.CanDrawOverlays());
    // The text names the receiver: the part before '#' becomes the message's object, the part
    // after it the method. The answer is posted before the call returns, as the string "true".
    activity.RequestOverlayPermission("OverlaysPermissionDialog#OnOverlayPermissionResult");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].object, "OverlaysPermissionDialog");
    EXPECT_EQ(sink.messages[0].method, "OnOverlayPermissionResult");
    EXPECT_EQ(sink.messages[0].argument, "true");
    activity.AddKeepScreenOn();
    activity.AddKeepScreenOn();
    EXPECT_TRUE(activity.KeepsScreenOn());
    activity.ClearKeepScreenOn();
    EXPECT_FALSE(activity.KeepsScreenOn()) << "a flag, not a count";
}

}  // namespace
}  // namespace lark::desktop
