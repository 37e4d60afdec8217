// Sleep mode driven by taps: good night, the question, keep sleeping, and waking back to the
// screen that opened it.
#include "alarms/sleep/oyasumi_mode.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/language_setting.h"
#include "ringing_fixture.h"

namespace lark::ringing::testing {
namespace {

using State = alarms::OyasumiMode::OyasumiState;

// Opens sleep mode from the home screen, with or without lines for it, and looks up its panels by
// their path under the canvas.
class Oyasumi : public RingingTest {
protected:
    void Open(bool withLines) {
        StartApp();
        // The lines must be there before the scene opens, since the good-night line is looked for
        // at once.
        if (withLines) {
            LoadLines(
                kFunctionBundle, "c001.f.voice",
                {{"oyasumi1", "おやすみ", 1}, {"okimasu1", "起きますか", 1}, {"fukki1", "スリープ復帰", 1}},
                true);
        }
        // Going through the home screen gives the scene stack something to return to, which the
        // tests check on waking.
        app->Engine().LoadScene("HomeScene");
        app->Frames(2);
        foundation::StackSceneManager::SceneChange("OyasumiMode");
        ASSERT_TRUE(app->RunUntilScene("OyasumiMode", 5));
        app->Frames(2);
    }
    // Valid only while the sleep screen is loaded, because the search result is used without a
    // null check.
    alarms::OyasumiMode& Mode() { return *app->Engine().FindObjectOfType<alarms::OyasumiMode>(); }
    bool Shown(const std::string& path) {
        SceneObject* object = app->Find("Canvas/" + path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // A missing panel gives an empty caption, so this can be polled before the panel exists.
    std::string Caption(const std::string& panel) {
        SceneObject* text = app->Find("Canvas/" + panel + "/Text");
        return text ? text->GetComponent<ui::Text>()->text : "";
    }
};

TEST_F(Oyasumi, GoodNightThenTheQuestionKeepSleepingAndWakingBackToTheOpeningScreen) {
    Open(true);
    EXPECT_EQ(Mode().state, State::BeginToSleep);
    EXPECT_TRUE(Shown("OyasuminasaiPanel"));
    // The fixture's lines have their id as text, so the caption tells which line is being said.
    ASSERT_TRUE(app->RunUntil([&] { return Caption("OyasuminasaiPanel") == "oyasumi1"; }, 3));
    app->Tap("Canvas/TouchArea");
    app->Frame();
    EXPECT_EQ(Mode().state, State::BeginToSleep) << "a tap during the good-night line does nothing";

    ASSERT_TRUE(app->RunUntil([&] { return Mode().state == State::Sleeping; }, 5));
    EXPECT_FALSE(Shown("OyasuminasaiPanel"));
    // The first round answers MadaNeru and goes back to sleep; the second leaves the question open
    // for the Okita tap after the loop. Together they show that the question can be asked again.
    for (int round = 0; round < 2; ++round) {
        app->Tap("Canvas/TouchArea");
        app->Frame();
        EXPECT_EQ(Mode().state, State::PrepareToWakeUp);
        EXPECT_TRUE(Shown("OkirundesukaPanel"));
        // The answers stay hidden while the question is being said and replace its panel
        // afterwards.
        EXPECT_FALSE(Shown("Okita"));
        ASSERT_TRUE(app->RunUntil([&] { return Shown("Okita") && Shown("MadaNeru"); }, 5));
        EXPECT_FALSE(Shown("OkirundesukaPanel"));
        if (round == 0) {
            app->Tap("Canvas/MadaNeru");
            app->Frame();
            EXPECT_EQ(Mode().state, State::Sleeping);
            EXPECT_FALSE(Shown("Okita"));
        }
    }
    app->Tap("Canvas/Okita");
    app->Frame();
    EXPECT_EQ(Mode().state, State::WakeUp);
    EXPECT_TRUE(Shown("OhayogozaimasuPanel"));
    // The morning panel goes after kWakingSeconds, but the scene stays for another
    // kBeforeBackSeconds. The small extra on each wait allows for whole frames.
    app->RunFor(alarms::OyasumiMode::kWakingSeconds + 0.1);
    EXPECT_FALSE(Shown("OhayogozaimasuPanel"));
    EXPECT_EQ(SceneName(), "OyasumiMode");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", alarms::OyasumiMode::kBeforeBackSeconds + 0.5));
}

// A line cut short never completes; the screen goes on as if it had been said, or it would wait
// for ever with touches switched off.
TEST_F(Oyasumi, AGoodNightLineCutShortStillLetsTheUserAskToWakeUp) {
    Open(true);
    ASSERT_EQ(Mode().state, State::BeginToSleep);
    // Stops the line from outside, as another sound might, before it has reached its end.
    voice::SpeakPartPlayer::Stop({}, false);
    ASSERT_TRUE(app->RunUntil([&] { return Mode().state == State::Sleeping; }, 5));
    app->Tap("Canvas/TouchArea");
    app->Frame();
    EXPECT_EQ(Mode().state, State::PrepareToWakeUp);
}

TEST_F(Oyasumi, WithSubtitlesOffAndNoLinesTheFlowStillRunsWithoutCaptions) {
    // The preference is written before the app starts, so that it is already in force when the
    // screen opens.
    device.preferences.SetInt(foundation::SaveData::UserSettings::LanguageSetting::kJimakuKey,
                              static_cast<int>(foundation::JimakuHyouji::Nashi));
    Open(false);
    // Two frames after opening the good-night state is already over, because there is no line to
    // wait for.
    EXPECT_EQ(Mode().state, State::Sleeping) << "a missing good-night line lets the character sleep";
    app->Tap("Canvas/TouchArea");
    app->Frame();
    // With no question to say or show, the answers appear in the frame after the tap.
    EXPECT_FALSE(Shown("OkirundesukaPanel"));
    EXPECT_TRUE(Shown("Okita"));
    app->Tap("Canvas/Okita");
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
}

}  // namespace
}  // namespace lark::ringing::testing
