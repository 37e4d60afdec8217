/*
 * Follows command-line arguments from the parser to the settings that the program runs with, and
 * then to the exit status of the program itself. ParseCommandLine yields either an error text or a
 * set of values; LoadSettings combines those values with settings files, and RelaunchArguments
 * turns the result back into arguments. The fixture gives each settings test its own folder, and
 * the last test runs the built program through the shell.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lark::app {
namespace {

TEST(CommandLine, TakesItsOptionsInBothForms) {
    const CommandLine line = ParseCommandLine({"--data-dir", "/tmp/d", "--content-root=file:///srv/lark",
                                               "--size", "540x960", "--alarm-ring", R"({"alarmID":1})"});
    EXPECT_FALSE(line.error);
    EXPECT_EQ(line.settings.dataDir, "/tmp/d");
    EXPECT_EQ(line.settings.contentRoot, "file:///srv/lark");
    EXPECT_EQ(line.windowSize, (Vec2{540, 960}));
    EXPECT_EQ(line.settings.alarmRing, R"({"alarmID":1})");
    // No cache folder was named, so it is derived from the data folder: /tmp/d gives /tmp/d/cache.
    EXPECT_EQ(ChooseFolders(line).cache, "/tmp/d/cache");
}

class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lark-command-line-test-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Takes arguments through both stages, parsing and loading. No test here writes shipped.conf
    // or user.conf, so the values come from the arguments, a file named by --settings, or the
    // defaults.
    desktop::LarkSettings Load(const std::vector<std::string>& arguments) {
        const CommandLine line = ParseCommandLine(arguments);
        // The message is evaluated only when the check fails, which is when error holds a text, so
        // the dereference never meets an empty optional.
        EXPECT_FALSE(line.error) << *line.error;
        return desktop::LoadSettings(line.settings, dir_ / "shipped.conf", dir_ / "user.conf");
    }
    std::filesystem::path dir_;
};

using CommandLineSettings = Folder;

TEST_F(CommandLineSettings, TheSettingsTakeWhatTheParserRead) {
    std::ofstream(dir_ / "extra.conf") << "speech_data_password = extra-secret\n";
    // "--data-dir=DIR" must not leave the data in the default folder.
    const auto joined = Load({"--data-dir=" + (dir_ / "data").string(), "--content-root=http://h/r",
                              "--settings=" + (dir_ / "extra.conf").string(), "--size=540x960",
                              "--web-site-root", "https://site.example"});
    EXPECT_EQ(joined.dataDir, dir_ / "data");
    EXPECT_TRUE(joined.dataDirGiven);
    EXPECT_EQ(joined.contentRoot, "http://h/r/");
    EXPECT_EQ(joined.webSiteRoot, "https://site.example/");
    EXPECT_EQ(joined.speechDataPassword, "extra-secret");

    // A Lark that the alarm daemon starts for a ring is given these: they must parse, and find the
    // same data folder, content and password.
    std::vector<std::string> relaunch = joined.RelaunchArguments();
    // The ring is added by the caller, so it is not part of what RelaunchArguments is checked for.
    relaunch.insert(relaunch.end(), {"--alarm-ring", R"({"alarmID":2})"});
    const auto again = Load(relaunch);
    EXPECT_EQ(again.dataDir, joined.dataDir);
    EXPECT_EQ(again.contentRoot, joined.contentRoot);
    EXPECT_EQ(again.webSiteRoot, joined.webSiteRoot);
    // The password was never an argument, only a line in extra.conf, so the relaunch arguments
    // must lead the second load to it too.
    EXPECT_EQ(again.speechDataPassword, "extra-secret");
    EXPECT_EQ(again.alarmRing, R"({"alarmID":2})");

    const auto defaults = Load({});
    EXPECT_FALSE(defaults.dataDirGiven);
    EXPECT_FALSE(defaults.alarmRing);
}

TEST(CommandLine, SaysWhatIsWrongWithABadArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    // "20x20" has the right form and is still refused, with the same message as "wide". An option
    // at the end with no value and one with an empty value after "=" get different messages.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
        {{"--size", "wide"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "20x20"}, "--size must be WIDTHxHEIGHT"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--content-root", "ftp://x"}, "--content-root must be"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        // Stops the test if there is no error, because the next line dereferences it.
        ASSERT_TRUE(line.error) << c.arguments[0];
        EXPECT_NE(line.error->find(c.says), std::string::npos) << *line.error;
    }
}

// std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
// from which WEXITSTATUS takes the 2. Any other kind of end gives -1, which matches none of the
// expected codes.
int Status(const std::string& arguments) {
    const int raw = std::system((std::string(LARK_PROGRAM) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(CommandLine, TheProgramExitsWithTwoOnABadArgumentAndZeroForHelp) {
    EXPECT_EQ(Status("--bogus"), 2);
    EXPECT_EQ(Status("--size 1"), 2);
    EXPECT_EQ(Status("--help"), 0);
    EXPECT_EQ(Status("--version"), 0);
}

}  // namespace
}  // namespace lark::app
