// The overlay permission on Android 10: asked before an alarm is switched on, and once on the home
// screen; elsewhere never shown.
#include "alarm_fixture.h"
#include "alarms/permission/overlays_permission_dialog.h"
#include "content/dialogs/download_dialogs.h"
#include "foundation/navigation/back_button.h"
#include "settings/news/news_dialog.h"
#include "stage/talk/talk_manager2.h"

namespace lark::alarms::testing {
namespace {

// Runs the overlay permission dialog against a simulated phone whose Android version and granted
// permission are plain flags. Each test builds the dialog from its template and sends a request;
// where the dialog opens, the test answers through its buttons, the back key or a reply from the
// activity. Counters inside the callbacks show which action ran and how often, and a stored
// preference shows whether the home screen has used up its one question.
class OverlayPermission : public AlarmTest {
protected:
    void StartWithDialog() {
        StartApp();
        app->Engine().Instantiate(OverlaysPermissionDialogTemplate());
        app->Frame();
        ASSERT_NE(OverlaysPermissionDialog::Instance(), nullptr);
    }
    bool Shown() { return OverlaysPermissionDialog::Instance()->IsOpen(); }
};

TEST_F(OverlayPermission, BelowAndroid10TheActionRunsAtOnceAndNothingIsAsked) {
    StartWithDialog();
    EXPECT_FALSE(OverlaysPermissionDialog::willThisPermissionShow());
    int ran = 0;
    // The weights tell the callbacks apart: a refusal would add 10, and a total of 2 would mean
    // that the home-screen request had run its action as well.
    OverlaysPermissionDialog::RequestPermissionIfNotAvailable([&] { ++ran; }, [&] { ran += 10; });
    OverlaysPermissionDialog::RequestPermissionIfNotAvailableHomeScreen([&] { ++ran; }, {});
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(device.preferences.HasKey(OverlaysPermissionDialog::ANDROID_10_HOME_SCREEN_PERMISSION));
}

TEST_F(OverlayPermission, TheAnswerOrTheBackKeyRunsTheStoredActionOnce) {
    device.activity.androidQ = true;
    device.activity.canDrawOverlays = false;
    StartWithDialog();
    int granted = 0;
    int refused = 0;
    OverlaysPermissionDialog::RequestPermissionIfNotAvailable([&] { ++granted; }, [&] { ++refused; });
    app->RunFor(0.5);
    ASSERT_TRUE(Shown());
    app->Tap("OverlaysPermissionDialog/Window/Panel/Allow");
    ASSERT_TRUE(device.activity.pendingPermissionTarget.has_value());
    device.activity.AnswerOverlayPermission(true);
    app->RunFor(0.5);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(Shown());

    // Later the permission is taken away again; this time the user backs out.
    device.activity.canDrawOverlays = false;
    // The counters carry on from the first round, so granted staying at 1 also shows that the
    // action of the earlier request is not run again.
    OverlaysPermissionDialog::RequestPermissionIfNotAvailable([&] { ++granted; }, [&] { ++refused; });
    app->RunFor(0.5);
    ASSERT_TRUE(Shown());
    app->Back();
    app->RunFor(0.5);
    app->Back();
    app->RunFor(0.5);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(OverlayPermission, TheHomeScreenAsksOnceWhenItHasSettled) {
    device.activity.androidQ = true;
    device.activity.canDrawOverlays = false;
    StartWithDialog();
    EXPECT_TRUE(OverlaysPermissionDialog::willThisPermissionShow());
    app->Engine().LoadScene("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    SceneObject& talk = app->Engine().CreateObject("TalkManager2");
    auto& engine = talk.AddComponent<stage::TalkManager2>();
    app->RunFor(1);
    EXPECT_EQ(device.activity.permissionRequests, 0);
    EXPECT_FALSE(Shown());
    // Both flags change together, so the test shows that the question waits for at least one of
    // them, not for which.
    engine.isTalkButtonAvailable = true;
    settings::NewsDialog::isNewsDialogProcessDone = true;
    app->RunFor(1);
    ASSERT_TRUE(Shown());
    // The key is present while the dialog is still open, so the one question counts as used before
    // an answer comes.
    EXPECT_TRUE(device.preferences.HasKey(OverlaysPermissionDialog::ANDROID_10_HOME_SCREEN_PERMISSION));
    // The home screen's content update offers this empty device its bundles; it is declined first.
    if (auto* offer = content::DownloadAssetBundleDialog::Instance()) {
        offer->OnNO();
        app->RunFor(0.5);
    }
    app->Tap("OverlaysPermissionDialog/Window/Panel/Later");
    app->RunFor(0.5);
    EXPECT_FALSE(OverlaysPermissionDialog::willThisPermissionShow());
}

}  // namespace
}  // namespace lark::alarms::testing
