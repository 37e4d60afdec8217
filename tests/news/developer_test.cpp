/*
 * Checks the developer menu, the overlays its toggles switch on, and the analytics list that
 * records sent events. StartWithTools starts the news fixture as a release or development build
 * and loads the home scene again, after which a test taps through the menu or calls an overlay
 * directly. Overlays are looked up by name in the controller's shared map, which outlives a single
 * menu, so the same lookup works after a scene change.
 */
#include "news_fixture.h"

#include "alarms/ios/ios_alarm_manager.h"
#include "foundation/debug/debug.h"
#include "settings/developer/developer_layout.h"
#include "settings/developer/developer_overlays.h"
#include "settings/developer/developer_tools.h"
#include "stage/speech/onnin_debugger.h"
#include "stage/speech/waveform.h"
#include "voice/playback/speak_part_player.h"

namespace lark::settings::testing {
namespace {

using developer::DebuggerController;
using developer::FirebaseDebugger;
using developer::FPSDebugger;

TEST(DeveloperRules, OverlayNamesAndTheFrameTimeLines) {
    for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
             {"FPSDebugger", "FPS"}, {"Overlay", "Overlay"}, {"NewsYomiageDebuggerX", "NewsYomiage"}}) {
        EXPECT_EQ(DebuggerController::OverlayName(name), shown);
    }
    // The rate is one over the frame time: 1 / 0.040 gives 25 and is marked red, while 1 / 0.020
    // gives 50 and stays plain.
    EXPECT_EQ(FPSDebugger::Line(0.040), "<color=red>time : 40.00 ms. | FPS 25</color>");
    EXPECT_EQ(FPSDebugger::Line(0.020), "time : 20.00 ms. | FPS 50");
}

class Developer : public NewsTest {
protected:
    // The menu is made as each scene loads, once the tools are installed.
    void StartWithTools(bool development) {
        // Set ahead of Start, so that the tools find the right kind of build when they are
        // installed.
        device.system.developmentBuild = development;
        Start();
        // Start has already loaded this scene once; the second load is one that surely comes after
        // the installation.
        app->Engine().LoadScene("HomeScene");
        app->Frames(3);
    }
    SceneObject* Overlay(const std::string& name) {
        auto& created = DebuggerController::createdDebuggers.Get();
        // A lookup by index would add an empty entry for an unknown name and upset the checks on
        // the map's size.
        auto it = created.find(name);
        return it == created.end() ? nullptr : it->second.Get();
    }
};

TEST_F(Developer, TheReleaseBuildHasNoDeveloperMenu) {
    StartWithTools(false);
    EXPECT_EQ(app->Engine().FindObjectOfType<DebuggerController>(true), nullptr);
    EXPECT_TRUE(DebuggerController::createdDebuggers->empty());
    // A menu that a scene brings removes itself as well.
    app->Engine().Instantiate(developer::DeveloperMenuTemplate());
    // Gives the added menu frames in which to run and remove itself before the search, which
    // includes inactive objects.
    app->Frames(2);
    EXPECT_EQ(app->Engine().FindObjectOfType<DebuggerController>(true), nullptr);
    EXPECT_EQ(app->Engine().FindObjectOfType<developer::DebugButton>(true), nullptr);
}

TEST_F(Developer, EveryOverlayOpensFromItsToggleAndALaterMenuKeepsTheirState) {
    StartWithTools(true);
    ASSERT_NE(DebuggerController::instance.Get().Get(), nullptr);
    app->RunFor(0.6);
    app->Tap("DebuggerController/Open");
    std::vector<std::string> names;
    for (const Template& overlay : developer::OverlayTemplates()) {
        // The shortened name is both the key in the overlay map and the name of the toggle in the
        // menu.
        names.push_back(DebuggerController::OverlayName(overlay.name));
    }
    app->Frames(1);
    // Takes a path below the menu; an empty one gives the menu's own rectangle.
    auto rectOf = [&](const std::string& path) {
        return ui::RectOf(*app->Find("DebuggerController/Menu" + path)).ScreenRect();
    };
    const Rect menu = rectOf("");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The whole toggle, label and box, lies in the menu and clear of its buttons.
        const Rect toggle = rectOf("/Toggles/" + name);
        // An intersection equal to the toggle itself means that no part of it sticks out of the
        // menu.
        EXPECT_EQ(Intersection(toggle, menu), toggle);
        EXPECT_TRUE(Intersection(toggle, rectOf("/DebugButton")).Empty());
        EXPECT_TRUE(Intersection(toggle, rectOf("/Close")).Empty());
        ASSERT_NE(Overlay(name), nullptr);
        // The overlay exists before its toggle is first used and is merely inactive, so the tap
        // switches it on and does not create it.
        EXPECT_FALSE(Overlay(name)->ActiveSelf());
        app->Tap("DebuggerController/Menu/Toggles/" + name);
        app->Frames(2);
        EXPECT_TRUE(Overlay(name)->ActiveSelf());
    }
    // A second tap switches this overlay off again, and the others must not follow it.
    app->Tap("DebuggerController/Menu/Toggles/FPS");
    app->RunFor(1);
    EXPECT_FALSE(Overlay("FPS")->ActiveSelf());
    EXPECT_TRUE(Overlay("NewsYomiage")->ActiveSelf());
    EXPECT_NE(Overlay("NewsYomiage")->GetComponentInChildren<ui::Text>()->text.find("NewsYomiage.State : "),
              std::string::npos);

    // A second menu in a later scene joins the first; the overlays stay as they were.
    app->Engine().Instantiate(developer::DeveloperMenuTemplate());
    app->Engine().LoadScene("HomeScene");
    app->Frames(3);
    EXPECT_EQ(app->Engine().FindObjectsOfType<DebuggerController>(true).size(), 1u);
    // One overlay per template: the second menu has not made a second set.
    EXPECT_EQ(DebuggerController::createdDebuggers->size(), names.size());
    EXPECT_TRUE(Overlay("NewsYomiage")->ActiveSelf());
    EXPECT_FALSE(Overlay("FPS")->ActiveSelf());
}

