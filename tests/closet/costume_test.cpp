// Costumes and backgrounds from the closet: downloaded, worn, chosen, and still there after a
// restart; the download question's texts; a size that cannot be learnt.
#include <gmock/gmock.h>

#include "closet/closet/change_costume.h"
#include "closet/closet/previews.h"
#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/neighbours.h"
#include "stage/live2d/live2d_main.h"

namespace lark::closet::testing {
namespace {

// Checks the size and time texts as a plain calculation, then drives the costume and background
// panels by taps on the booted program. A costume tile leads to the download question while its
// bundle is not cached, and otherwise straight to the change panel, where Yes ends in the home
// scene. What must last is read again after a restart on the same store and folders. Item ids have
// a dot where bundle names have an underscore, so these two constants name the same costume.
constexpr const char* kPajama = "c001_id2_costume.pajama";
constexpr const char* kPajamaBundle = "c001_id2_costume_pajama";

TEST(DownloadFileTexts, SecondsUpToAMinuteThenWholeMinutes) {
    // The rows are built from this rate so that each lands on a chosen number of seconds. Part
    // seconds round up: 1 byte gives 1 second, and 1048576 / 395264 = 2.65 gives 3.
    constexpr std::int64_t kPerSecond = 395264;
    struct Case {
        std::int64_t bytes;
        bool english;
        const char* size;
        const char* time;
    };
    // Above 2^24 a float holds only every second whole number. 60 seconds are 23715840 bytes; one
    // more, 23715841, is a tie that rounds back to 23715840 and stays at 60 seconds, while
    // 23715842 is held exactly and tips over into minutes.
    const Case cases[] = {
        {0, false, "ダウンロードサイズ:0.00 MB", "ダウンロード時間:約 0 秒"},
        {1, false, "ダウンロードサイズ:0.00 MB", "ダウンロード時間:約 1 秒"},
        {1048576, false, "ダウンロードサイズ:1.00 MB", "ダウンロード時間:約 3 秒"},
        // The count is a single-precision value: one byte more than a minute is still a minute.
        {kPerSecond * 60, true, "File Size:22.62 MB", "Download Time:About 60 second"},
        {kPerSecond * 60 + 1, true, "File Size:22.62 MB", "Download Time:About 60 second"},
        {kPerSecond * 60 + 2, true, "File Size:22.62 MB", "Download Time:About 1 minutes"},
        // Minutes are cut, not rounded.
        {kPerSecond * 150, false, "ダウンロードサイズ:56.54 MB", "ダウンロード時間:約 2 分"},
    };
    for (const Case& c : cases) {
        const auto texts = wardrobe::DownloadFileTexts(c.bytes, c.english);
        EXPECT_EQ(texts.size, c.size) << c.bytes;
        EXPECT_EQ(texts.time, c.time) << c.bytes;
    }
}

TEST_F(ClosetTest, ACostumeDownloadedAndWornStaysOnAfterARestart) {
    Boot();
    OpenCloset();
    // The download question depends on this: a cached bundle would take the tap straight to the
    // change panel.
    ASSERT_FALSE(content::AssetBundleManager::IsBundleCached(kPajamaBundle));
    TapAndSettle(std::string("Canvas/Base/List/Content/Tile_") + kPajama, 3);
    ASSERT_TRUE(Shown("Canvas/CostumeDownload/Yes")) << Log();
    SceneObject* size = app->Find("Canvas/CostumeDownload/SizeFrame/Size");
    ASSERT_NE(size, nullptr);
    EXPECT_THAT(size->GetComponent<ui::Text>()->text, ::testing::StartsWith("ダウンロードサイズ:"));
    EXPECT_THAT(size->GetComponent<ui::Text>()->text, ::testing::EndsWith(" MB"));
    EXPECT_EQ(size->GetComponent<ui::Text>()->text.find("0.00 MB"), std::string::npos);

    TapAndSettle("Canvas/CostumeDownload/Yes", 3);
    ASSERT_TRUE(Shown("Canvas/ChangeCostume/Yes")) << Log();
    EXPECT_TRUE(content::AssetBundleManager::IsBundleCached(kPajamaBundle));
    // A plain tap, because Yes leaves the closet: the wait that follows is for the home scene and
    // not for a fixed time.
    app->Tap("Canvas/ChangeCostume/Yes");
    ASSERT_TRUE(app->RunUntilScene("HomeScene")) << Log();
    app->RunFor(2);
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume(), kPajamaBundle);
    ASSERT_NE(stage::Live2DMain::live2dSceneObject(), nullptr)
        << "the model is built again in the new costume";

    // The new run starts with nothing in memory, so the costume it wears can only come from what
    // was stored.
    Restart();
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume(), kPajamaBundle);
    OpenCloset();
    auto* tile = app->Find(std::string("Canvas/Base/List/Content/Tile_") + kPajama);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->Find("Worn")->ActiveSelf());
    EXPECT_TRUE(tile->Find("Owned")->ActiveSelf());
    EXPECT_FALSE(app->Find("Canvas/Base/List/Content/Tile_c001_f_costume.Robe/Worn")->ActiveSelf());
}

