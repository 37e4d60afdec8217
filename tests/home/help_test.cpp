// The help screen: the web site's pages in the menu language, the version and the user's id, and
// the licences after the character catalogue was fetched.
#include "foundation/dialogs/common_dialogs.h"
#include "home_fixture.h"
#include "stage/help/help_manager.h"

namespace lark::stage::home::testing {
namespace {

// Ends in a slash because the page paths of the cases are appended to it as they stand.
constexpr const char* kSite = "https://lark.test/";

class Help : public HomeTest {
protected:
    // StartApp replaces the running app, so one test can call this twice and get a new run over
    // the same fake device. The language and the site root are set before the scene loads.
    void OpenHelp(bool english) {
        StartApp();
        SetMenuEnglish(english);
        HelpManager::SetWebSiteRoot(kSite);
        app->Engine().LoadScene("HelpScene");
        app->Frames(3);
    }
    std::string Text(const std::string& path) {
        return app->Find(path)->GetComponentInChildren<ui::Text>(true)->text;
    }
};

TEST_F(Help, EachLinkOpensItsPageInTheMenuLanguage) {
    struct Case {
        const char* row;
        const char* japanese;
        const char* english;
    };
    // The Terms row, for example, must open kSite plus terms/ in Japanese and kSite plus en/terms/
    // in English.
    const Case cases[] = {{"HowToUse", "#howto", "en/#howto"},
                          {"Terms", "terms/", "en/terms/"},
                          {"Privacy", "privacy/", "en/privacy/"},
                          {"OfficialSite", "", "en/"}};
    for (bool english : {false, true}) {
        OpenHelp(english);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.row) + (english ? " en" : " ja"));
            // Emptied before each tap, so a count of 1 shows that this tap opened one page and no
            // more.
            device.browser.opened.clear();
            app->Tap(std::string("Canvas/Links/") + c.row);
            app->Frame();
            ASSERT_EQ(device.browser.opened.size(), 1u);
            EXPECT_EQ(device.browser.opened[0], std::string(kSite) + (english ? c.english : c.japanese));
            app->RunFor(1.1);
        }
    }
}

TEST_F(Help, ShowsTheVersionAndTheUserIdInTheMenuLanguage) {
    device.system.version = "2.3.4";
    OpenHelp(false);
    EXPECT_EQ(Text("Canvas/Version"), "アプリバージョン：ver2.3.4");
    EXPECT_EQ(Text("Canvas/UserId"), "App userID： ");
    // Saved between the two runs: the first shows the bare label, the second finds the id when the
    // screen is opened again.
    foundation::FirebaceDataSend::InstanceIDList::Save("instance-42");
    OpenHelp(true);
    EXPECT_EQ(Text("Canvas/Version"), "Application Version：ver2.3.4");
    EXPECT_EQ(Text("Canvas/UserId"), "App userID： instance-42");
}

TEST_F(Help, TheLicencesOpenEvenWhenTheCatalogueDownloadFailsAndCloseByBackKey) {
    OpenHelp(false);
    app->Tap("Canvas/Links/License");
    // Asks for the instance at each poll, since the panel may not exist yet when the wait begins
    // and may be gone after closing.
    auto shown = [] {
        auto* panel = foundation::LicensePanel::instance();
        return panel != nullptr && panel->Object().ActiveInHierarchy();
    };
    ASSERT_TRUE(app->RunUntil(shown, 10));
    EXPECT_FALSE(foundation::BackButton::Instance().isBlockingBackButton);
    app->RunFor(1);
    app->Back();
    EXPECT_TRUE(app->RunUntil([&] { return !shown(); }, 3));
    // One back press closes the panel and does not also leave the help screen beneath it.
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HelpScene");
}

TEST_F(Help, TheLicencePageStacksItsCopyrightsBeforeItsNoticesAllAboveItsButton) {
    foundation::LicenseList::SetCopyrightSource(
        [] { return std::vector<std::string>{"Ember ©", "Kurogane ©", "Shizuku ©"}; });
    OpenHelp(true);
    app->Tap("Canvas/Links/License");
    auto* panel = foundation::LicensePanel::instance();
    ASSERT_TRUE(app->RunUntil([&] { return panel != nullptr && panel->Object().ActiveInHierarchy(); }, 10));
    app->Frames(2);
    SceneObject& entries = *panel->Object().Find("Panel/List/Entries");
    ASSERT_EQ(entries.ChildCount(), 8u) << "three copyrights and five notices";
    EXPECT_EQ(entries.Child(0).GetComponentInChildren<ui::Text>()->text, "Ember ©");
    // Screen y grows upwards, so an entry clears the button when its bottom edge is at or above
    // the button's top.
    const float buttonTop = ui::RectOf(*panel->Object().Find("Panel/OK")).ScreenRect().Top();
    for (std::size_t k = 0; k < entries.ChildCount(); ++k) {
        EXPECT_GE(ui::RectOf(entries.Child(k)).ScreenRect().Bottom(), buttonTop) << entries.Child(k).Name();
    }
    // Takes the three names out again, so that they do not reach a later test of this process.
    foundation::LicenseList::SetCopyrightSource({});
}

TEST_F(Help, TheHeaderBackButtonLeavesTheScreen) {
    // The help scene was loaded from the blank scene, so the button leads home even with no home
    // screen before it.
    OpenHelp(false);
    app->Tap("Canvas/Header/Back");
    EXPECT_TRUE(app->RunUntilScene("HomeScene", 5));
}

}  // namespace
}  // namespace lark::stage::home::testing
