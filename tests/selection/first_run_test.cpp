// A new user's first minute: the selection in its first-run mode, the download, the introduction
// and the first home screen.
#include "closet/firstrun/introduction.h"
#include "closet/selection/selection_panels.h"
#include "content/characters/character_asset.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "platform/ui/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "selection_fixture.h"
#include "settings/profile/user_setting.h"
#include "stage/live2d/zoom_drag.h"
#include "voice/lines/use_description_set.h"
#include "voice/speech/text_to_speech.h"

namespace lark::closet::testing {
namespace {

namespace UserSettings = foundation::SaveData::UserSettings;

// The home framing shows the character from head to feet; on the introduction all of that lies in
// view and above the box that shows the lines.
void ExpectTheCharacterWholeAboveItsLines(::lark::testing::Driver& app) {
    // The measurements are taken a few frames after the panel appears, not in the frame it is
    // first found active.
    app.Frames(3);
    const auto character = content::CharacterAsset::CurrentCharacter();
    ui::Camera* camera = stage::ZoomDrag::live2dCam();
    ASSERT_TRUE(character && camera);
    // An orthographic size is half the height of the view, so the home position plus and minus it
    // gives the top and bottom edges of the home framing. At y 1 with size 5 the head counts as 6
    // and the feet as -4.
    const float home = character->DefaultLive2DOrthographicSizeValue();
    const float head = character->DefaultLive2DPosition().y + home;
    const float feet = character->DefaultLive2DPosition().y - home;
    const float viewBottom = camera->Position().y - camera->orthographicSize;
    EXPECT_LE(head, camera->Position().y + camera->orthographicSize) << "the head is cut off";
    const Rect box = ui::RectOf(*app.Find("Canvas/Introduction/Panel/DialogueBox")).ScreenRect();
    const float screen = app.Engine().Device().system->ScreenSize().y;
    // The feet's height above the bottom of the view, as a share of the whole view height, becomes
    // pixels when multiplied by the screen height, which makes it comparable with the box. Feet 2
    // units up in a view of size 5 lie at 2 / 10, or 400 pixels on a screen 2000 high.
    EXPECT_GT((feet - viewBottom) / (2 * camera->orthographicSize) * screen, box.Top())
        << "the line box covers the character";
}

TEST_F(SelectionTest, TheShippedCharacterNeedsOnlyItsSpeechDataAndLeadsToTheHomeScreen) {
    BootToSelection();
    EXPECT_EQ(Selected(), "c001");
    EXPECT_FALSE(Shown(kBack)) << "the first run has no way back";
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kSizePanel); }));
    TapWhenShown(kSizeYes);
    // From the size panel's Yes onwards the waits use RunUntilDone, because the fake speech
    // engine's download is finished by that helper. A plain RunUntil would leave the download
    // pending.
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kIntroductionPanel); }));
    // Screen() dereferences the selection's instance, so the selection must still exist here and
    // merely be inactive.
    EXPECT_FALSE(Screen().isActive());
    ExpectTheCharacterWholeAboveItsLines(*app);
    TapWhenShown(kProfileLater);
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    // No profile was entered, so the name is the default one, and the whole first run counts as a
    // single login.
    EXPECT_EQ(UserSettings::UserName(), "あなた");
    EXPECT_EQ(UserSettings::LoginCount(), 1);
    EXPECT_EQ(Current(), "c001");
}

constexpr const char* kRetry = "ErrorMessage_Bandle_Error/Shade/Panel/Retry";