TEST_F(ClosetTest, ACostumeCanBeDeclinedAndTheListComesBack) {
    Boot();
    OpenCloset();
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_f_costume.Robe");
    // The costume ships with the program: no download question.
    ASSERT_TRUE(Shown("Canvas/ChangeCostume/No"));
    EXPECT_FALSE(Shown("Canvas/CostumeDownload"));
    TapAndSettle("Canvas/ChangeCostume/No");
    EXPECT_TRUE(Shown("Canvas/Base"));
    // Declining must also clear the static state, or the place and the chosen item would still
    // point at a panel that is closed.
    EXPECT_EQ(wardrobe::Selection::WhereAmI(), wardrobe::Selection::ItemClosetWhereAmI::Home);
    EXPECT_EQ(wardrobe::ChangeCostume::selectedItemData.Get(), nullptr);
    // The back key does the same as No.
    TapAndSettle(std::string("Canvas/Base/List/Content/Tile_") + kPajama, 3);
    // This costume is not downloaded yet, so the back key is tried on the download question, a
    // different panel from the one declined above.
    ASSERT_TRUE(Shown("Canvas/CostumeDownload/No"));
    app->Back();
    app->RunFor(1.5);
    EXPECT_TRUE(Shown("Canvas/Base"));
    EXPECT_TRUE(Closet().costumeDownloadConfirmation->selectedItemDataInfo.IsEmpty());
}

TEST_F(ClosetTest, ABackgroundChosenStaysAfterARestart) {
    Boot();
    OpenCloset();
    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_other");
    EXPECT_TRUE(app->Find("Canvas/Base/List/Content/Tile_all_f_bg.basic/InUse")->ActiveSelf())
        << "without a choice the starry sky is in use";
    TapAndSettle("Canvas/Base/List/Content/Tile_all_bg.meadow", 3);
    ASSERT_TRUE(Shown("Canvas/HaikeiChange/Frame/Preview")) << Log();
    EXPECT_FALSE(Closet().raycastBlockimage->raycastTarget) << "input is free once the picture shows";
    app->Tap("Canvas/HaikeiChange/Buttons/Yes");
    ASSERT_TRUE(app->RunUntilScene("HomeScene")) << Log();
    // The choice is read for the character c001. The item all_bg.meadow becomes the picture name
    // all_bg_meadow.jpg, which is also the name its file is looked up by on the device.
    const content::HaikeiInfo chosen = content::neighbour::CurrentHaikeiInfo("c001");
    EXPECT_EQ(chosen.bundleID(), "all_bg_meadow.jpg");
    EXPECT_TRUE(content::DownloadManager::IsTexture2DExistOnPhoneStorage(chosen.bundleID()));

    Restart();
    EXPECT_EQ(content::neighbour::CurrentHaikeiInfo("c001").bundleID(), "all_bg_meadow.jpg");
    OpenCloset();
    // The closet opens on the current character's tab again, and the backgrounds are listed only
    // under this one.
    TapAndSettle("Canvas/Base/Tabs/Buttons/Tab_other");
    EXPECT_TRUE(app->Find("Canvas/Base/List/Content/Tile_all_bg.meadow/InUse")->ActiveSelf());
    EXPECT_FALSE(app->Find("Canvas/Base/List/Content/Tile_all_f_bg.basic/InUse")->ActiveSelf());
}

TEST_F(ClosetTest, ASizeThatCannotBeLearntOffersRetryNotANothingDownload) {
    // Only the bundle is left out of the server tree. The catalogue still lists the costume, so
    // its tile is there to tap and the failure comes when the size is asked for.
    const std::string bundle = "AssetBundles/Android/" LARK_VERSION "/c001/Live2D/c001_id2_costume_pajama";
    Boot(LinkedServer({bundle}));
    OpenCloset();
    TapAndSettle(std::string("Canvas/Base/List/Content/Tile_") + kPajama, 3);
    auto* failed = content::DownloadFailed::instance();
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->IsOpen());
    EXPECT_FALSE(Shown("Canvas/CostumeDownload/Yes")) << "no question about a download of 0.00 MB";
    // The bundle is back: Retry asks again and the question stands.
    fs::create_symlink(kPacked / "server" / bundle, server / bundle);
    // Retry has to repeat the size request itself, since the tile is not tapped again.
    failed->OnClick_Retry();
    app->RunFor(3);
    ASSERT_TRUE(Shown("Canvas/CostumeDownload/Yes"));
    EXPECT_EQ(
        app->Find("Canvas/CostumeDownload/SizeFrame/Size")->GetComponent<ui::Text>()->text.find("0.00 MB"),
        std::string::npos);
}

}  // namespace
}  // namespace lark::closet::testing
