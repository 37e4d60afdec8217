#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace lark::app {
namespace {

TEST(CommandLine, TakesItsOptionsInBothForms) {
    const CommandLine line = ParseCommandLine({"--data-dir", "/tmp/d", "--content-root=file:///srv/lark",
                                               "--size", "540x960", "--alarm-ring", R"({"alarmID":1})"});
    EXPECT_FALSE(line.error);
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_EQ(line.contentRoot, "file:///srv/lark");
    EXPECT_EQ(line.windowSize, (Vec2{540, 960}));
    EXPECT_EQ(line.alarmRing, R"({"alarmID":1})");
    EXPECT_EQ(ChooseFolders(line).cache, "/tmp/d/cache");
}

TEST(CommandLine, SaysWhatIsWrongWithABadArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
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
        ASSERT_TRUE(line.error) << c.arguments[0];
        EXPECT_NE(line.error->find(c.says), std::string::npos) << *line.error;
    }
}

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
