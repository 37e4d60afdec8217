/*
 * Drives the download dialogs and the version check through a running application, tapping buttons
 * by object path, pressing the back key and letting frames pass before looking at the result. The
 * first tests cover texts, button callbacks and the flow that asks for a file's size; a
 * parameterised test then measures the layout of four dialogs in both menu languages. Callbacks
 * are observed through local counters captured by reference. The version tests serve a record, or
 * none at all, and watch the updater's state.
 */
#include <gtest/gtest.h>

#include "content/dialogs/content_widgets.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/version/version_updater.h"
#include "content_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lark::content::testing {
namespace {

class Dialogs : public ContentTest {
protected:
    // Installs a reader that returns the given number from then on. In the tables below 0 gives
    // Japanese texts and 1 gives English ones.
    void Language(int menu) {
        SetMenuLanguageReader([menu] { return menu; });
    }
};

TEST_F(Dialogs, TheSizeQuestionShowsMegabytesAndTimeInTheMenuLanguage) {
    struct Case {
        int menu;
        int seconds;
        const char* text;
    };
    // The switch to minutes happens at 60 here, and minutes are cut, not rounded: 59 stays in
    // seconds, 60 becomes 1 minute, and 150 / 60 = 2.5 is shown as 2.
    const Case cases[] = {
        {1, 59, "File Size：1.50MB\nDownload Time：About 59 second"},
        {1, 60, "File Size：1.50MB\nDownload Time：About 1 minutes"},
        {1, 150, "File Size：1.50MB\nDownload Time：About 2 minutes"},
        {0, 0, "ダウンロードサイズ：1.50MB\nダウンロード時間：約 0 秒"},
        {0, 150, "ダウンロードサイズ：1.50MB\nダウンロード時間：約 2 分"},
    };
    for (const Case& c : cases) {
        Language(c.menu);
        EXPECT_EQ(DownloadDialog::FormatSizeAndTime(1.5f, c.seconds), c.text);
    }
    Language(0);
    DownloadDialog& dialog = DownloadDialog::Instance();
    dialog.SetSizeAndTime(0);
    EXPECT_EQ(dialog.Text(), "ダウンロードサイズ：0.00MB\nダウンロード時間：約 0 秒");
}

TEST_F(Dialogs, TheContentQuestionCountsWholeMinutesOnlyPastSixtySeconds) {
    // The number of bytes that counts as one second of download, so a case can be written as
    // seconds times rate. 60 * 395264 = 23715840 bytes, and divided by 1048576 that is 22.62 MB.
    constexpr float kRate = 395264;
    struct Case {
        int menu;
        float bytes;
        const char* text;
    };
    // Unlike the dialog in the test above, 60 is still shown in seconds here and 61 is the first
    // value shown as 1 minute.
    const Case cases[] = {
        {1, 60 * kRate, "File Size：22.62 MB \nDownload Time：About 60 seconds"},
        {1, 61 * kRate, "File Size：22.99 MB \nDownload Time：About 1 minutes"},
        {1, 150 * kRate, "File Size：56.54 MB \nDownload Time：About 2 minutes"},
        {0, 0, "ダウンロードサイズ：0.00 MB \nダウンロード時間：約 0 秒"},
    };
    for (const Case& c : cases) {
        Language(c.menu);
        EXPECT_EQ(DownloadAssetBundleDialog::FormatSizeAndTime(c.bytes), c.text);
    }
    Language(1);
    DownloadAssetBundleDialog& dialog = DownloadAssetBundleDialog::CreateInstance(0);
    dialog.SetDialogTextToUpdateData();
    EXPECT_EQ(dialog.DialogText(), "There is new application data.\nWould ou like to download it？");
}

TEST_F(Dialogs, TheContentQuestionRunsExactlyOneActionHoweverItCloses) {
    int ok = 0;
    int no = 0;
    DownloadAssetBundleDialog::CreateInstance(100).Open([&] { ++ok; }, [&] { ++no; });
    app->Frame();
    // Closed as the back key closes it: counts as No.
    DownloadAssetBundleDialog::Instance()->Close();
    // By two frames after the close the callback has run and the dialog object is gone, which the
    // null instance shows.
    app->Frames(2);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(DownloadAssetBundleDialog::Instance(), nullptr);

    // The counters carry over from the first dialog. If OK also ran the No action, no would reach
    // 2 and the check below would fail.
    DownloadAssetBundleDialog::CreateInstance(100).Open([&] { ++ok; }, [&] { ++no; });
    app->Frame();
    app->Tap("DownloadAssetBundleDialog/Shade/Panel/OK");
    app->Frames(2);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(app->Engine().FindObject("DownloadAssetBundleDialog"), nullptr);
}

TEST_F(Dialogs, TheFailureNoticeHidesBeforeItRetries) {
    DownloadFailed& notice = DownloadFailed::Instance();
    // Starts as true so that the test also fails when the retry callback is not run at all.
    bool shownDuringRetry = true;
    int closes = 0;
    notice.Open([&] { shownDuringRetry = notice.IsOpen(); }, [&] { ++closes; });
    app->Frame();
    app->Tap("DownloadFailed/Shade/Panel/Retry");
    EXPECT_FALSE(shownDuringRetry);
    // Opens the same notice again with an empty retry and a new close callback. The final count of
    // 1 shows two things: the earlier Retry tap did not run the first close callback, and the
    // Close tap ran the second one once.
    notice.Open({}, [&] { ++closes; });
    app->Frame();
    app->Tap("DownloadFailed/Shade/Panel/Close");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(notice.IsOpen());
}

TEST_F(Dialogs, TheBackKeyOnABundleFailureDoesWhatItsCloseButtonDoes) {
    int closes = 0;
    int retries = 0;
    ErrorBandleDownload::Instance().Open([&] { ++closes; }, [&] { ++retries; });
    app->RunFor(1);
    app->Back();
    app->Frames(3);
    EXPECT_FALSE(ErrorBandleDownload::Instance().IsOpen());
    EXPECT_EQ(closes, 1) << "the screen that opened it waits for its close to go on";
    EXPECT_EQ(retries, 0);
}

TEST_F(Dialogs, AFailedSizeQueryOffersRetryInsteadOfADownload) {
    // The connection test gets an answer but the voice address is not served yet, so the flow gets
    // past the first step and fails at the size query.
    ServeText(S3::DUMMY(), "ok");
    const std::string url = std::string(kServer) + "/Voices/v001";
    bool completed = false;
    DownloadManager& service = DownloadManager::Instance();
    service.StartRoutine(service.ShowDownloadDialogRoutine(nullptr, url, [&] { completed = true; }));
    // The lower-case instance() gives a pointer that can be null, so the check also works before
    // the dialog has been made.
    auto sizeQuestionOpen = [] { return DownloadDialog::instance() && DownloadDialog::instance()->IsOpen(); };

    ASSERT_TRUE(app->RunUntil([] { return DownloadFailed::Instance().IsOpen(); }));
    EXPECT_FALSE(sizeQuestionOpen()) << "no size is no download to offer";
    // 1572864 is 1.5 * 1048576, which the dialog shows as 1.50MB.
    ServeText(url, std::string(1572864, 'x'));
    app->Tap("DownloadFailed/Shade/Panel/Retry");
    ASSERT_TRUE(app->RunUntil(sizeQuestionOpen)) << "the retry asks for the size again";
    EXPECT_NE(DownloadDialog::instance()->Text().find("1.50MB"), std::string::npos);
    app->RunFor(1);
    app->Back();  // closed without an answer: the flow ends as with No
    app->Frames(2);
    EXPECT_FALSE(sizeQuestionOpen());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(service.IsWindowShown());

    // Closing the notice ends the flow without a question.
    service.StartRoutine(
        service.ShowDownloadDialogRoutine(nullptr, url + ".missing", [&] { completed = true; }));
    // The address ending in ".missing" is not served, so the size query fails again. This time the
    // notice is closed instead of retried, and neither a question nor the completion callback may
    // follow.
    ASSERT_TRUE(app->RunUntil([] { return DownloadFailed::Instance().IsOpen(); }));
    app->Tap("DownloadFailed/Shade/Panel/Close");
    app->Frames(5);
    EXPECT_FALSE(sizeQuestionOpen());
    EXPECT_FALSE(completed);
}

// The download dialogs in each menu language, made afresh for it.
class DialogRoom : public Dialogs, public ::testing::WithParamInterface<int> {
protected:
    static Rect RectOf(SceneObject& object) { return ui::RectOf(object).ScreenRect(); }
    // Tells whether inner keeps at least margin from all four sides of outer, with half a unit
    // allowed for rounding. With outer from 0 to 100 and a margin of 10, inner may reach from 9.5
    // to 90.5.
    static bool Within(const Rect& inner, const Rect& outer, float margin) {
        constexpr float kSlack = 0.5f;
        return inner.Left() >= outer.Left() + margin - kSlack &&
               inner.Right() <= outer.Right() - margin + kSlack &&
               inner.Bottom() >= outer.Bottom() + margin - kSlack &&
               inner.Top() <= outer.Top() - margin + kSlack;
    }
    // Moves the origin back by the amount and widens by twice as much, so the centre stays put.
    // Growing two rectangles by half a spacing turns "a spacing apart" into "do not overlap": with
    // a spacing of 20, a gap of 15 leaves an overlap of 5.
    static Rect Grown(const Rect& rect, float by) {
        return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
    }
};

TEST_P(DialogRoom, ButtonsAndTextsHaveTheRoomOfTheOtherDialogs) {
    Language(GetParam());
    // 48000000 bytes are 45.78 MB and, at 395264 bytes a second, about 122 seconds, so the layout
    // is measured with a time in minutes.
    DownloadDialog::Instance().SetSizeAndTime(48000000);
    DownloadAssetBundleDialog& question = DownloadAssetBundleDialog::CreateInstance(48000000);
    question.SetDialogTextToNotDownload();
    const std::vector<SceneObject*> dialogs = {&DownloadDialog::Instance().Object(), &question.Object(),
                                               &DownloadFailed::Instance().Object(),
                                               &ErrorBandleDownload::Instance().Object()};
    app->Frame();
    constexpr float kSpacing = widgets::kSpacing;
    for (SceneObject* dialog : dialogs) {
        const std::string name = dialog->Name();
        SceneObject* panel = dialog->Find("Shade/Panel");
        ASSERT_NE(panel, nullptr) << name;
        const Rect frame = RectOf(*panel);
        std::vector<Rect> buttons;
        for (ui::Button* button : panel->GetComponentsInChildren<ui::Button>(true)) {
            const Rect rect = RectOf(button->Object());
            EXPECT_NEAR(rect.width, widgets::kButtonWidth, 0.5f) << name << " " << button->Object().Name();
            EXPECT_NEAR(rect.height, widgets::kButtonHeight, 0.5f) << name << " " << button->Object().Name();
            EXPECT_TRUE(Within(rect, frame, kSpacing))
                << name << ": " << button->Object().Name() << " in the frame";
            // Compares a button with those gathered before it, so a pair is checked once and a
            // button is not compared with itself.
            for (const Rect& other : buttons) {
                EXPECT_TRUE(Intersection(Grown(rect, kSpacing / 2), Grown(other, kSpacing / 2)).Empty())
                    << name << ": the buttons stand a spacing apart";
            }
            buttons.push_back(rect);
        }
        // Without this count a panel with no buttons would pass the loop above unnoticed. The
        // texts below are also measured against this list, so it has to be complete first.
        EXPECT_EQ(buttons.size(), 2u) << name;
        for (ui::Text* text : panel->GetComponentsInChildren<ui::Text>(true)) {
            if (text->Object().Name() == "Label") {
                continue;  // a button's own label
            }
            const Rect box = RectOf(text->Object());
            const std::string what = name + ": " + text->Object().Name() + " \"" + text->text + "\"";
            EXPECT_TRUE(Within(box, frame, kSpacing)) << what << " in the frame";
            for (const Rect& button : buttons) {
                EXPECT_TRUE(Intersection(Grown(box, kSpacing / 2), Grown(button, kSpacing / 2)).Empty())
                    << what << " a spacing from the buttons";
            }
            // The layout is the room the text needs, the box is the room it was given.
            const ui::TextLayout layout = text->Layout();
            EXPECT_LE(layout.height, box.height + 0.5f) << what << " fits its box";
            EXPECT_LE(layout.width, box.width + 0.5f) << what << " fits its box";
        }
    }
}

// Value-parameterised names end in a slash and an index, such as "/0", which is why MakeTestFolder
// replaces slashes.
INSTANTIATE_TEST_SUITE_P(MenuLanguages, DialogRoom, ::testing::Values(0, 1));

TEST_F(Dialogs, OfflineTheFailureNoticeComesAfterThreeTriesAndRetryTestsAgain) {
    // The file itself is served while the connection test's address is not, so a failure can come
    // from the connection test alone.
    const std::string url = std::string(kServer) + "/Voices/v001";
    ServeText(url, std::string(1024, 'x'));
    DownloadManager& service = DownloadManager::Instance();
    const double start = app->Engine().Time().unscaledTime;
    service.StartRoutine(service.ShowDownloadDialogRoutine(nullptr, url, {}));
    ASSERT_TRUE(app->RunUntil([] { return DownloadFailed::Instance().IsOpen(); }));
    EXPECT_EQ(CallsTo(S3::DUMMY()), 3u);
    // Three tries within one moment would say little about the connection; the elapsed time shows
    // that they are spread out.
    EXPECT_GE(app->Engine().Time().unscaledTime - start, 4.0);
    EXPECT_EQ(CallsTo(url), 0u) << "no size is asked for without a connection";

    // The server answers now: the retry's test passes at its first request and the size is asked.
    ServeText(S3::DUMMY(), "ok");
    app->Tap("DownloadFailed/Shade/Panel/Retry");
    ASSERT_TRUE(
        app->RunUntil([] { return DownloadDialog::instance() && DownloadDialog::instance()->IsOpen(); }));
    // Three failed tries from before plus one that passed. A retry that started the whole series
    // again would give more.
    EXPECT_EQ(CallsTo(S3::DUMMY()), 4u);
}

class VersionCheck : public ContentTest {
protected:
    // Puts the updater on a new object and runs one frame so that it begins. A record that should
    // be found at the first request has to be published before this call.
    VersionUpdater& StartCheck() {
        VersionUpdater& updater = BuildVersionUpdater(app->Engine().CreateObject("VersionUpdater"));
        app->Frame();
        return updater;
    }
    // Hides the inherited Publish for bundles, so within these tests the name means serving the
    // version record. A second call replaces the first record.
    void Publish(const std::string& record) { ServeText(S3::VerionUpdaterURL(), record); }
};

TEST_F(VersionCheck, AnEqualVersionSettlesWithoutAQuestion) {
    // The iOS entry is far newer than the running version. If it were read on this device, a
    // question would open.
    Publish(R"({"version_Android": "1.0.0", "version_iOS": "9.0.0"})");
    VersionUpdater& updater = StartCheck();
    ASSERT_TRUE(app->RunUntil(
        [&] { return updater.VersionUpdateState() == VersionUpdater::State::VersionIsUpToDate; }));
    EXPECT_FALSE(updater.IsOpen());
}

TEST_F(VersionCheck, ANewerVersionAsksAndTheRecordSaysWhatTheButtonsDo) {
    // Compared as text, "1.10.0" sorts before "1.9.5"; compared by number, 10 is greater than 9.
    // The question opens only if the parts are read as numbers.
    device.system.version = "1.9.5";
    // The record gives an event for the No button and none for Yes. A store address alone is not
    // enough for Yes to open the browser.
    Publish(R"({"version_Android": "1.10.0", "eventNo": 1, "googlePlayURL": "https://store.test/lark"})");
    VersionUpdater& updater = StartCheck();
    ASSERT_TRUE(app->RunUntil([&] { return updater.IsOpen(); }));
    EXPECT_EQ(updater.VersionUpdateState(), VersionUpdater::State::WaitingForUserInput);
    app->Tap("VersionUpdater/Question/Panel/Yes");
    EXPECT_TRUE(device.browser.opened.empty());  // no eventYes: the button does nothing
    EXPECT_TRUE(updater.IsOpen());
    app->Tap("VersionUpdater/Question/Panel/No");
    EXPECT_EQ(updater.VersionUpdateState(), VersionUpdater::State::NO);
    EXPECT_TRUE(app->Engine().QuitRequested());
}

TEST_F(VersionCheck, OfflineItKeepsTryingAndGarbageSettlesIt) {
    // No record is served yet, so requests fail. The state has to stay at fetching while at least
    // four requests go out.
    VersionUpdater& updater = StartCheck();
    app->RunFor(2.2);
    EXPECT_EQ(updater.VersionUpdateState(), VersionUpdater::State::FetchingInformation);
    EXPECT_GE(CallsTo(S3::VerionUpdaterURL()), 4u);
    // An answer that is not a version record ends the check as up to date, so a network's sign-in
    // page does not hold the user at this point.
    Publish("<html>portal</html>");
    ASSERT_TRUE(app->RunUntil(
        [&] { return updater.VersionUpdateState() == VersionUpdater::State::VersionIsUpToDate; }));
}

}  // namespace
}  // namespace lark::content::testing

