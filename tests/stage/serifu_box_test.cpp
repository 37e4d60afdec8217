/*
 * Puts the speech bubble alone on a screen and follows its states from hidden to shown, scrolling,
 * stopped and hidden again. The path depends on the height of the text against the viewport: a
 * line that fits is centred and stays, a taller one is held, scrolled to its end and stopped.
 * Showing takes effect over the frames that follow, so tests run a few before they read the state.
 * Time passes only as the driver runs, which makes the holds and delays exact enough to test from
 * both sides.
 */
#include <gtest/gtest.h>

#include "foundation/save_data/language_setting.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/serifu/home_serifu_box_layout.h"
#include "stage/serifu/serifu.h"
#include "support/driver.h"

namespace lark::stage {
namespace {

using State = Home_SerifuBox::SerifuBoxState;

class SpeechBubble : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{{"HomeScene", [](Scene&) {
                                                             SceneObject& canvas =
                                                                 ui::Screen("Canvas").Build(nullptr);
                                                             BuildSpeechBubble(canvas);
                                                         }}});
        app->Start("HomeScene");
        app->Frames(2);
    }

    Home_SerifuBox& Box() { return *Home_SerifuBox::Instance(); }
    // Says a line whose text is this much taller than the viewport.
    void Say(const std::string& line, float overViewport) {
        SceneObject& text = Box().TextUI()->Object();
        // Setting the preferred height by hand makes the overflow an exact number, whatever the
        // font would measure. The element is reused when a test says a second line, and the height
        // is set before SetText so that the new line is judged by it.
        auto* element = text.GetComponent<ui::LayoutElement>();
        if (element == nullptr) {
            element = &text.AddComponent<ui::LayoutElement>();
        }
        element->preferredHeight = Box().verticalHeight() + overViewport;
        Box().SetText(line);
    }
    float Alpha() { return Box().CanvasGroud()->alpha; }
    float TextY() { return Box().TextRT()->LocalPosition().y; }

    // Members are destroyed in reverse order, so the driver goes before the device it was built
    // on. Keep them in this order.
    lark::testing::FakeDevice device;
    std::unique_ptr<lark::testing::Driver> app;
};

TEST_F(SpeechBubble, StartsHiddenAndShowsALineThatFitsCentred) {
    EXPECT_EQ(Box().State(), State::Hide);
    EXPECT_EQ(Alpha(), 0);
    // 49 over the viewport still counts as fitting. The next test uses 50, which scrolls, so the
    // two hold the limit in place from both sides.
    Say("おはよう", 49);
    app->Frames(3);
    EXPECT_EQ(Box().State(), State::Show_LineIsLessOrEqualThan2);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(Box().text(), "おはよう");
    // Local y runs downwards from zero at the top, so the centre lies at minus half the viewport's
    // height.
    EXPECT_NEAR(TextY(), -Box().verticalHeight() / 2, 0.01);
    app->RunFor(10);
    EXPECT_EQ(Box().State(), State::Show_LineIsLessOrEqualThan2) << "it stays until hidden";
}

TEST_F(SpeechBubble, ALongLineHoldsThenScrollsToItsEndAndStops) {
    Say("long", 50);
    app->Frames(3);
    EXPECT_EQ(Box().State(), State::Showed);
    const float top = TextY();
    // The hold lasts two seconds. After 1.5 the line has not moved, and one more second brings the
    // total to 2.5, well into the scroll.
    app->RunFor(1.5);
    EXPECT_EQ(Box().State(), State::Showed) << "held for two seconds in Japanese";
    EXPECT_EQ(TextY(), top);
    app->RunFor(1);
    EXPECT_EQ(Box().State(), State::Show_IsScrolling);
    EXPECT_GT(TextY(), top);
    EXPECT_TRUE(app->RunUntil([&] { return Box().State() == State::Show_Stopped; }, 10));
    // The scroll may stop short of endPos by up to kEndMargin, so the exact end position is not
    // expected.
    EXPECT_GE(TextY(), Box().endPos.y - Home_SerifuBox::kEndMargin);
    Box().Hide(false);
    app->Frames(2);
    EXPECT_EQ(Box().State(), State::Hide);
}

TEST_F(SpeechBubble, TheSameLineAgainDoesNothingWhileShownAndShowsAnewOnceHidden) {
    Say("line", 0);
    app->Frames(3);
    ASSERT_EQ(Box().State(), State::Show_LineIsLessOrEqualThan2);
    int changes = 0;
    // The listener is added once the line is already up. It therefore counts just what the
    // repeated line causes, which has to be nothing.
    Box().OnSerifuBoxStateChanged.AddListener(lark::Inline<State>([&](State) { ++changes; }));
    Say("line", 0);
    app->Frames(3);
    EXPECT_EQ(changes, 0);

    Box().HideImmediate();
    EXPECT_EQ(Box().State(), State::Hide);
    EXPECT_EQ(Box().text(), "");
    Say("line", 0);
    app->Frames(3);
    EXPECT_EQ(Box().State(), State::Show_LineIsLessOrEqualThan2);
    EXPECT_EQ(Box().text(), "line");
}

