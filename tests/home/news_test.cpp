// The news of the first home screen of a run: fetched at once, presented only once the tutorial is
// closed and the content update is over, and the run told when the news are handled.
#include "content/neighbours.h"
#include "content/update/home_bundle_updater.h"
#include "home_fixture.h"
#include "settings/news/news_contents_list.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_yomiage.h"
#include "stage/help/tutorial.h"

namespace lark::stage::home::testing {
namespace {

class News : public HomeTest {
protected:
    static bool Done() { return settings::NewsDialog::isNewsDialogProcessDone; }
    // Sees the calls since the last ClearCalls(), or since the device was made, so it answers for
    // a whole stretch and not for the latest request.
    bool Requested(const std::string& url) {
        for (const auto& call : device.web.Calls()) {
            if (call.url == url) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(News, WithoutAnIndexTheNewsAreHandledAtOnceAndMarkedFailed) {
    // No index is served here, so the fetch fails and the run must not be left waiting.
    StartApp();
    GoHome();
    ASSERT_TRUE(app->RunUntil(Done, 2));
    EXPECT_EQ(settings::NewsYomiage::State.Get(), settings::NewsYomiage::NewsYomiageState::Failed);
}

TEST_F(News, AnIndexWaitsForTheTutorialAndTheContentUpdate) {
    device.preferences.SetInt("Tutorial", 0);
    StartApp();
    const std::string url = settings::NotificationList::newsListUrl();
    // An index without news: the fetch succeeds, so the handling waits its turn instead of failing
    // at once, and it can finish without a dialog being closed.
    device.web.Serve(url, {200, R"({"newsContents": []})", {}});
    GoHome();
    app->Frames(3);
    EXPECT_TRUE(Requested(url)) << "the index is fetched at the start";
    app->RunFor(3);
    EXPECT_FALSE(Done()) << "the tutorial comes first";

    // Stands for a running content update until its object is destroyed. It is made before the
    // tutorial closes, so there is no gap in which the news could pass.
    content::Home_BundleUpdater::Instance();
    for (int page = 1; page < 3; ++page) {
        app->Tap("Tutorials/Tutorial/Panel/Tutorial" + std::to_string(page) + "/Next");
        app->RunFor(1.1);
    }
    app->Tap("Tutorials/Tutorial/Panel/Tutorial3/Ok");
    app->RunFor(2);
    EXPECT_FALSE(Done()) << "then the content update";

    app->Engine().Destroy(content::Home_BundleUpdater::instance()->Object());
    app->RunFor(0.3);
    EXPECT_FALSE(Done()) << "then half a second";
    // An update that starts during the pause is waited for too.
    content::Home_BundleUpdater::Instance();
    // One second is longer than the pause, so it must be the new update that holds the news back.
    app->RunFor(1);
    EXPECT_FALSE(Done());
    app->Engine().Destroy(content::Home_BundleUpdater::instance()->Object());
    EXPECT_TRUE(app->RunUntil(Done, 1.5));
}

TEST_F(News, EveryHomeScreenAsksAgainUntilNewsWerePresented) {
    StartApp();
    const std::string url = settings::NotificationList::newsListUrl();
    GoHome();
    app->RunUntil(Done, 2);
    // Forgets the first home screen's request, so that Requested() below is answered by the second
    // one.
    device.web.ClearCalls();
    GoHome();
    EXPECT_TRUE(Requested(url)) << "the next home screen runs the news again";
    EXPECT_TRUE(app->RunUntil(Done, 2));
}

TEST_F(News, AContentUpdateOfferWaitsWhileTheUnreadNewsAreShown) {
    StartApp();
    GoHome();
    EXPECT_FALSE(content::neighbour::IsScreenBusy());
    // Made directly, without an index or a fetch: the dialog's presence is enough to make the
    // screen busy.
    settings::NewsDialog& dialog = settings::NewsDialog::Create(*app->Find("Canvas"));
    app->Frame();
    EXPECT_TRUE(content::neighbour::IsScreenBusy());
    app->Engine().Destroy(dialog.Object());
    app->Frame();
    EXPECT_FALSE(content::neighbour::IsScreenBusy());
}

}  // namespace
}  // namespace lark::stage::home::testing
