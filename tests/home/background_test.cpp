// Backgrounds: the chosen picture per character with the built-in default, the list of backgrounds
// taken, the check for newer versions on the server, and the load-and-store of a new choice.
#include "content/download/download_manager.h"
#include "content/neighbours.h"
#include "foundation/save_data/save_data.h"
#include "home_fixture.h"
#include "stage/background/background_image.h"
#include "stage/background/haikei_updater.h"

namespace lark::stage::home::testing {
namespace {

using content::HaikeiInfo;
using Result = HaikeiUpdater::AddHaikeiInfoResult;

// The dates are a day apart and otherwise alike, so two records can differ in date alone.
constexpr const char* kDate = "Tue, 01 Dec 2026 00:00:00 GMT";
constexpr const char* kLaterDate = "Wed, 02 Dec 2026 00:00:00 GMT";

// An empty drawing with just a size. It's stored under .jpg names too, so the tests rely on the
// content and not on the extension.
std::string Svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/>";
}

// The fields are length, date and address, in that order. The last part of the address is what
// bundleID returns, and downloads are stored under it.
HaikeiInfo Info(const std::string& name, const std::string& size, const std::string& date) {
    return {size, date, std::string(kServer) + "/ImageContents/ItemImages/Shared/" + name};
}

class Backgrounds : public HomeTest {
protected:
    // The default picture is written here because tests call StartApp themselves, so it's on disk
    // before the app looks for it.
    void SetUp() override {
        HomeTest::SetUp();
        WriteFile(folder / "shipped" / "resources" / "Backgrounds" / "all_f_bg_basic.svg", Svg(1080, 1920));
    }
    // Looks the image up anew on each call, so no reference is kept across GoHome.
    ui::RawImage& Shown() { return *app->Find("BackgroundCanvas/Background")->GetComponent<ui::RawImage>(); }
    // Places the file where a finished download would lie, so a choice can be shown without any
    // web request.
    void StorePicture(const std::string& name, int width, int height) {
        WriteFile(fs::path(content::DownloadManager::GetTextureWritePath()) / name, Svg(width, height));
    }
};

TEST_F(Backgrounds, TheChosenPictureIsShownAndAMissingOneFallsBackToTheDefault) {
    StartApp();
    CatalogueReady();
    GoHome();
    EXPECT_EQ(Shown().picture->Name(), "Backgrounds/all_f_bg_basic") << "a character without a choice";
    // In the item id the last underscore of the picture name becomes a dot and the extension is
    // dropped: all_bg_city.jpg gives all_bg.city.
    EXPECT_EQ(BackgroundImage::itemID(), "all_f_bg.basic");

    const HaikeiInfo city = Info("all_bg_city.jpg", "100", kDate);
    BackgroundImage::SetHaikeiInfo("c001", city);
    // A width of 1440 sets this picture apart from the default, which is 1080 wide.
    StorePicture("all_bg_city.jpg", 1440, 1920);
    GoHome();
    EXPECT_EQ(Shown().picture->Width(), 1440);
    EXPECT_EQ(BackgroundImage::itemID(), "all_bg.city");
    EXPECT_TRUE(BackgroundImage::CurrentlyUseHaikeiTex2D()) << "decoded once and kept across screens";

    // A choice whose file went away.
    BackgroundImage::SetCurrentlyUseHaikeiTex2D(nullptr);
    // The kept texture was cleared just before, so the screen has to look for the file, and none
    // was stored under this name. The screen then shows the default and also resets the stored
    // choice.
    BackgroundImage::SetHaikeiInfo("c001", Info("all_bg_meadow.jpg", "100", kDate));
    GoHome();
    EXPECT_EQ(Shown().picture->Name(), "Backgrounds/all_f_bg_basic");
    EXPECT_TRUE(BackgroundImage::GetCurrentHaikeiInfo("c001").isFailed())
        << "the choice is back to the default";
}

TEST_F(Backgrounds, APictureCoversTheScreenKeepingItsShape) {
    struct Case {
        Vec2 picture;
        Vec2 expected;
    };
    const Vec2 screen{1080, 1920};
    const Case cases[] = {
        {{1920, 1080}, {1920.0f * 1920 / 1080, 1920}},  // landscape: full height, cropped at the sides
        {{540, 1920}, {1080, 1920.0f * 2}},             // narrow: grown until it covers the width
        {{1080, 1920}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        // The picture is scaled by the larger of the two ratios. For 1920x1080 these are 1080/1920
        // = 0.56 and 1920/1080 = 1.78, so the result is about 3413x1920. For 540x1920 they are 2
        // and 1, which gives 1080x3840.
        const Vec2 size = BackgroundImage::CoverSize(c.picture, screen);
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
}

TEST_F(Backgrounds, TheOwnedListKeepsOneEntryPerPictureAndReplacesOnlyRealChanges) {
    StartApp();
    struct Step {
        HaikeiInfo info;
        Result expected;
        const char* why;
    };
    const Step steps[] = {
        {Info("all_bg_city.jpg", "100", kDate), Result::New, "a new picture"},
        {Info("all_bg_city.jpg", "100", kLaterDate), Result::Nothing, "only the date changed"},
        {Info("all_bg_city.jpg", "120", kDate), Result::Nothing, "only the size changed"},
        {Info("all_bg_city.jpg", "120", kLaterDate), Result::Update, "both changed"},
        {HaikeiInfo::Failed(), Result::Nothing, "the empty record"},
        {{std::string("5"), std::string(kDate), std::string()}, Result::Nothing, "no address"},
    };
    // The steps share one list, so their order matters. The two that change a single field store
    // nothing, which is why the fourth is still compared with length 100 and the first date, and
    // differs in both.
    for (const Step& step : steps) {
        EXPECT_EQ(HaikeiUpdater::AddHaikeiInfo(step.info), step.expected) << step.why;
    }
    ASSERT_EQ(HaikeiUpdater::OwnedList().size(), 1u);
    EXPECT_EQ(HaikeiUpdater::OwnedList()[0].contentLength, "120");
    // The stored copy must follow the list in memory: one entry after six calls.
    const Json stored = ParseJson(device.preferences.GetString("ALL_PURCHASED_HAIKEI"));
    EXPECT_EQ(stored["items"].size(), 1u);
}

TEST_F(Backgrounds, TheUpdateCheckReportsOnlyPicturesThatChangedOnTheServer) {
    StartApp();
    HaikeiUpdater::AddHaikeiInfo(Info("changed.jpg", "100", kDate));
    HaikeiUpdater::AddHaikeiInfo(Info("dated.jpg", "100", kDate));
    // No answer is served for this address, so its request fails and must not be taken for a
    // change.
    HaikeiUpdater::AddHaikeiInfo(Info("unreachable.jpg", "100", kDate));
    device.web.Serve(*Info("changed.jpg", "", "").url,
                     {200, "", {{"Content-Length", "200"}, {"Last-Modified", kLaterDate}}});
    // Only the date is newer while the length is still 100, which isn't enough to report the
    // picture.
    device.web.Serve(*Info("dated.jpg", "", "").url,
                     {200, "", {{"Content-Length", "100"}, {"Last-Modified", kLaterDate}}});
    // The optional tells "no report yet" from an empty report. The callback shares ownership, so a
    // late call stays valid even if the wait runs out and the test has returned.
    auto outdated = std::make_shared<std::optional<std::vector<HaikeiInfo>>>();
    content::neighbour::FindOutdatedBackgrounds(
        [outdated](std::vector<HaikeiInfo> list) { *outdated = list; });
    ASSERT_TRUE(app->RunUntil([&] { return outdated->has_value(); }, 5));
    ASSERT_EQ((*outdated)->size(), 1u) << "a failed request is no change";
    EXPECT_EQ((*outdated)->at(0).bundleID(), "changed.jpg");
    // The checker is gone one frame after its report, not necessarily within the callback.
    app->Frame();
    EXPECT_EQ(HaikeiUpdater::Instance(), nullptr) << "the checker ends with its report";
}

TEST_F(Backgrounds, ANewChoiceIsStoredOnceDownloadedAndAFailedDownloadStoresNothing) {
    StartApp();
    const HaikeiInfo seaside = Info("all_bg_seaside.jpg", "300", kDate);
    // Only the first picture is served, so the second download fails.
    device.web.Serve(*seaside.url, {200, Svg(1080, 1920), {}});
    const HaikeiInfo missing = Info("all_bg_missing.jpg", "300", kDate);
    for (const HaikeiInfo& info : {seaside, missing}) {
        SCOPED_TRACE(info.bundleID());
        auto arrived = std::make_shared<std::optional<content::Texture>>();
        HaikeiUpdater::LoadHaikeiInfoAndSaveTexture2DToStorage(
            info, [arrived](content::Texture picture) { *arrived = std::move(picture); });
        // The callback comes on failure too, with an empty texture, so this waits for an answer
        // and the checks below tell success from failure.
        ASSERT_TRUE(app->RunUntil([&] { return arrived->has_value(); }, 10));
        const bool downloaded = info == seaside;
        EXPECT_EQ(static_cast<bool>(**arrived), downloaded);
        // A failed download must leave no file behind, or it would later pass for a stored
        // picture.
        EXPECT_EQ(content::DownloadManager::IsTexture2DExistOnPhoneStorage(info.bundleID()), downloaded);
    }
}

TEST_F(Backgrounds, TheRunsListTellsAPreviewWhetherToDownloadAgain) {
    StartApp();
    const HaikeiInfo first = Info("all_bg_city.jpg", "100", kDate);
    // Asking also records the picture, so the same question gives New the first time and Nothing
    // the second. A new date alone already counts as Update here, whereas the owned list wants
    // date and length both changed.
    EXPECT_EQ(HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(first), Result::New);
    EXPECT_EQ(HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(first), Result::Nothing);
    EXPECT_EQ(
        HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(Info("all_bg_city.jpg", "100", kLaterDate)),
        Result::Update);
    // The current choice counts as seen.
    const HaikeiInfo chosen = Info("all_bg_meadow.jpg", "50", kDate);
    BackgroundImage::SetHaikeiInfo("c001", chosen);
    // This picture was never asked about before; it counts as seen only because it's the choice of
    // c001.
    EXPECT_EQ(HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(chosen), Result::Nothing);
}

}  // namespace
}  // namespace lark::stage::home::testing
