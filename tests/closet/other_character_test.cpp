// Items of another character: the closet asks to change the character first, and the change
// follows through to the home screen; declining leaves everything as it was.
#include "closet/closet/change_costume.h"
#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "content/characters/character_switch.h"
#include "content/dialogs/download_dialogs.h"
#include "stage/live2d/live2d_main.h"

namespace lark::closet::testing {
namespace {

constexpr const char* kArmor = "Canvas/Base/List/Content/Tile_c002_f_costume.Armor";

class OtherCharacterTest : public ClosetTest {
protected:
    // Down to the costume panel's question for the other character's costume.
    void AskToWearTheArmour() {
        Boot();
        OpenCloset();
        TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_c002");
        TapAndSettle(kArmor, 3);
        ASSERT_TRUE(Shown("Canvas/CostumeDownload/Yes")) << Log();
        TapAndSettle("Canvas/CostumeDownload/Yes", 3);
        ASSERT_TRUE(Shown("Canvas/ChangeCostume/Yes")) << Log();
        TapAndSettle("Canvas/ChangeCostume/Yes", 2);
        auto* question = content::CharacterChangeMessage::instance();
        ASSERT_TRUE(question && question->IsOpen()) << Log();
    }
};

TEST_F(OtherCharacterTest, DecliningTheCharacterChangeLeavesThePanelOpen) {
    AskToWearTheArmour();
    content::CharacterChangeMessage::instance()->OnClickClose();
    app->RunFor(1.5);
    EXPECT_EQ(CurrentCharacter(), "c001");
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume(), "c001_f_costume_Robe");
    ASSERT_TRUE(Shown("Canvas/ChangeCostume/No"));
    // The panel still answers: Yes asks again.
    TapAndSettle("Canvas/ChangeCostume/Yes", 2);
    EXPECT_TRUE(content::CharacterChangeMessage::instance()->IsOpen());
}

TEST_F(OtherCharacterTest, AcceptingSwitchesTheCharacterAndWearsTheCostume) {
    AskToWearTheArmour();
    content::CharacterChangeMessage::instance()->OnClickYesBotton();
    // The other character's content is fetched after its own download question.
    ASSERT_TRUE(app->RunUntil([] {
        auto* download = content::DownloadDialog::instance();
        return download && download->IsOpen();
    })) << Log();
    content::DownloadDialog::instance()->OnClick_YES();
    // The speech engine fetches the character's voice data itself, and says when it is done.
    auto home = [&] { return app->Engine().ActiveScene().Name() == "HomeScene"; };
    for (int archive = 0; archive < 2 && !home(); ++archive) {
        ASSERT_TRUE(app->RunUntil([&] { return home() || !speech->downloads.empty(); })) << Log();
        speech->FinishDownload(true);
    }
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 120)) << Log();
    app->RunFor(2);
    EXPECT_EQ(CurrentCharacter(), "c002");
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume(), "c002_f_costume_Armor");
    Restart();
    EXPECT_EQ(CurrentCharacter(), "c002");
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume(), "c002_f_costume_Armor");
}

}  // namespace
}  // namespace lark::closet::testing
