/*
 * Sends bracketed command texts through AppInterface and checks which screen, item or address they
 * open. The screens are replaced by callbacks that record their calls in the fixture, so no real
 * screen is built. InAppEvent handles commands and tells whether the text was one, while Execute
 * also passes other texts on to the browser. The router and its callbacks are shared state that
 * outlives a test, so they are set before and cleared after each one.
 */
#include <gtest/gtest.h>

#include "foundation/commands/app_interface.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

class Commands : public FoundationTest {
protected:
    void SetUp() override {
        // The scenes are empty: they exist so that HomeScene and Closet can be loaded by name.
        StartApp({{"HomeScene", [](Scene&) {}}, {"Closet", [](Scene&) {}}});
        app->Engine().LoadScene("HomeScene");
        app->Frame();
        AppInterface::Screens screens;
        screens.hasHomeMenu = [] { return true; };
        screens.openFromMenu = [this](AppTag tag) { opened.push_back(static_cast<int>(tag)); };
        screens.liftSpeechInputBlocker = [this] { ++lifted; };
        screens.newsPanelShown = [this] { return newsShown; };
        screens.allItemIds = [] { return std::vector<std::string>{"c001_a", "c001_b"}; };
        screens.openClosetOnItem = [this](const std::string& id, std::function<void()>) {
            items.push_back(id);
        };
        AppInterface::SetScreens(screens);
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture. They must go before it is destroyed, or a
        // later command would call into a dead object.
        AppInterface::SetScreens({});
        FoundationTest::TearDown();
    }
    std::vector<int> opened;
    std::vector<std::string> items;
    int lifted = 0;
    bool newsShown = false;
};

TEST_F(Commands, ACommandOpensItsScreenAndOtherTextsGoToTheBrowser) {
    AppInterface& router = AppInterface::Instance();
    EXPECT_TRUE(router.InAppEvent("[Timer:]"));
    EXPECT_EQ(opened, std::vector<int>{static_cast<int>(AppTag::Timer)});
    EXPECT_EQ(lifted, 1);
    EXPECT_EQ(AppInterface::calledScene(), "HomeScene");

    router.Execute("[Weather:today]");
    EXPECT_EQ(device.browser.opened, std::vector<std::string>{"[Weather:today]"})
        << "unchanged, brackets included";
    // The input blocker is lifted for a text that goes to the browser too, not just for a command.
    EXPECT_EQ(lifted, 2);
    router.Execute("https://example.org/news");
    EXPECT_EQ(device.browser.opened.back(), "https://example.org/news");
    EXPECT_FALSE(router.InAppEvent("https://example.org/news"));
    // A lone opening bracket is not a command and must be turned down without reading past its
    // end.
    EXPECT_FALSE(router.InAppEvent("["));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Commands, AnItemListOpensTheClosetOnEitherItem) {
    AppInterface& router = AppInterface::Instance();
    // The item is drawn at random, so the test repeats it. With even odds 20 of the 40 would be
    // "c001_a", and the chance of falling outside 6 to 34 is about 1.4 in a million.
    for (int k = 0; k < 40; ++k) {
        router.InAppEvent("[Item:[c001_a, c001_b]]");
    }
    EXPECT_EQ(items.size(), 40u);
    const auto firsts = std::count(items.begin(), items.end(), "c001_a");
    EXPECT_GT(firsts, 5);
    EXPECT_LT(firsts, 35);

    // With no item named, the Closet scene itself is loaded, and HomeScene is kept on the stack as
    // the place to return to.
    router.InAppEvent("[Item:]");
    app->RunUntilScene("Closet", 5);
    EXPECT_EQ(StackSceneManager::Entries(), std::vector<std::string>{"HomeScene"});
}

TEST_F(Commands, HomeClearsTheBackKeyAndReloadsTheScreenAndNoMenuMeansNoCommand) {
    AppInterface& router = AppInterface::Instance();
    SceneObject& before = app->Engine().CreateObject("Marker");
    // The scene has the same name before and after, so the name cannot show a reload. This
    // reference turns false once its object is destroyed with the old scene.
    Ref<SceneObject> marker(&before);
    BackButton::Instance().Push(Inline<>([] {}));
    EXPECT_TRUE(router.InAppEvent("[Home:]"));
    app->Frame();
    EXPECT_EQ(BackButton::Instance().Count(), 0u);
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
    EXPECT_FALSE(marker) << "the screen was loaded again";

    // SetScreens replaces the whole set, so the callbacks not given here are empty and the command
    // has to manage without them.
    AppInterface::Screens noMenu;
    noMenu.hasHomeMenu = [] { return false; };
    noMenu.openFromMenu = [this](AppTag tag) { opened.push_back(static_cast<int>(tag)); };
    AppInterface::SetScreens(noMenu);
    EXPECT_TRUE(router.InAppEvent("[Timer:]")) << "still a command";
    EXPECT_TRUE(opened.empty()) << "but nothing opens without the home menu";
}

TEST_F(Commands, TheBackEventFollowsWhereTheCommandCameFrom) {
    AppInterface& router = AppInterface::Instance();
    router.InAppEvent("[AlarmSetting:]");
    EXPECT_FALSE(router.isFromNews);
    // The router asks for the panel's state through the callback when a command arrives, so
    // changing the flag between two commands is enough.
    newsShown = true;
    router.InAppEvent("[News:]");
    EXPECT_TRUE(router.isFromNews);
}

}  // namespace
}  // namespace lark::foundation
