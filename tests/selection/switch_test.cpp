// Switching characters from the home screen and back: the voice, the lines, the model, the
// background and the alarms follow the character each time.
#include "alarms/editor/alarm_settings.h"
#include "alarms/store/alarm_store.h"
#include "closet/selection/character_icons.h"
#include "content/bundles/asset_bundle_manager.h"
#include "foundation/navigation/back_button.h"
#include "foundation/widgets/lark_button.h"
#include "selection_fixture.h"
#include "stage/live2d/live2d_main.h"
#include "voice/lines/use_description_set.h"

namespace lark::closet::testing {
namespace {

namespace Alarm = foundation::SaveData::Alarm;

// Yields the characterID of one randomly picked line, so any line of the situation must belong to
// the expected character. A missing set or line gives an empty string, which fails the comparison
// with an id instead of crashing the test.
std::string LineOf(const std::string& situation) {
    const auto set = voice::UseDescriptionSet::GetUseDesc(situation);
    const auto line = set ? set->GetRandomScript() : nullptr;
    return line ? line->characterID : std::string();
}

class Switching : public SelectionTest {
protected:
    // Stores one weekday alarm under the current character and then schedules it. ID 0 is the
    // number the test later passes to RingOf. The ASSERT needs a void function and, when it fails,
    // leaves only this helper, not the calling test.
    void AlarmAtSeven() {
        alarms::AlarmInstance alarm;
        alarm.ID = 0;
        alarm.hour = 7;
        alarm.isActive = true;
        alarm.isMonday = alarm.isTuesday = alarm.isWednesday = alarm.isThursday = alarm.isFriday = true;
        ASSERT_TRUE(Alarm::Save(alarm));
        alarms::Alarm_Settings::ScheduleAllAlarms();
    }

    // Picks the character in the open selection and confirms each question up to the change
    // dialog, and that one too unless told otherwise.
    void ChooseAndConfirm(const std::string& id, bool confirmChange = true) {
        TapWhenShown(IconOf(id));
        // Both conditions are needed before the tap: the decide button can be on show while the
        // earlier character is still selected, and deciding then would confirm the wrong one.
        ASSERT_TRUE(app->RunUntil([&] { return Selected() == id && Shown(kDecide); }));
        TapWhenShown(kDecide);
        TapWhenShown(kQuestionYes);
        if (confirmChange) {
            TapWhenShown(kChangeYes);
        }
    }

