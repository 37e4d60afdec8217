// Items opened by an in-app command: the closet opens on the item's panel, and leaving the panel
// returns to the screen the command came from.
#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "content/dialogs/download_dialogs.h"
#include "foundation/commands/app_interface.h"

namespace lark::closet::testing {
namespace {

// Boots to the home screen, runs an item command through AppInterface and checks that the closet
// lands on the right panel and that leaving it leads home. The screen hooks are installed after
// the boot, and the command helper carries the run into the closet scene. Each test ends in the
// same check that no back-button action outlives the visit.
class CommandTest : public ClosetTest {
protected:
    void SetUp() override {
        ClosetTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the boot
        // below would still run.
        if (IsSkipped()) {
            return;
        }
        Boot();
        // The home menu that commands need is stood in for.
        foundation::AppInterface::Screens screens;
        screens.hasHomeMenu = [] { return true; };
        screens.checkToCloset = [](std::function<void(bool)> ready) { ready(true); };
        foundation::AppInterface::InstallScreens(screens);
    }
    void Command(const std::string& value) {
        foundation::AppInterface::Instance().Execute(value);
        ASSERT_TRUE(app->RunUntilScene(wardrobe::kClosetScene)) << Log();
        app->RunFor(3);
    }
    void ExpectHomeWithNothingLeft() {
        ASSERT_TRUE(app->RunUntilScene("HomeScene")) << Log();
        app->RunFor(1);
        // These are reached through static access, so anything left in them would outlast the
        // closet scene.
        EXPECT_EQ(wardrobe::ClosetMenuTeleporter::Existing(), nullptr);
        EXPECT_FALSE(wardrobe::Selection::backButtonEvent.Get());
        EXPECT_FALSE(wardrobe::VoiceSetInformation::overrideBackButtonAction.Get());
        EXPECT_FALSE(wardrobe::ClosetManager::overrideBackButtonAction.Get());
    }
};

TEST_F(CommandTest, AVoiceSetByCommandOpensItsLinesAndCloseGoesBack) {
    Command("[Item:c001_id2_alarm.morning]");
    ASSERT_TRUE(Shown("Canvas/VoiceSetInformation")) << Log();
    EXPECT_FALSE(wardrobe::VoiceSetInformation::instantiatedSerifus.Get().empty());
    if (auto* question = content::DownloadDialog::instance(); question && question->IsOpen()) {
        question->OnClick_NO();
        app->RunFor(1);
    }
    TapAndSettle("Canvas/VoiceSetInformation/Close");
    ExpectHomeWithNothingLeft();
}

TEST_F(CommandTest, AnAlarmSlotByCommandOpensTheReadyPanelAndOkGoesBack) {
    Command("[Item:all_id2_alarm_frame4]");
    ASSERT_TRUE(Shown("Canvas/CompleteAlarmSlot")) << Log();
    EXPECT_EQ(app->Find("Canvas/CompleteAlarmSlot/Card/Item")->GetComponent<ui::Text>()->text, "アラーム枠4");
    TapAndSettle("Canvas/CompleteAlarmSlot/Ok");
    ExpectHomeWithNothingLeft();
}

TEST_F(CommandTest, TheClosetByCommandGoesBackOnceThroughTheHeader) {
    // No item has this id, so the command has no panel to open: the closet stays on its list, and
    // the override action sends the header's Back home.
    Command("[Item:no.such.item]");
    ASSERT_TRUE(Shown("Canvas/Base"));
    EXPECT_TRUE(wardrobe::ClosetManager::overrideBackButtonAction.Get());
    TapAndSettle("Canvas/Header/Back");
    ExpectHomeWithNothingLeft();
}

}  // namespace
}  // namespace lark::closet::testing
