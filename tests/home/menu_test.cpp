// The home menu and the edge controls, driven by taps: opening and closing, the guards, the ways
// to the other screens and back, the sound switch.
#include "foundation/commands/app_interface.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "home_fixture.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/menu/menu_manager.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage::home::testing {
namespace {

constexpr const char* kMenu = "Canvas/Controls/Menu";
constexpr const char* kMenuButton = "Canvas/Controls/MenuButton";

std::string Row(const std::string& name) {
    return std::string(kMenu) + "/Panel/" + name;
}

class Menu : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        StartApp();
        GoHome();
    }
    void OpenMenu() {
        app->Tap(kMenuButton);
        app->Frames(2);
    }
};

TEST_F(Menu, OpensFromItsButtonAndClosesByCloseShadeOrBackKey) {
    for (const char* way : {"close", "shade", "back"}) {
        SCOPED_TRACE(way);
        OpenMenu();
        ASSERT_TRUE(Shown(kMenu));
        EXPECT_TRUE(MenuManager::menuActive);
        EXPECT_FALSE(ZoomDrag::isAbleToMoveLive2DModel) << "the character holds still under the menu";
        if (std::string(way) == "close") {
            app->Tap(Row("Close"));
        } else if (std::string(way) == "shade") {
            app->TapAt({60, 960});
        } else {
            app->RunFor(0.5);
            app->Back();
        }
        app->Frames(2);
        EXPECT_FALSE(Shown(kMenu));
        EXPECT_FALSE(MenuManager::menuActive);
        EXPECT_TRUE(ZoomDrag::isAbleToMoveLive2DModel);
        // The buttons' own one-second pause.
        app->RunFor(1.1);
    }
}

TEST_F(Menu, CoversEveryHomeControlWhileOpen) {
    OpenMenu();
    // A touch on the microphone button beneath the menu reaches the shade, which closes the menu.
    app->TapAt(app->CentreOf("Canvas/TalkEngine/MicButton"));
    app->Frames(2);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_FALSE(TalkManager2::micOn.Get()) << "no exchange starts under the menu";
}

TEST_F(Menu, StaysClosedWhileTheMicrophoneIsOn) {
    TalkManager2::micOn = true;
    OpenMenu();
    EXPECT_FALSE(Shown(kMenu));
    TalkManager2::micOn = false;
    app->RunFor(1.1);
    OpenMenu();
    EXPECT_TRUE(Shown(kMenu));
}

struct Way {
    const char* row;
    const char* scene;
};

TEST_F(Menu, EachRowOpensItsScreenAndTheBackKeyReturnsHome) {
    for (const Way& way : {Way{"Alarm", "Alarm"}, Way{"Timer", "Timer"}, Way{"Stopwatch", "Stopwatch"},
                           Way{"Help", "HelpScene"}, Way{"Language", "LanguageSelectScene"}}) {
        SCOPED_TRACE(way.row);
        OpenMenu();
        app->Tap(Row(way.row));
        ASSERT_TRUE(app->RunUntilScene(way.scene, 5));
        app->RunFor(0.5);
        app->Back();
        ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
        app->Frames(2);
        // The menu was open when the screen was left, so it is open again.
        EXPECT_TRUE(Shown(kMenu));
        app->Tap(Row("Close"));
        app->RunFor(1.1);
    }
}

TEST_F(Menu, SleepModeIsEnteredWithoutAWayBack) {
    app->Tap("Canvas/Controls/Sleep");
    ASSERT_TRUE(app->RunUntilScene("OyasumiMode", 5));
    bool sent = false;
    for (const auto& event : device.analytics.events) {
        sent = sent || event.name == "SceneTransitionData";
    }
    EXPECT_TRUE(sent);
    app->RunFor(0.5);
    app->Back();
    app->Frames(3);
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "OyasumiMode");
}

TEST_F(Menu, TheSpeakerSwitchMutesAndUnmutesAndAMutedStartShowsIt) {
    app->Tap("Canvas/Controls/Speaker");
    app->Frame();
    EXPECT_TRUE(foundation::SoundController::isMuted());
    EXPECT_TRUE(Shown("Canvas/Controls/MuteSpeaker"));
    EXPECT_FALSE(Shown("Canvas/Controls/Speaker"));

    GoHome();
    EXPECT_TRUE(Shown("Canvas/Controls/MuteSpeaker")) << "a muted run stays muted on the next home screen";
    app->Tap("Canvas/Controls/MuteSpeaker");
    app->Frame();
    EXPECT_FALSE(foundation::SoundController::isMuted());
    EXPECT_TRUE(Shown("Canvas/Controls/Speaker"));
}

TEST_F(Menu, CommandsOfTheRouterReachTheMenu) {
    // What a voice command or a news link asks for lands where the menu's own row would go.
    foundation::AppInterface::Instance().InAppEvent("[Timer:]");
    EXPECT_TRUE(app->RunUntilScene("Timer", 5));
}

}  // namespace
}  // namespace lark::stage::home::testing