TEST_F(SelectionTest, AnotherCharacterIsDownloadedWholeAndSwitchedToInEnglish) {
    // Set before the program is made, so that its very first start already finds an English
    // device.
    device.recogniser.systemLanguage = "English";
    BootToSelection();
    TapWhenShown(IconOf("c002"));
    // Both conditions matter: Decide is already shown for c001, so waiting for it alone could put
    // the question about the wrong character.
    ASSERT_TRUE(app->RunUntil([&] { return Selected() == "c002" && Shown(kDecide); }));
    TapWhenShown(kDecide);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kQuestion); }));
    EXPECT_EQ(Screen().yoroshiidesuka->messageText->text, "Would you like to select Kurogane?");
    TapWhenShown(kQuestionYes);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kSizePanel); }));
    // rfind with position 0 is a "starts with" check. The number behind the label depends on the
    // packed content and is not compared.
    EXPECT_EQ(Screen().downloadData->sizeAndTimeText->text.rfind("File Size：", 0), 0u);
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileEnter); })) << Log();
    EXPECT_EQ(Current(), "c002");
    ExpectTheCharacterWholeAboveItsLines(*app);
    TapWhenShown(kProfileEnter);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kProfilePanel); }));
    // The name goes straight into the panel's field without typing, and tapping OK then takes the
    // normal path.
    settings::UserSetting::singleton()->changeUserName->SetValue("Robin");
    TapWhenShown(std::string(kProfilePanel) + "/OK");
    // The closing line, with the name, before the home screen; a tap meanwhile does not cut it
    // short with the question that has already been answered.
    ASSERT_TRUE(app->RunUntil([&] { return app->Logged("setteiato1"); }));
    TapWhenShown(std::string(kIntroductionPanel) + "/TapArea");
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    // Reaching the home screen does not prove that the closing line was left alone. The absence of
    // this log entry shows that the tap did not replace it.
    EXPECT_FALSE(app->Logged("the line setteiato1 ended replaced"));
    EXPECT_EQ(UserSettings::UserName(), "Robin");
    EXPECT_EQ(UserSettings::LoginCount(), 1);
    EXPECT_EQ(Current(), "c002");
}

TEST_F(SelectionTest, AFailedDownloadIsOfferedAgainAndTheRetryGoesOn) {
    BootToSelection();
    // RunUntilDone reads this flag at the moment it finishes a download, so it has to be cleared
    // before the wait that meets the first one.
    downloadsSucceed = false;
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kRetry); }));
    // The selection stands behind the notice, in its first-run mode, and no introduction starts.
    EXPECT_TRUE(Screen().isActive());
    EXPECT_TRUE(Screen().isFirstTimeInitialization);
    EXPECT_FALSE(Shown(kIntroductionPanel));
    // Switched back before the tap, so that the retried download ends well. The failed one is
    // already counted in finishedDownloads, so the helper acts again when the engine is given a
    // second download, 2 against 1.
    downloadsSucceed = true;
    TapWhenShown(kRetry);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileLater); }));
    EXPECT_FALSE(Screen().isActive());
    TapWhenShown(kProfileLater);
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
}

TEST_F(SelectionTest, QuittingHalfwayStartsTheFirstRunAgain) {
    BootToSelection();
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileLater); }));
    // Quit on the question: no name is stored, so the next start is a first run again.
    Make();
    // Make() replaces the program but keeps the device, the speech engine and the data folder, so
    // this start finds what the unfinished run left behind.
    app->Start(app::kFirstScene);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
    EXPECT_TRUE(Screen().isFirstTimeInitialization);
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kSizePanel); }));
    // Zero bytes are written as "0.00 MB". A search within the text is enough, as the label before
    // it depends on the language.
    EXPECT_NE(Screen().downloadData->sizeAndTimeText->text.find("0.00 MB"), std::string::npos)
        << "the speech data is already on the device";
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileLater); }));
    TapWhenShown(kProfileLater);
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    // The run that was broken off must not have counted as a login, or this would be 2.
    EXPECT_EQ(UserSettings::LoginCount(), 1);
}

TEST_F(SelectionTest, WithoutAConnectionTheNoticeOffersTheStepAgain) {
    BootToSelection();
    // The 404 is served after the boot, so the boot itself still has its connection and the
    // failure falls on the step behind the question's Yes. The address is built from the same
    // server folder that Make() hands to the program, and must match it.
    device.web.Serve("file://" + (kPacked / "server" / "dummy.txt").string(), {404, "", {}});
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kRetry); }));
    EXPECT_FALSE(Shown(kSizePanel));
    // With the override gone the packed file answers again; SetUp skips the test when that file
    // does not exist.
    device.web.Remove("file://" + (kPacked / "server" / "dummy.txt").string());
    // Retry repeats the step that failed and leads directly to the size panel, without a second
    // Yes to the question.
    TapWhenShown(kRetry);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kSizePanel); }));
}

// The lines are taken away once the panel is already up, so the introduction has to get past their
// absence and still offer the profile question.
TEST_F(SelectionTest, WithoutTheIntroductionsLinesTheFirstRunStillReachesHome) {
    BootToSelection();
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kIntroductionPanel); }));
    // Lines that cannot be found must not leave the new user on a silent panel.
    voice::UseDescriptionSet::ResetUseDescDic();
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kProfileLater); })) << Log();
    TapWhenShown(kProfileLater);
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
}

}  // namespace
}  // namespace lark::closet::testing
