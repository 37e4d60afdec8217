// The first-run tutorials: which one a first start shows, turning their pages, and closing them
// for good.
#include "stage/help/tutorial.h"
#include "home_fixture.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage::home::testing {
namespace {

// Colour of the dot of the page in front; the other dots are white.
constexpr Colour kPink = Colour::Rgba8(247, 68, 113);

class Tutorials : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The home fixture stores 1, a tutorial already seen; 0 makes the next start a first
        // start.
        device.preferences.SetInt("Tutorial", 0);
    }
    // Path("Tutorial", "Tutorial1/Next") gives Tutorials/Tutorial/Panel/Tutorial1/Next.
    std::string Path(const std::string& tutorial, const std::string& rest) {
        return "Tutorials/" + tutorial + "/Panel/" + rest;
    }
    Colour Dot(const std::string& tutorial, int number) {
        return app->Find(Path(tutorial, "PageDot" + std::to_string(number)))
            ->GetComponent<ui::Image>()
            ->colour;
    }
};

TEST_F(Tutorials, AFirstStartShowsTheTutorialOfTheMenuLanguage) {
    struct Case {
        bool english;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c :
         {Case{false, "Tutorial", "EnglishTutorial"}, Case{true, "EnglishTutorial", "Tutorial"}}) {
        SCOPED_TRACE(c.shown);
        // The device and its preferences outlive StartApp, so what the first turn stored has to be
        // reset before the second.
        device.preferences.SetInt("Tutorial", 0);
        device.preferences.DeleteKey("OpenEnglishTutorial");
        StartApp();
        SetMenuEnglish(c.english);
        GoHome();
        EXPECT_TRUE(Shown(std::string("Tutorials/") + c.shown));
        EXPECT_FALSE(Shown(std::string("Tutorials/") + c.hidden));
        EXPECT_FALSE(ZoomDrag::isAbleToMoveLive2DModel);
        if (c.english) {
            // 2 records that the English tutorial has been shown; 1 means that it is still to be
            // shown.
            EXPECT_EQ(device.preferences.GetInt("OpenEnglishTutorial"), 2);
        }
        app->End();
    }
}

TEST_F(Tutorials, APendingEnglishTutorialIsShownOnceAfterTheFirstStart) {
    // Tutorial at 1 rules out a first start, which leaves the pending value 1 as the reason to
    // show the English tutorial.
    device.preferences.SetInt("Tutorial", 1);
    device.preferences.SetInt("OpenEnglishTutorial", 1);
    StartApp();
    GoHome();
    EXPECT_TRUE(Shown("Tutorials/EnglishTutorial"));
    EXPECT_EQ(device.preferences.GetInt("OpenEnglishTutorial"), 2);
    // With the value now at 2, loading the home screen again must not bring the tutorial back.
    GoHome();
    EXPECT_FALSE(Shown("Tutorials/EnglishTutorial"));
}

TEST_F(Tutorials, NextTurnsPagesAndDotsAndStopsAtTheLastPage) {
    StartApp();
    SetMenuEnglish(true);
    GoHome();
    const std::string t = "EnglishTutorial";
    EXPECT_EQ(Dot(t, 1), kPink);
    // Pages 1 to 3 have a Next button. On page 2, for instance, the tap hides Tutorial2, shows
    // Tutorial3, turns dot 2 white and dot 3 pink.
    for (int page = 1; page < 4; ++page) {
        app->Tap(Path(t, "Tutorial" + std::to_string(page) + "/Next"));
        app->RunFor(1.1);
        EXPECT_FALSE(Shown(Path(t, "Tutorial" + std::to_string(page))));
        EXPECT_TRUE(Shown(Path(t, "Tutorial" + std::to_string(page + 1))));
        EXPECT_EQ(Dot(t, page), kWhite);
        EXPECT_EQ(Dot(t, page + 1), kPink);
    }
    // The last page has no next button; moving on there changes nothing that shows.
    auto* pages = app->Engine().FindObjectOfType<TutorialPages>();
    pages->MoveOn();
    app->Frame();
    EXPECT_TRUE(Shown(Path(t, "Tutorial4")));
    EXPECT_EQ(Dot(t, 4), kPink);
    EXPECT_EQ(Dot(t, 3), kWhite);
}

TEST_F(Tutorials, OkClosesForGoodAndFreesTheCharacter) {
    StartApp();
    GoHome();
    // This tutorial has three pages, one fewer than the English one: two Next taps, then Ok.
    for (int page = 1; page < 3; ++page) {
        app->Tap(Path("Tutorial", "Tutorial" + std::to_string(page) + "/Next"));
        app->RunFor(1.1);
    }
    app->Tap(Path("Tutorial", "Tutorial3/Ok"));
    app->Frames(2);
    EXPECT_FALSE(TutorialPages::AnyShown());
    EXPECT_TRUE(ZoomDrag::isAbleToMoveLive2DModel);
    EXPECT_EQ(device.preferences.GetInt("Tutorial"), 1);
    GoHome();
    EXPECT_FALSE(TutorialPages::AnyShown());
}

TEST_F(Tutorials, TheClosetPageShrinksOnAShortScreen) {
    // A screen as wide as the reference and 1600 high: the canvas is 1600 units high.
    device.system.screenSize = {1080, 1600};
    StartApp();
    SetMenuEnglish(true);
    GoHome();
    // Copied before the home screen is loaded again, which replaces the objects. Page 4 is
    // measured without being turned to.
    const Vec2 size = ui::RectOf(*app->Find("Tutorials/EnglishTutorial/Panel/Tutorial4")).sizeDelta;
    device.system.screenSize = {1080, 1920};
    GoHome();
    // The tutorial was seen as shown; show it again at the reference height.
    SceneObject* again = app->Find("Tutorials/EnglishTutorial");
    again->SetActive(true);
    app->Frames(2);
    const Vec2 reference = ui::RectOf(*app->Find("Tutorials/EnglishTutorial/Panel/Tutorial4")).sizeDelta;
    // Multiplying first keeps the calculation in floating point; 1600 / 1920 alone would be
    // integer division and give 0. A page 960 units wide at the reference height comes out 800
    // wide.
    EXPECT_FLOAT_EQ(size.x, reference.x * 1600 / 1920);
    EXPECT_FLOAT_EQ(size.y, reference.y * 1600 / 1920);
}

}  // namespace
}  // namespace lark::stage::home::testing