    // Waits for the switch, agreeing to the download when the size panel asks; tells whether it did.
    bool WaitForSwitchTo(const std::string& id) {
        // The condition below runs again and again while the app advances, and the size panel may
        // still be visible on the next pass. The flag limits the agreement to one tap and doubles
        // as the return value.
        bool asked = false;
        // EXPECT rather than ASSERT, because a fatal assertion does not compile in a function that
        // returns bool. On a timeout the log is printed and the method still returns.
        EXPECT_TRUE(RunUntilDone([&] {
            if (Shown(kSizeYes) && !asked) {
                asked = true;
                app->RunFor(kButtonPause);
                app->Tap(kSizeYes);
            }
            // The new id alone is not enough: callers go on to open the selection again or look at
            // the home screen, so the selection must have closed as well.
            return Current() == id && !Screen().isActive();
        })) << Log();
        app->Frames(3);
        return asked;
    }
};

// The three switches build on each other. The first must ask for a download, the second brings the
// first character back, and the third goes to c002 again without a question because its content
// has stayed on the device. The alarm count runs 1, 0, 1: the alarm belongs to c001 and is hidden,
// not deleted, while c002 is current.
TEST_F(Switching, ToAnotherCharacterAndBackEverythingFollows) {
    CompleteFirstRun();
    AlarmAtSeven();
    ASSERT_TRUE(alarms.RingOf(0).has_value());

    OpenOverHome();
    EXPECT_EQ(Selected(), "c001") << "the selection opens on the current character";
    EXPECT_TRUE(Shown(kBack));
    ChooseAndConfirm("c002");
    EXPECT_TRUE(WaitForSwitchTo("c002")) << "the other character's content is not on the device";
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
    EXPECT_EQ(LineOf("キャラDL後"), "c002");
    EXPECT_TRUE(content::AssetBundleManager::IsBundleLoaded("c002_f_voice"));
    EXPECT_FALSE(content::AssetBundleManager::IsBundleLoaded("c001_f_voice"));
    // rfind with position 0 can match only at the very start, so this is a prefix test: "c002_x"
    // gives 0, while "x_c002" gives npos.
    EXPECT_EQ(stage::Live2DMain::ActiveLive2DCostume().rfind("c002", 0), 0u);
    EXPECT_EQ(Alarm::GetAlarmNumber(), 0) << "the alarms are the new character's";
    EXPECT_FALSE(alarms.NextRing().has_value());
    EXPECT_FALSE(foundation::RaycastBlocker::Instance().IsRaycastBlock());

    OpenOverHome();
    EXPECT_EQ(Selected(), "c002");
    ChooseAndConfirm("c001");
    // Whether this switch asks for a download is left open; only the later one to c002 has to go
    // without.
    WaitForSwitchTo("c001");
    EXPECT_EQ(LineOf("キャラDL後"), "c001");
    EXPECT_TRUE(content::AssetBundleManager::IsBundleLoaded("c001_f_voice"));
    EXPECT_EQ(Alarm::GetAlarmNumber(), 1);
    EXPECT_TRUE(alarms.RingOf(0).has_value()) << "the first character's alarm rings again";

    // Now both characters are wholly on the device: the switch asks for no download.
    OpenOverHome();
    ChooseAndConfirm("c002");
    EXPECT_FALSE(WaitForSwitchTo("c002"));
    EXPECT_EQ(LineOf("キャラDL後"), "c002");
}

// Looks for leaks by comparing the state after one round trip with the state after three. The
// first trip sets the baseline, so whatever is loaded once and then kept does not count as a leak;
// only growth with each further trip fails.
TEST_F(Switching, RepeatedSwitchesLeaveNothingBehind) {
    CompleteFirstRun();
    const auto roundTrip = [&] {
        OpenOverHome();
        ChooseAndConfirm("c002");
        WaitForSwitchTo("c002");
        OpenOverHome();
        ChooseAndConfirm("c001");
        WaitForSwitchTo("c001");
    };
    const auto census = [&] {
        auto bundles = content::AssetBundleManager::LoadedBundleNames();
        // The names are compared as a vector, where order matters, so they are sorted to make the
        // result independent of the order in which the bundles were loaded.
        std::sort(bundles.begin(), bundles.end());
        return std::make_pair(bundles, app->Engine().FindObjectsOfType<Component>(true).size());
    };
    roundTrip();
    const auto after = census();
    roundTrip();
    roundTrip();
    EXPECT_EQ(census().first, after.first) << "the same bundles are loaded";
    EXPECT_EQ(census().second, after.second) << "the same number of components exists";
}

// Holding the web keeps the answer back until the screen has been opened and closed again. The
// release then delivers it to a closed screen, which must neither reopen nor build its icons.
TEST_F(Switching, ACatalogueThatArrivesAfterTheScreenClosedDoesNothing) {
    CompleteFirstRun();
    device.web.SetHold(true);
    Screen().Open();
    app->Frames(2);
    Screen().Close();
    device.web.SetHold(false);
    device.web.ReleaseAll();
    app->RunFor(2);
    EXPECT_FALSE(Screen().isActive());
    EXPECT_FALSE(Shown(kDecide));
    EXPECT_TRUE(Screen().characterIcon->Icons().empty()) << "no strip is built for a closed screen";
}

// No icon is tapped: the selection opens on the current character, so deciding at once asks about
// c001 itself. The question still appears, but the change dialog must not follow. A back button
// count of 0 shows that the screen has also removed its own entry.
TEST_F(Switching, DecidingOnTheCurrentCharacterOnlyCloses) {
    CompleteFirstRun();
    OpenOverHome();
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    app->Frames(2);
    EXPECT_FALSE(Screen().isActive());
    EXPECT_FALSE(Shown("CharacterSelection/ChangeCharacterConfirmationMessage/Window"));
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 0u);
    EXPECT_EQ(Current(), "c001");
}

TEST_F(Switching, NoOnTheChangeDialogKeepsTheCharacterAndTheScreen) {
    CompleteFirstRun();
    OpenOverHome();
    // With false the helper stops while the change dialog is still open, leaving the answer to the
    // test.
    ChooseAndConfirm("c002", false);
    TapWhenShown(kChangeNo);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
    EXPECT_TRUE(Screen().isActive());
    EXPECT_EQ(Current(), "c001");
}

// The alarm scene is loaded while the question lies over the selection, so two layers are open at
// once. Both must go: an entry left with the back button would act on a screen that is no longer
// there.
TEST_F(Switching, ARingingAlarmClosesTheScreenWhateverIsOpen) {
    CompleteFirstRun();
    OpenOverHome();
    TapWhenShown(kDecide);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kQuestion); }));
    app->Engine().LoadScene("AlarmJikan");
    ASSERT_TRUE(app->RunUntilScene("AlarmJikan"));
    EXPECT_FALSE(Screen().isActive());
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 0u);
}

TEST_F(Switching, TheBackButtonClosesTheScreenButNotWhileTheChangeDialogIsUp) {
    CompleteFirstRun();
    OpenOverHome();
    ChooseAndConfirm("c002", false);
    ASSERT_TRUE(
        app->RunUntil([&] { return Shown("CharacterSelection/ChangeCharacterConfirmationMessage/Window"); }));
    // Calls the handler directly, so the press reaches the screen whatever the dialog covers. The
    // screen itself has to ignore it while the dialog is up; after No, a tap on the real button
    // closes it.
    Screen().OnClick_BackButton();
    EXPECT_TRUE(Screen().isActive()) << "the change dialog is up";
    TapWhenShown(kChangeNo);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
    TapWhenShown(kBack);
    app->Frames(2);
    EXPECT_FALSE(Screen().isActive());
}

}  // namespace
}  // namespace lark::closet::testing
