/*
 * Runs the word filter and the talk data fetch against a fake device whose platform name and web
 * answers the tests choose. The driver starts an empty "Home" scene first, so frames can pass
 * while a fetch is pending.
 */
#include "stage/talk/talk_data.h"

#include <gtest/gtest.h>

#include "support/driver.h"

namespace lark::stage::talk {
namespace {

class FilteredWordsTest : public ::testing::Test {
protected:
    void SetUp() override { app.Start("Home"); }

    testing::FakeDevice device;
    testing::Driver app{device, {{"Home", [](Scene&) {}}}};
};

TEST_F(FilteredWordsTest, AreLowerCasedOnlyWhereTheRecogniserLowerCases) {
    // One ASCII word, one full-width Latin word and one kana word: the first two have a lower
    // case, the kana must come through unchanged.
    NGWords words{{"BAKA", "Ｄａｍｎ", "ばか"}};
    device.system.platform = "iOS";
    words.SetNGWordsToLowerCase();
    EXPECT_EQ(words.words, (std::vector<std::string>{"BAKA", "Ｄａｍｎ", "ばか"}));
    // The platform is read at the call, so the same object that was left alone before is changed
    // now.
    device.system.platform = "Android";
    words.SetNGWordsToLowerCase();
    EXPECT_EQ(words.words, (std::vector<std::string>{"baka", "ｄａｍｎ", "ばか"}));
}

TEST_F(FilteredWordsTest, DownloadGivesTheListNothingOnAFailedFetchAndThrowsOnBadText) {
    device.web.Serve("http://talk.test/ng.json",
                     {.status = 200, .body = R"({"words": ["a", "b"]})", .headers = {}});
    device.web.Serve("http://talk.test/bad.json", {.status = 200, .body = "[1", .headers = {}});
    device.web.Serve("http://talk.test/gone.json", {.status = 404, .body = "", .headers = {}});
    EXPECT_EQ(NGWords::DownloadNGWords("http://talk.test/ng.json")->words,
              (std::vector<std::string>{"a", "b"}));
    // A failed status yields an empty result, while a body that arrives with status 200 but does
    // not parse throws. Callers have to handle both.
    EXPECT_FALSE(NGWords::DownloadNGWords("http://talk.test/gone.json"));
    EXPECT_THROW(NGWords::DownloadNGWords("http://talk.test/bad.json"), JsonError);
}

TEST_F(FilteredWordsTest, TheTalkDataFetchEndsInTheTextOrTheFailureMark) {
    device.web.Serve("http://talk.test/talk.json", {.status = 200, .body = "{}", .headers = {}});
    device.web.Serve("http://talk.test/gone.json", {.status = 500, .body = "oops", .headers = {}});
    DFCUpdater found("http://talk.test/talk.json");
    DFCUpdater gone("http://talk.test/gone.json");
    // An empty json() means the fetch is still running, which is why a failure needs a non-empty
    // mark of its own.
    ASSERT_TRUE(app.RunUntil([&] { return !found.json().empty() && !gone.json().empty(); }));
    EXPECT_EQ(found.json(), "{}");
    EXPECT_EQ(gone.json(), DFCUpdater::DOWNLOAD_FAILED);
}

}  // namespace
}  // namespace lark::stage::talk
