// The way into the closet from the home menu and from the last page of the English tutorial: the
// connection is checked and the item catalogue awaited, and every way the wait ends leaves the home
// screen usable.
#include "content/items/closet_entry.h"
#include "foundation/widgets/lark_button.h"
#include "home_fixture.h"
#include "stage/help/tutorial.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage::home::testing {
namespace {

// The path is shared by the tap on the closet row, which lies under it.
constexpr const char* kMenu = "Canvas/Controls/Menu";

class ClosetEntry : public HomeTest {
protected:
    // Goes through the real menu, so the home screen must be up first. The two frames let the menu
    // open before its row is tapped.
    void OpenClosetFromMenu() {
        app->Tap("Canvas/Controls/MenuButton");
        app->Frames(2);
        app->Tap(std::string(kMenu) + "/Panel/Closet");
    }
    // A dialog that was not created yet is null and one that exists may be inactive; both count as
    // closed. Static, so that the captureless lambdas handed to RunUntil can call it.
    static bool Open(foundation::ErrorMessage* dialog) {
        return dialog != nullptr && dialog->Object().ActiveInHierarchy();
    }
    // One lock holds touches, the other the back key; a wait that ends with either still set
    // leaves the user stuck.
    bool HomeIsFree() {
        return !foundation::RaycastBlocker::Instance().IsRaycastBlock() &&
               !foundation::BackButton::Instance().isBlockingBackButton;
    }
};

TEST_F(ClosetEntry, OfflineShowsTheNoAccessDialogAndFreesTheHomeScreen) {
    // Online() is left out, so the reachability file is not served and the connection check fails.
    StartApp();
    GoHome();
    OpenClosetFromMenu();
    ASSERT_TRUE(app->RunUntil([] { return Open(content::Home_ErrorNoAccessToItemMenu::instance()); }, 8));
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
    EXPECT_TRUE(HomeIsFree()) << "touches and the back key work again";
}

TEST_F(ClosetEntry, ALateCatalogueShowsTheLoadingDialogThenTheError) {
    // The server answers but CatalogueReady() is not called, so the entry waits for a catalogue
    // that does not come.
    Online();
    StartApp();
    GoHome();
    OpenClosetFromMenu();
    app->RunFor(0.5);
    EXPECT_FALSE(Open(content::ItemInformationLoading::instance())) << "no loading dialog before 700 ms";
    ASSERT_TRUE(app->RunUntil([] { return Open(content::ItemInformationLoading::instance()); }, 2));
    ASSERT_TRUE(app->RunUntil([] { return Open(content::ErrorItemInformationInitialize::instance()); }, 10));
    EXPECT_FALSE(Open(content::ItemInformationLoading::instance()));
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
    EXPECT_TRUE(HomeIsFree());
}

TEST_F(ClosetEntry, AReadyCatalogueOpensTheClosetWithoutALoadingDialogAndTheBackKeyReturns) {
    Online();
    StartApp();
    CatalogueReady();
    GoHome();
    OpenClosetFromMenu();
    bool loadingSeen = false;
    ASSERT_TRUE(app->RunUntil(
        [&] {
            // Gathered at every poll: a dialog that opened and closed again before the scene
            // changed would escape a single look at the end.
            loadingSeen = loadingSeen || Open(content::ItemInformationLoading::instance());
            return app->Engine().ActiveScene().Name() == "Closet";
        },
        5));
    EXPECT_FALSE(loadingSeen);
    EXPECT_EQ(foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before, "ホームメニュー");
    app->RunFor(0.5);
    app->Back();
    EXPECT_TRUE(app->RunUntilScene("HomeScene", 5));
}

class EnglishTutorialCloset : public ClosetEntry {
protected:
    void SetUp() override {
        ClosetEntry::SetUp();
        // Undoes the seen flag of the home fixture, so that the first home screen shows the
        // tutorial.
        device.preferences.SetInt("Tutorial", 0);
    }
    void StartOnLastPage() {
        StartApp();
        SetMenuEnglish(true);
        GoHome();
        // Three Next taps lead from page 1 to page 4, the one with the closet button. The 1.1 s
        // outlast the buttons' one-second pause.
        for (int page = 0; page < 3; ++page) {
            app->Tap("Tutorials/EnglishTutorial/Panel/Tutorial" + std::to_string(page + 1) + "/Next");
            app->RunFor(1.1);
        }
    }
};

TEST_F(EnglishTutorialCloset, LeavingForTheClosetCountsAsSeen) {
    Online();
    StartOnLastPage();
    // Built after the last page is up, so the catalogue has to be ready at the tap, not when the
    // home screen loads.
    CatalogueReady();
    app->Tap("Tutorials/EnglishTutorial/Panel/Tutorial4/Closet");
    ASSERT_TRUE(app->RunUntilScene("Closet", 5));
    EXPECT_EQ(device.preferences.GetInt("Tutorial"), 1);
    EXPECT_EQ(foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before, "チュートリアル");
    app->RunFor(0.5);
    app->Back();
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    app->Frames(2);
    EXPECT_FALSE(TutorialPages::AnyShown()) << "no tutorial on the way back";
}

TEST_F(EnglishTutorialCloset, OfflineLeavesTheTutorialOnItsLastPage) {
    StartOnLastPage();
    app->Tap("Tutorials/EnglishTutorial/Panel/Tutorial4/Closet");
    ASSERT_TRUE(app->RunUntil([] { return Open(content::Home_ErrorNoAccessToItemMenu::instance()); }, 8));
    EXPECT_TRUE(Shown("Tutorials/EnglishTutorial/Panel/Tutorial4"));
    // The flag stays 0 because the closet was not reached: a tap on the button alone does not mark
    // the tutorial as seen.
    EXPECT_EQ(device.preferences.GetInt("Tutorial"), 0);
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
}

}  // namespace
}  // namespace lark::stage::home::testing
