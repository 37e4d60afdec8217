// The closet's list and tabs: what each tab shows, in catalogue order, and the list's height.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "platform/scene/runtime.h"

namespace lark::closet::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(ClosetTest, EachTabShowsItsOwnItemsInCatalogueOrder) {
    Boot();
    OpenCloset();
    ASSERT_EQ(CurrentCharacter(), "c001");
    // The current character's tab comes first; its default alarm set and the backgrounds of all
    // characters stay out of it.
    EXPECT_THAT(ShownTiles(),
                ElementsAre("c001_f_costume.Robe", "c001_id2_costume.pajama", "c001_id2_alarm.morning",
                            "c001_id3_getsugaku.monthly", "c001_id2_english.package"));
    EXPECT_FALSE(Shown("Canvas/Base/Tabs/Buttons/Tab_c001")) << "the shown tab is not among the buttons";

    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_other");
    EXPECT_THAT(ShownTiles(), ElementsAre("all_f_bg.basic", "all_bg.bedroom", "all_bg.meadow", "all_bg.city",
                                          "all_bg.seaside", "all_id2_alarm_frame3", "all_id2_alarm_frame4",
                                          "all_id2_alarm_frame5"));
    EXPECT_TRUE(Shown("Canvas/Base/Tabs/Buttons/Tab_c001"));

    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_c002");
    EXPECT_THAT(ShownTiles(),
                ElementsAre("c002_f_costume.Armor", "c002_id2_costume.pajama", "c002_id2_alarm.morning",
                            "c002_id3_getsugaku.monthly", "c002_id2_english.package"));
    // The height follows the five tiles shown: tile and gap each, the insets and the margin.
    const auto& closet = Closet();
    const float expected = (closet.selectionTemplateHeight + closet.verticalLayoutGroup->spacing) * 5 +
                           closet.verticalLayoutGroup->padding.top +
                           closet.verticalLayoutGroup->padding.bottom +
                           wardrobe::ClosetManager::kContentExtra;
    EXPECT_FLOAT_EQ(closet.content->Size().y, expected);
}

}  // namespace
}  // namespace lark::closet::testing

namespace lark::closet::testing {
namespace {

TEST_F(ClosetTest, ATappedTileOpensItsItemOnTheMainThread) {
    Boot();
    OpenCloset();
    // The connection check answers on a worker; everything the tile then does touches the screen.
    Runtime* runtime = &Engine();
    auto onMain = std::make_shared<std::vector<bool>>();
    wardrobe::Selection::onSelectionChanged = [runtime, onMain](wardrobe::Selection::ItemClosetWhereAmI) {
        onMain->push_back(runtime->IsMainThread());
    };
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_f_costume.Robe", 3);
    ASSERT_TRUE(Shown("Canvas/ChangeCostume/Yes")) << Log();
    EXPECT_THAT(*onMain, ::testing::Each(true));
    EXPECT_FALSE(onMain->empty());
}

TEST_F(ClosetTest, AnswersThatArriveAfterTheClosetHasGoneDoNothing) {
    Boot();
    OpenCloset();
    // The connection check answers on a worker, the script bundle and the size later still: the
    // closet is left in the same frame as each request.
    Closet().selections.front()->OnClick();
    for (const char* id : {"c001_id2_alarm.morning", "c001_id2_costume.pajama"}) {
        auto* tile = app->Find(std::string("Canvas/Base/List/Content/Tile_") + id)
                         ->GetComponent<wardrobe::Selection>();
        tile->OpenItem();
        wardrobe::ClosetManager::SetPanel(wardrobe::ClosetManager::PanelSwitch::Base);
    }
    foundation::StackSceneManager::SceneChange("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    app->RunFor(5);
    EXPECT_EQ(wardrobe::ClosetManager::singleton(), nullptr);
    // The background panel blocked the back key while its picture loaded; leaving lifts it.
    EXPECT_FALSE(foundation::BackButton::Instance().isBlockingBackButton);
}

}  // namespace
}  // namespace lark::closet::testing