namespace lark::content::testing {
namespace {

TEST_F(Dialogs, TheBackKeyClosesTheTopDialogButNotANotice) {
    int no = 0;
    DownloadAssetBundleDialog::CreateInstance(100).Open([] {}, [&] { ++no; });
    app->RunFor(1);
    app->Back();
    app->Frames(3);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(DownloadAssetBundleDialog::Instance(), nullptr);

    int closes = 0;
    DownloadFailed::Instance().Open({}, [&] { ++closes; });
    app->RunFor(1);
    // The notice ignores the back key: it stays open and its close callback is not run.
    app->Back();
    app->Frames(3);
    EXPECT_TRUE(DownloadFailed::Instance().IsOpen());
    EXPECT_EQ(closes, 0);
    // Closed by hand so that the notice is not lying among the two questions opened next.
    DownloadFailed::Instance().Close();

    // Two questions over each other: one press each, the top one first.
    DownloadAssetBundleDialog::CreateInstance(100).Open([] {}, [&] { ++no; });
    // Opened second and therefore on top, so the first press must close this one and leave the
    // other standing.
    DownloadDialog::Instance().Open([] {}, [] {});
    app->RunFor(1);
    app->Back();
    app->Frames(3);
    EXPECT_FALSE(DownloadDialog::Instance().IsOpen());
    EXPECT_NE(DownloadAssetBundleDialog::Instance(), nullptr);
    app->RunFor(1);
    app->Back();
    app->Frames(3);
    // The count was 1 after the first part, and the second press adds one more. The press that
    // closed the upper dialog did not reach the lower one.
    EXPECT_EQ(no, 2);
    EXPECT_EQ(DownloadAssetBundleDialog::Instance(), nullptr);
}

}  // namespace
}  // namespace lark::content::testing