TEST_F(Developer, TheVoiceAndAlarmOverlaysWorkFromTheirOwnButtons) {
    StartWithTools(true);
    app->RunFor(0.6);
    app->Tap("DebuggerController/Open");
    for (const char* name : {"Waveform", "Onnin", "ErrorOnnin", "iOSDEBUGMENU"}) {
        app->Tap(std::string("DebuggerController/Menu/Toggles/") + name);
    }
    // The menu is closed before the overlays are used, so that it does not lie over the buttons
    // tapped next.
    app->Tap("DebuggerController/Menu/Close");
    app->Frames(2);

    // The recognition error dialog opens from its button and a tap closes it again.
    auto* dialog = Overlay("ErrorOnnin")->GetComponentInChildren<stage::talk::ErrorOnnin>(true);
    // The search has to include inactive children, since the dialog is still closed here.
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsOpen());
    app->Tap("ErrorOnnin/Open");
    app->RunFor(0.5);
    EXPECT_TRUE(dialog->IsOpen());
    dialog->OnClick_Screen();
    app->RunFor(0.5);
    EXPECT_FALSE(dialog->IsOpen());

    // The alarm log shows what registration stored, and clearing leaves the empty notice.
    alarms::iOSDEBUGMENU::Log2("AddAlarm-Log-Start");
    // The line is written before the tap because Print is what brings the log into the text. The
    // check looks for the line within the text, which may hold more around it.
    app->Tap("iOSDEBUGMENU/Panel/Print");
    auto* log = Overlay("iOSDEBUGMENU")->GetComponent<alarms::iOSDEBUGMENU>();
    EXPECT_NE(log->txt->text.find("AddAlarm-Log-Start"), std::string::npos) << log->txt->text;
    app->Tap("iOSDEBUGMENU/Panel/Clear");
    EXPECT_EQ(log->txt->text, "No Log");

    // The level meter has its bars, and the recognition read-out writes into its panel.
    EXPECT_EQ(Overlay("Waveform")->GetComponent<stage::talk::Waveform>()->wave.size(), 16u);
    auto* onnin = Overlay("Onnin")->GetComponent<stage::talk::OnninDebugger>();
    // Hands the overlay a result directly, with no speech engine involved. One category with one
    // phrase gives a heading line, one bulleted line and a blank line.
    onnin->OnOnninCompleted({"01_挨拶", {"おはよう"}});
    EXPECT_EQ(Overlay("Onnin")->GetComponentInChildren<ui::Text>()->text, "01_挨拶\n　・おはよう - 1\n\n");
}

TEST_F(Developer, TheAnalyticsListKeepsEachEventsParametersAndFilters) {
    StartWithTools(true);
    // A record is built in three steps: DebugInit starts it, DebugRegister adds parameters in
    // order, and DebugSend files it under the event's name. The second DebugInit drops what came
    // before, which is why responseID is missing from the second entry.
    FirebaseDebugger::DebugInit();
    FirebaseDebugger::DebugRegister("responseID", "r1");
    FirebaseDebugger::DebugSend("TalkData");
    FirebaseDebugger::DebugInit();
    FirebaseDebugger::DebugRegister("fileName", "a.json");
    FirebaseDebugger::DebugRegister("openTiming", "ニュース画面");
    FirebaseDebugger::DebugSend("NewsCheckData");
    // A reference to the live list, so the text objects that are read after the overlay has opened
    // are seen through it.
    const auto& sent = FirebaseDebugger::sendedList.Get();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->Text(), "TalkData\nresponseID : r1\n");
    EXPECT_EQ(sent[1]->Text(), "NewsCheckData\nfileName : a.json\nopenTiming : ニュース画面\n");

    app->Tap("DebuggerController/Open");
    app->Tap("DebuggerController/Menu/Toggles/Firebase");
    app->Frames(5);
    auto* overlay = Overlay("Firebase")->GetComponent<FirebaseDebugger>();
    // "Talk" matches TalkData and hides NewsCheckData; the empty filter further down brings the
    // hidden entry back.
    overlay->Filter("Talk");
    EXPECT_TRUE(sent[0]->targetText->Object().ActiveSelf());
    EXPECT_FALSE(sent[1]->targetText->Object().ActiveSelf());
    overlay->Filter("");
    EXPECT_TRUE(sent[1]->targetText->Object().ActiveSelf());
}

