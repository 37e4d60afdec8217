// Items of another character: the closet asks to change the character first, and the change
// follows through to the home screen; declining leaves everything as it was.
#include <fstream>

#include "closet/closet/change_costume.h"
#include "closet/closet/previews.h"
#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "content/characters/character_switch.h"
#include "content/dialogs/download_dialogs.h"
#include "content/neighbours.h"
#include "foundation/navigation/back_button.h"
#include "platform/core/json.h"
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

namespace lark::closet::testing {
namespace {

// A server whose catalogue also holds a background that belongs to the second character.
class OtherBackgroundTest : public ClosetTest {
protected:
    void SetUp() override {
        ClosetTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::string catalogue = "AssetBundles/Android/" LARK_VERSION "/ItemMaster.json";
        const fs::path tree = LinkedServer({catalogue});
        Json list = ParseJson(ReadFile(kPacked / "server" / catalogue));
        Json item = list["itemMasters"][1];
        item["itemID"] = "c002_bg.night";
        item["characterID"] = "c002";
        item["iconName"] = "c002_bg_night_icon";
        list["itemMasters"].push_back(item);
        // A shared background that the catalogue files under the second character: its picture
        // lies in the shared folder, where its bundle name places it.
        Json shared = list["itemMasters"][1];
        shared["itemID"] = "all_bg.dusk";
        shared["characterID"] = "c002";
        shared["iconName"] = "all_bg_dusk_icon";
        list["itemMasters"].insert(list["itemMasters"].begin() + 1, shared);
        std::ofstream(tree / catalogue) << list.dump();
        const fs::path pictures = tree / "ImageContents/ItemImages";
        fs::create_symlink(kPacked / "server/ImageContents/ItemImages/Shared/all_bg_city.jpg",
                           pictures / "c002/c002_bg_night.jpg");
        fs::create_symlink(kPacked / "server/ImageContents/ItemImages/Shared/all_bg_city.jpg",
                           pictures / "Shared/all_bg_dusk.jpg");
        Boot(tree);
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(OtherBackgroundTest, TheInputBlockLiftsWhenTheCharacterChangeIsGivenUp) {
    OpenCloset();
    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_c002");
    // The background is the last of the tab's tiles, below the fold: the list is dragged up.
    const Vec2 list = app->CentreOf("Canvas/Base/List");
    app->Drag(list - Vec2{0, 500}, list + Vec2{0, 500}, 20);
    app->RunFor(1.5);
    TapAndSettle("Canvas/Base/List/Content/Tile_c002_bg.night", 3);
    ASSERT_TRUE(Shown("Canvas/HaikeiChange/Frame/Preview")) << Log();
    TapAndSettle("Canvas/HaikeiChange/Buttons/Yes", 2);
    auto* question = content::CharacterChangeMessage::instance();
    ASSERT_TRUE(question && question->IsOpen());
    EXPECT_TRUE(Closet().raycastBlockimage->raycastTarget) << "blocked while the change is asked";
    question->OnClickYesBotton();
    ASSERT_TRUE(app->RunUntil([] {
        auto* download = content::DownloadDialog::instance();
        return download && download->IsOpen();
    })) << Log();
    // The character's download is declined: the question stands again, and its No frees the panel.
    content::DownloadDialog::instance()->OnClick_NO();
    app->RunFor(1.5);
    ASSERT_TRUE(question->IsOpen());
    TapAndSettle("CharacterChangeMessage/Shade/Panel/No");
    EXPECT_FALSE(Closet().raycastBlockimage->raycastTarget);
    EXPECT_FALSE(foundation::BackButton::Instance().isBlockingBackButton);
    EXPECT_EQ(CurrentCharacter(), "c001");
    TapAndSettle("Canvas/HaikeiChange/Buttons/No");
    EXPECT_TRUE(Shown("Canvas/Base"));
    EXPECT_TRUE(content::neighbour::CurrentHaikeiInfo("c001").isFailed());
    EXPECT_TRUE(content::neighbour::CurrentHaikeiInfo("c002").isFailed());
}

TEST_F(OtherBackgroundTest, APictureIsLookedForWhereItsBundleNamePlacesIt) {
    OpenCloset();
    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_other");
    TapAndSettle("Canvas/Base/List/Content/Tile_all_bg.dusk", 3);
    ASSERT_TRUE(Shown("Canvas/HaikeiChange/Frame/Preview")) << Log();
    EXPECT_NE(Closet().haikeiChangeConfirmation->haikeiInfo.url.value_or("").find("/Shared/all_bg_dusk.jpg"),
              std::string::npos);
}

}  // namespace
}  // namespace lark::closet::testing
