// The fake web answers as the desktop does for what tests lean on: a table of addresses, real
// files behind file addresses, failures, and requests held at a progress.
#include <gtest/gtest.h>

#include <fstream>

#include "support/fake_web.h"

namespace lark::testing {
namespace {

TEST(FakeWebTest, AnswersFromItsTableAndFromRealFilesAndHoldsWhenAsked) {
    FakeWeb web;
    web.Serve("https://content.example/a.json",
              {200, "{}", {{"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}}});
    web.Serve("https://content.example/gone", {404, "", {}});

    auto ok = web.Get("https://content.example/a.json");
    EXPECT_TRUE(ok->IsDone());
    EXPECT_FALSE(ok->Failed());
    EXPECT_EQ(ok->Body(), "{}");
    EXPECT_EQ(ok->Header("last-modified"), "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(ok->Header("Content-Length"), "2");
    EXPECT_TRUE(web.Get("https://content.example/gone")->Failed());
    auto unreachable = web.Get("https://elsewhere.example/");
    EXPECT_TRUE(unreachable->Failed());
    EXPECT_EQ(unreachable->Status(), 0);

    auto file = std::filesystem::temp_directory_path() / "lark-fake-web-test.txt";
    std::ofstream(file) << "on disk";
    EXPECT_EQ(web.Get("file://" + file.string())->Body(), "on disk");
    std::filesystem::remove(file);
    EXPECT_EQ(web.Get("file://" + file.string())->Status(), 404);

    web.SetHold(true);
    auto held = web.Head("https://content.example/a.json");
    web.SetHeldProgress(0.5f);
    EXPECT_FALSE(held->IsDone());
    EXPECT_EQ(held->Progress(), 0.5f);
    web.ReleaseAll();
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(held->Body(), "") << "HEAD has no body";
    EXPECT_EQ(web.Calls().size(), 6u);
}

}  // namespace
}  // namespace lark::testing
