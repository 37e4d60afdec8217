/*
 * Checks the download manager and its file store against the fake web. Most tests start a request
 * with a callback, run frames until the callback has set a local variable, and then compare the
 * answer, the stored files and the number of requests made. The file and texture tests repeat a
 * request while changing the server's date or the local copy, which shows when a download is saved
 * and when it is needed. The first two tests need no application, as they check plain conversions.
 */
#include <gtest/gtest.h>

#include "content/download/download_manager.h"
#include "content/download/download_types.h"
#include "content/download/temp_files_manager.h"
#include "content_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::content::testing {
namespace {

using DownloadService = ContentTest;

TEST(DownloadSizeAndTimeTable, GivesMegabytesAndWholeSecondsUp) {
    struct Case {
        std::int64_t bytes;
        float megaBytes;
        int seconds;
    };
    // Time is the size divided by 395264 bytes a second, rounded up: 10000000 / 395264 = 25.3
    // gives 26, and one byte more than a full second gives 2. A negative size counts as nothing.
    const Case cases[] = {
        {10'000'000, 9.5367f, 26}, {395264, 0.377f, 1}, {395265, 0.377f, 2}, {0, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        const DownloadSizeAndTime size(c.bytes);
        EXPECT_NEAR(size.sizeInMegaBytes, c.megaBytes, 0.001) << c.bytes;
        EXPECT_EQ(size.estimateDownloadTime, c.seconds) << c.bytes;
    }
}

// The two-digit year 94 is read as 1994. The refused texts include dates of the right shape with
// impossible values, a 31 February and an hour of 25, so the ranges are checked as well as the
// form.
TEST(HttpDates, AreReadInTheirThreeFormsAndOtherTextIsRefused) {
    EXPECT_EQ(ParseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT")->ToString(), "1994-11-15 08:12:31");
    EXPECT_EQ(ParseHttpDate("Tuesday, 15-Nov-94 08:12:31 GMT")->ToString(), "1994-11-15 08:12:31");
    EXPECT_EQ(ParseHttpDate("Tue Nov 15 08:12:31 1994")->ToString(), "1994-11-15 08:12:31");
    for (const char* bad :
         {"", "yesterday", "Tue, 31 Feb 2026 00:00:00 GMT", "Tue, 15 Nov 1994 25:00:00 GMT"}) {
        EXPECT_FALSE(ParseHttpDate(bad)) << bad;
    }
}

TEST_F(DownloadService, WindowShowsPercentageAndTimeLeft) {
    DownloadManager& service = DownloadManager::Instance();
    service.ShowWindow();
    EXPECT_TRUE(service.IsWindowShown());
    // The text cuts the percentage to 42, while the bar keeps the exact 0.427.
    service.SetPercentage(0.427f, false);
    EXPECT_EQ(service.percentage->text, "42％");
    EXPECT_FLOAT_EQ(service.fillBar->fillAmount, 0.427f);

    // Values up to and including 60 are shown in seconds, and above that in minutes. Both are cut
    // down: 42.9 becomes 42, 60.5 becomes 1 minute and 125.7 becomes 2.
    struct Case {
        int menu;
        float seconds;
        const char* shown;
    };
    // The window's texts are Japanese whatever the menu language.
    for (const Case& c : {Case{0, 125.7f, "（あと約　2 分）"}, Case{0, 60, "（あと約　60 秒）"},
                          Case{0, 60.5f, "（あと約　1 分）"}, Case{0, 42.9f, "（あと約　42 秒）"},
                          Case{0, 0.9f, "（あと約　0 秒）"}, Case{1, 125.7f, "（あと約　2 分）"}}) {
        SetMenuLanguageReader([menu = c.menu] { return menu; });
        service.SetTimeRemaining(c.seconds);
        EXPECT_EQ(service.estimateTime->text, c.shown) << c.seconds;
    }
    service.ShowWindow();
    EXPECT_EQ(service.title->text, "ダウンロード中");
    // A progress that stands still leaves the time as it was; a negative one touches nothing.
    service.SetPercentage(0.5f, true);
    const std::string time = service.estimateTime->text;
    service.SetPercentage(0.5f, true);
    EXPECT_EQ(service.estimateTime->text, time);
    service.SetPercentage(-1, true);
    // Still the 50 from the call before, as the negative value was ignored.
    EXPECT_EQ(service.percentage->text, "50％");

    // Listeners hear the second argument of HideWindow. The first call reports false; the next one
    // passes true after the listener was taken away, so the list must hold a single false.
    std::vector<bool> heard;
    service.ListenDownloadEvent([&heard](bool value) { heard.push_back(value); });
    service.HideWindow(true, false);
    service.ListenDownloadEvent(nullptr);
    service.HideWindow(true, true);
    EXPECT_FALSE(service.IsWindowShown());
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(DownloadService, ChecksumsAreReadAsOneInteger) {
    // The cases run in order on one manager. Spaces and line ends around the number are accepted,
    // but "12ab" is refused as a whole and not read as 12. A failed case must give 0 and not the
    // 1593887619 left from the first.
    struct Case {
        FakeWebResponse answer;
        std::int64_t crc;
        bool outcome;
    };
    const std::string url = std::string(kServer) + "/TTSDics/x.voiceLCRC";
    for (const Case& c : {Case{{200, " 1593887619 \n", {}}, 1593887619, true},
                          Case{{200, "12ab", {}}, 0, false}, Case{{404, "", {}}, 0, false}}) {
        web.Serve(url, c.answer);
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer of
        // false.
        std::optional<bool> outcome;
        DownloadManager::Instance().ListenDownloadEvent([&outcome](bool value) { outcome = value; });
        DownloadManager::Instance().DownloadCRC(url);
        ASSERT_TRUE(app->RunUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(DownloadManager::Instance().DownloadedCRC(), c.crc);
    }
}

TEST_F(DownloadService, HeaderQueriesReportSizesAndBackgroundRecords) {
    const std::string url = std::string(kServer) + "/ImageContents/ItemImages/Shared/all_bg_city.jpg";
    web.Serve(url, {200, std::string(1234, 'x'), {{"Last-Modified", kDate}}});
    // Zero stands for "no answer yet". That works because the answers expected here are 1234 and
    // -1.
    std::int64_t size = 0;
    std::optional<HaikeiInfo> info;
    DownloadManager::Instance().GetDownloadFileSize(url, [&size](std::int64_t s) { size = s; });
    DownloadManager::Instance().DownloadAndGetHaikeiInfo(url, [&info](HaikeiInfo i) { info = i; });
    ASSERT_TRUE(app->RunUntil([&] { return size != 0 && info; }));
    EXPECT_EQ(size, 1234);
    EXPECT_EQ(info->FileSizeInBytes(), 1234);
    EXPECT_EQ(info->bundleID(), "all_bg_city.jpg");
    EXPECT_EQ(info->uploadedDate().ToString(), "2026-12-01 00:00:00");
    // The length is written as a string in the record, and the comparison of the whole text fixes
    // that along with the order of the fields.
    EXPECT_EQ(Json(*info).dump(), R"({"contentLength":"1234","lastModified":")" + std::string(kDate) +
                                      R"(","url":")" + url + R"("})");

    // Both are cleared again, or the wait below would end at once with the first round's values.
    size = 0;
    info.reset();
    DownloadManager::Instance().GetDownloadFileSize(url + ".missing", [&size](std::int64_t s) { size = s; });
    DownloadManager::Instance().DownloadAndGetHaikeiInfo(url + ".missing",
                                                         [&info](HaikeiInfo i) { info = i; });
    ASSERT_TRUE(app->RunUntil([&] { return size != 0 && info; }));
    // A failed query reports -1, which a caller can tell from an empty file.
    EXPECT_EQ(size, -1);
    EXPECT_EQ(*info, HaikeiInfo::Failed());
    EXPECT_TRUE(info->isFailed());
    EXPECT_EQ(info->ToString(), "Failed");
    EXPECT_EQ(info->uploadedDate(), DateTime{});
}

struct FileRun {
    std::optional<bool> written;
};

TEST_F(DownloadService, AFileIsFetchedAgainOnlyWhenItsDateChangesOrItsCopyIsGone) {
    const std::string url = std::string(kServer) + "/AudioContents/c001/c001_onselect.wav";
    const fs::path folder = root / "data" / "sounds";
    // Returns true when a new copy was written. False covers both an unchanged file and a failed
    // request, so the checks below also look at the calls or at the stored file.
    auto fetch = [&] {
        FileRun run;
        DownloadManager::Instance().DownloadFile(url, [&run](bool ok) { run.written = ok; }, folder.string());
        EXPECT_TRUE(app->RunUntil([&] { return run.written.has_value(); }));
        return run.written.value_or(false);
    };
    ServeText(url, "first", kDate);
    EXPECT_TRUE(fetch());
    web.ClearCalls();
    EXPECT_FALSE(fetch());
    EXPECT_EQ(web.Calls().size(), 1u);  // the header query alone

    ServeText(url, "second", kLaterDate);
    EXPECT_TRUE(fetch());
    EXPECT_EQ(TempFilesManager::ReadFile(folder / "c001_onselect.wav"), "second");

    // The server's date has not changed since the last fetch, so the missing copy is the reason
    // for this download.
    fs::remove(folder / "c001_onselect.wav");
    EXPECT_TRUE(fetch());
    web.Remove(url);
    // With the address gone the request fails, and the copy from before stays as it was.
    EXPECT_FALSE(fetch());
    EXPECT_EQ(TempFilesManager::ReadFile(folder / "c001_onselect.wav"), "second");
}

TEST_F(DownloadService, AFailedFileDownloadKeepsTheOldCopyAndTheNextCallFetchesAgain) {
    const std::string url = std::string(kServer) + "/ImageContents/CharacterImages/c001/c001_icon.png";
    const fs::path folder = root / "data" / "imgs";
    ServeText(url, "old picture", kDate);
    std::optional<bool> written;
    DownloadManager::Instance().DownloadFile(url, [&](bool ok) { written = ok; }, folder.string());
    ASSERT_TRUE(app->RunUntil([&] { return written.has_value(); }));

    // The server has a new date, but the body fails.
    web.Serve(url, {500, "", {{"Last-Modified", kLaterDate}}});
    // Cleared so that the wait ends on this call's answer and not on the previous one.
    written.reset();
    DownloadManager::Instance().DownloadFile(url, [&](bool ok) { written = ok; }, folder.string());
    ASSERT_TRUE(app->RunUntil([&] { return written.has_value(); }));
    EXPECT_FALSE(*written);
    EXPECT_EQ(TempFilesManager::ReadFile(folder / "c001_icon.png"), "old picture");
    // The date is stored after the body has arrived. Had the later date been kept here, the next
    // call would find equal dates and leave the old picture in place.
    EXPECT_EQ(DownloadManager::GetFileLastModified("c001_icon.png"), kDate);

    ServeText(url, "new picture", kLaterDate);
    written.reset();
    DownloadManager::Instance().DownloadFile(url, [&](bool ok) { written = ok; }, folder.string());
    ASSERT_TRUE(app->RunUntil([&] { return written.has_value(); }));
    EXPECT_TRUE(*written);
    EXPECT_EQ(TempFilesManager::ReadFile(folder / "c001_icon.png"), "new picture");
}

// A tiny PNG header is all the fake device's decoder reads.
std::string Png(int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length is given because the text begins with zero bytes, at which a plain C string would
    // end. The eight bytes are the chunk length 13 and the chunk's name.
    png += std::string("\0\0\0\rIHDR", 8);
    for (int value : {width, height}) {
        // PNG numbers have their highest byte first, so a width of 4 becomes 0, 0, 0, 4.
        for (int shift : {24, 16, 8, 0}) {
            png += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return png;
}

TEST_F(DownloadService, TexturesUseTheirCopyWhileTheServerDateStands) {
    const std::string url = std::string(kServer) + "/ImageContents/ItemImages/c001/c001_icon.png";
    ServeText(url, Png(4, 3), kDate);
    // Waits for the callback and returns what it was given, which is an empty texture when the
    // download failed or was not a picture.
    auto fetch = [&](bool dontDownloadIfCached) {
        Texture texture;
        bool done = false;
        DownloadManager::Instance().DownloadTexture2D(
            url,
            [&](Texture t) {
                texture = t;
                done = true;
            },
            false, false, dontDownloadIfCached, false, "");
        EXPECT_TRUE(RunUntilSet(done));
        return texture;
    };
    ASSERT_TRUE(fetch(true));
    EXPECT_TRUE(TempFilesManager::Exists("c001_icon.png"));
    web.ClearCalls();
    Texture again = fetch(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 4);
    // One header request is enough to see that the date still stands; the picture comes from the
    // stored copy.
    ASSERT_EQ(web.Calls().size(), 1u);
    EXPECT_EQ(web.Calls()[0].method, device::WebMethod::Head);

    web.ClearCalls();
    fetch(false);
    EXPECT_EQ(CallsTo(url), 2u);  // fetched, then its date stored

    // Not a picture: nothing is handed over and nothing replaces the good copy.
    ServeText(url, "<html>portal</html>", kLaterDate);
    EXPECT_FALSE(fetch(true));
    ServeText(url, Png(4, 3), kLaterDate);
    EXPECT_TRUE(fetch(true));
}

TEST_F(DownloadService, APauseEmptiesTheFileCacheButNotThePrivateFolders) {
    // Called so that the manager exists before the application is paused.
    DownloadManager::Instance();
    TempFilesManager::Write("a.png", "a");
    fs::create_directories(fs::path(TempFilesManager::TempFilesPath()) / "sub");
    WriteFile(fs::path(TempFilesManager::TempFilesPath()) / "sub" / "b.png", "b");
    WriteFile(fs::path(TempFilesManager::ImgsPath()) / "c001_icon.png", "icon");
    // The file lies in "sub", so the search goes into folders below, and it tells upper from lower
    // case.
    EXPECT_TRUE(TempFilesManager::Exists("b.png"));
    EXPECT_FALSE(TempFilesManager::Exists("B.png"));
    // Replaces the file where it was found. The check further down makes sure no second b.png
    // appears at the top level.
    TempFilesManager::Write("b.png", "replaced");
    EXPECT_EQ(TempFilesManager::ReadFile(fs::path(TempFilesManager::TempFilesPath()) / "sub" / "b.png"),
              "replaced");
    EXPECT_FALSE(fs::exists(fs::path(TempFilesManager::TempFilesPath()) / "b.png"));
    EXPECT_FALSE(TempFilesManager::Exists("../cache"));

    // The pause lasts one frame. Afterwards the files at the top and in "sub" are gone, while the
    // icon in the pictures folder remains.
    app->Engine().SetPaused(true);
    app->Frame();
    app->Engine().SetPaused(false);
    EXPECT_FALSE(TempFilesManager::Exists("a.png"));
    EXPECT_FALSE(TempFilesManager::Exists("b.png"));
    EXPECT_TRUE(fs::exists(fs::path(TempFilesManager::ImgsPath()) / "c001_icon.png"));
}

TEST_F(DownloadService, ThePictureStoreKeepsPngDataUnderJpgNames) {
    // The function is called on the spot: it writes a picture two pixels wide and hands its path
    // to the loader.
    const Texture texture = TempFilesManager::TextureFromFile([&] {
        WriteFile(root / "p.png", Png(2, 2));
        return root / "p.png";
    }());
    ASSERT_TRUE(texture);
    DownloadManager::SaveTexture2DToPhoneStorage("all_bg_city", texture, false);
    EXPECT_TRUE(DownloadManager::IsTexture2DExistOnPhoneStorage("all_bg_city"));
    EXPECT_TRUE(DownloadManager::IsTexture2DExistOnPhoneStorage("all_bg_city.jpg"));
    // A second save without overwrite keeps the first file; the name is not extended twice on load.
    WriteFile(fs::path(DownloadManager::GetTextureWritePath()) / "all_bg_city.jpg", Png(3, 3));
    // The file on disk was just replaced by one three pixels wide, to mark it. A width of 3 after
    // this save shows that it was left alone; an overwrite would give 2.
    DownloadManager::SaveTexture2DToPhoneStorage("all_bg_city", texture, false);
    const Texture stored = DownloadManager::LoadTexture2DFromPhoneStorage("all_bg_city.jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Width(), 3);
    // Overwriting is allowed here, so the name that climbs out of the folder must be what keeps
    // the file from being written.
    DownloadManager::SaveTexture2DToPhoneStorage("../escape", texture, true);
    EXPECT_FALSE(fs::exists(root / "data" / "escape.jpg"));
}

}  // namespace
}  // namespace lark::content::testing