TEST_F(SpeechBubble, HideDelayWaitsForTheScrollWhenAsked) {
    Say("long", 200);
    app->Frames(3);
    Box().HideDelay(true);
    // Three seconds outlast both the two-second hold and the hide delay, so the bubble would be
    // gone by now if the delay had started at the call.
    app->RunFor(3);
    EXPECT_EQ(Box().State(), State::Show_IsScrolling) << "a scrolling line is not cut off";
    ASSERT_TRUE(app->RunUntil([&] { return Box().State() == State::Show_Stopped; }, 20));
    // With true, the delay starts when the scroll stops. The line is still up after 0.3 seconds
    // and gone after 0.7, so the delay lies between the two.
    app->RunFor(0.3);
    EXPECT_EQ(Box().State(), State::Show_Stopped);
    app->RunFor(0.4);
    EXPECT_EQ(Box().State(), State::Hide);

    Say("short", 0);
    app->Frames(3);
    // With false, the same delay starts at the call. This line fits and never scrolls, so there is
    // no end to wait for.
    Box().HideDelay(false);
    app->RunFor(0.3);
    EXPECT_EQ(Box().State(), State::Show_LineIsLessOrEqualThan2);
    app->RunFor(0.4);
    EXPECT_EQ(Box().State(), State::Hide);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(SpeechBubble, ShownAndHiddenListenersRunOnceAtTheNextOccasion) {
    int shown = 0;
    int hidden = 0;
    // These listeners belong to the class, not to one box, and they refer to local counters. Each
    // is dropped after its first call, so two rounds of showing and hiding leave both counts at 1.
    Home_SerifuBox::OnSerifuBoxShowed().AddListener(lark::Inline([&] { ++shown; }));
    Home_SerifuBox::OnSerifuBoxHided().AddListener(lark::Inline([&] { ++hidden; }));
    Say("one", 0);
    app->Frames(3);
    Box().HideImmediate();
    Say("two", 0);
    app->Frames(3);
    Box().HideImmediate();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(SpeechBubble, WithSubtitlesOffNothingShows) {
    // The setting is stored as a plain number, hence the cast. It is changed before the line is
    // said, and the explicit Show further down does not override it either.
    foundation::SaveData::UserSettings::LanguageSetting::SetJimakuHyouji(
        static_cast<int>(foundation::JimakuHyouji::Nashi));
    Say("おはよう", 0);
    app->Frames(3);
    Box().Show(true);
    app->Frames(2);
    EXPECT_EQ(Box().State(), State::Hide);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(Box().text(), "");
}

TEST_F(SpeechBubble, AVoiceLineRowLabelsByMenuLanguageAndShowsTheSubtitleLanguage) {
    namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
    // Menu and subtitle language are separate settings. An English menu changes the label to Voice
    // 3 but leaves the line in Japanese, and the second half of the test reverses the two.
    Language::SetMenuHyouji(static_cast<int>(foundation::MenuHyouji::Eigo));
    SceneObject& row = app->Engine().CreateObject("Row");
    auto& serifu = row.AddComponent<Serifu>();
    // The row is built by hand without its layout, so both text references must be set before
    // LoadItemData writes to them.
    serifu.index = Ref<ui::Text>(&row.AddChild("Index").AddComponent<ui::Text>());
    serifu.serifu = Ref<ui::Text>(&row.AddChild("Line").AddComponent<ui::Text>());
    voice::SpeakPart line;
    line.text = "おきて！";
    line.localizeText = "Wake up!";
    serifu.LoadItemData(line, 3);
    EXPECT_EQ(serifu.index->text, "Voice 3");
    EXPECT_EQ(serifu.serifu->text, "おきて！");
    Language::SetMenuHyouji(static_cast<int>(foundation::MenuHyouji::Nihongo));
    Language::SetJimakuHyouji(static_cast<int>(foundation::JimakuHyouji::Eigo));
    serifu.LoadItemData(line, 0);
    EXPECT_EQ(serifu.index->text, "ボイス 0");
    EXPECT_EQ(serifu.serifu->text, "Wake up!");
    serifu.SetIsClickable(false);
    EXPECT_FALSE(serifu.Enabled());

    EXPECT_EQ((SerifuData{"そのまま", ""}.value()), "そのまま");
}

}  // namespace
}  // namespace lark::stage