TEST_F(Developer, TheLinePlayerTakesFourDigitsAndTheVolumePanelGivesUpWithoutSources) {
    StartWithTools(true);
    app->RunFor(0.6);
    app->Tap("DebuggerController/Open");
    app->Tap("DebuggerController/Menu/DebugButton");
    app->Frames(2);
    // Five digits are tapped although the player takes four: the fifth is dropped and does not
    // push out the first.
    for (const char* digit : {"1", "2", "3", "4", "5"}) {
        app->Tap(std::string("DebuggerController/Controls/LinePlayer/Digit") + digit);
    }
    auto* player = app->Engine().FindObjectOfType<developer::Home_DebugSpeakPartPlayer>();
    EXPECT_EQ(player->text->text, "1234");
    // No line belongs to 1234, so Play has to leave the speaker silent and log that fact.
    app->Tap("DebuggerController/Controls/LinePlayer/Play");
    app->Frames(2);
    EXPECT_FALSE(voice::SpeakPartPlayer::Playing());
    EXPECT_TRUE(app->Logged("is not found"));

    // The scene has no sound-effect source: the volumes stay unset after ten seconds.
    auto kept = [] {
        // The search runs on the kept log as it stands at each call, so the same check can be made
        // before and after the limit.
        const auto log = foundation::Debug::KeptLog();
        return std::find(log.begin(), log.end(), "SOMETHING WRONG !!") != log.end();
    };
    // Nine seconds and the few frames spent on taps stay short of the ten-second limit; two more
    // seconds go past it. Longer steps before this point would break the first check.
    app->RunFor(9);
    EXPECT_FALSE(kept());
    app->RunFor(2);
    EXPECT_TRUE(kept());
}

TEST_F(Developer, TheFrameReadOutKeepsTwentyLines) {
    StartWithTools(true);
    auto& fps = *Overlay("FPS")->GetComponent<FPSDebugger>();
    // The overlay may have added lines of its own while the scene started, and the count below
    // needs an empty list.
    fps.fpslist.clear();
    // This slow frame is the oldest of 21 lines. Keeping twenty drops exactly this one, so no red
    // line may remain in the list or in the text shown.
    fps.PrintFPS(0.040);
    for (int k = 0; k < 20; ++k) {
        fps.PrintFPS(0.020);
    }
    EXPECT_EQ(fps.fpslist.size(), 20u);
    EXPECT_EQ(fps.fpslist.front(), FPSDebugger::Line(0.020));
    EXPECT_EQ(fps.fpsui->text.find("<color=red>"), std::string::npos);
}

TEST_F(Developer, ClosingAnOpenItemSendsOneCheckEventThatTheDeveloperListHears) {
    // Both settings must be in place before the start, or the event might not reach the fake
    // analytics.
    device.preferences.SetInt(foundation::SaveData::UserSettings::kGdprCheckKey, 0);  // consent settled
    device.analytics.collection = true;
    StartWithTools(true);
    OpenPanel();
    app->Tap(std::string(kPanelRows) + kCloset);
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
    // The time the page stays open is what BrowsingTime reports. Frames add a fraction to the two
    // seconds, so the check further down compares just the beginning, "2.".
    app->RunFor(2);
    app->Back();
    app->Frames(2);
    EXPECT_FALSE(PanelPage().IsOpen());
    Panel().Close(false);  // the list hides with no item open: nothing more is sent
    app->Frames(2);

    std::vector<lark::testing::FakeAnalyticsEvent> checks;
    // Other events may be recorded on the way, so the ones of interest are picked out by name
    // before they are counted.
    for (const auto& event : device.analytics.events) {
        if (event.name == "NewsCheckData") {
            checks.push_back(event);
        }
    }
    ASSERT_EQ(checks.size(), 1u);
    // A parameter that is absent gives an empty string, which fails the comparisons below with a
    // readable message.
    auto value = [&](const std::string& key) {
        for (const auto& [name, text] : checks[0].parameters) {
            if (name == key) {
                return text;
            }
        }
        return std::string();
    };
    EXPECT_EQ(value("OpenTiming"), "ニュース画面");
    EXPECT_EQ(value("FileName"), kCloset);
    EXPECT_TRUE(value("BrowsingTime").starts_with("2.")) << value("BrowsingTime");
    // back() on an empty list is undefined, so the test stops here when nothing was recorded.
    ASSERT_FALSE(FirebaseDebugger::sendedList->empty());
    EXPECT_EQ(FirebaseDebugger::sendedList->back()->eventName, "NewsCheckData");
}

}  // namespace
}  // namespace lark::settings::testing
