/*
 * Tests the Messenger dialog from ShowDialog through the flight of its buttons to the callback of
 * the pressed one. The fixture builds it in a scene of its own and lets it hide itself first. A
 * test then shows a dialog, runs time until the buttons rest, presses one and runs time again,
 * since the callback waits for the way back. The last test reaches the dialog through a failed
 * load of saved data.
 */
#include <gtest/gtest.h>

#include "foundation/dialogs/messenger.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;
using Face = ButtonConstructor::ButtonSprite;

class Message : public FoundationTest {
protected:
    void SetUp() override {
        StartApp({{"Dialog", [](Scene& scene) { BuildMessenger(scene.CreateObject("Messenger")); }}});
        app->Engine().LoadScene("Dialog");
        // The dialog starts visible and needs some frames to learn its layout and hide; a test
        // that starts earlier would find it still active.
        app->Frames(3);
        messenger = Messenger::instance();
    }
    // at() throws when there is no such button, which is the case again after the dialog has
    // closed.
    MessengerButton& Button(std::size_t k) { return *messenger->buttons.at(k); }
    // Whether the button rests wholly inside the frame and below the body text.
    bool RestsInFrameBelowBody(std::size_t k) {
        // Frame, button and body are compared in screen coordinates, so their different parents do
        // not matter. Heights grow upwards: below the body means that the button's top is not
        // above the body's bottom.
        const Rect frame = messenger->frameMessage->ScreenRect();
        const Rect button = ui::RectOf(Button(k).Object()).ScreenRect();
        const Rect body = ui::RectOf(messenger->errorBodyTXT->Object()).ScreenRect();
        return button.Left() >= frame.Left() && button.Right() <= frame.Right() &&
               button.Bottom() >= frame.Bottom() && button.Top() <= body.Bottom();
    }
    Messenger* messenger = nullptr;
};

TEST_F(Message, ButtonsFlyToTheirPlacesAndOnlyThePressedOneRunsOnceEverythingIsBack) {
    ASSERT_NE(messenger, nullptr);
    EXPECT_FALSE(messenger->canvas->Object().ActiveSelf()) << "hidden once its layout is known";
    std::vector<std::string> ran;
    messenger->ShowDialog({300, -500}, "Title", "Body",
                          {ButtonConstructor(
                               "Yes", [&] { ran.push_back("yes"); }, kWhite, Face::Yes),
                           ButtonConstructor("No", [&] { ran.push_back("no"); }, kWhite, Face::No)});
    // The buttons are moving until now, so places and sizes can be compared after this second and
    // not before.
    app->RunFor(1);
    EXPECT_GT(Button(0).destination.x, 0) << "the first entry on the right";
    // Two buttons stand at mirrored distances from the middle, the second one on the left.
    EXPECT_EQ(Button(1).destination.x, -Button(0).destination.x);
    EXPECT_EQ(ui::RectOf(Button(0).Object()).anchoredPosition, Button(0).destination);
    EXPECT_EQ(messenger->frameMessage->sizeDelta, messenger->targetSize);
    EXPECT_EQ(messenger->errorBodyTXT->alignment, ui::TextAnchor::UpperCenter);
    EXPECT_TRUE(RestsInFrameBelowBody(0));
    EXPECT_TRUE(RestsInFrameBelowBody(1));

    app->Tap("Messenger/MessengerCanvas/Button");
    EXPECT_TRUE(ran.empty()) << "nothing before the buttons are back";
    app->RunFor(1);
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
    EXPECT_FALSE(messenger->canvas->Object().ActiveSelf());
    // The entries are dropped on closing, so the next dialog starts without old buttons.
    EXPECT_TRUE(messenger->buttons.empty());
}

TEST_F(Message, OneButtonSitsInTheMiddleOfTheFrameAndAnUntitledBodyIsCentred) {
    // An empty title lets the body use the middle of the frame, and a button without a callback
    // must still be laid out.
    messenger->ShowDialog({0, 0}, "", "Failed to load Character Data!!",
                          {ButtonConstructor("", nullptr, kWhite, Face::None)});
    app->RunFor(1);
    EXPECT_EQ(Button(0).destination.x, 0);
    EXPECT_TRUE(RestsInFrameBelowBody(0)) << "a button under a short message stays in its frame";
    EXPECT_EQ(messenger->errorBodyTXT->alignment, ui::TextAnchor::MiddleCenter);
    EXPECT_GT(ui::RectOf(messenger->errorBodyTXT->Object()).Size().x, 0) << "the body fills the frame";
}

TEST_F(Message, AnUnreadableLegacyRecordShowsTheNotice) {
    // The source is process-wide, so it is cleared again at the end of the test.
    SaveData::SetCurrentCharacterIdSource([] { return "c001"; });
    // Nothing has been stored yet, so this first failure gives the notice without an ID.
    EXPECT_FALSE(SaveData::UserSettings::LoadCharacterData());
    EXPECT_EQ(messenger->errorBodyTXT->text, "Failed to load Character Data!!");
    device.preferences.SetInt("CurrentSelectedCharacterID", 3);
    // Now there is a record for the selected number 3, but it cannot be loaded either, and the
    // notice has to name that ID.
    device.preferences.SetString("CharacterData.3", R"({"ID":3,"isDownloaded":true})");
    EXPECT_FALSE(SaveData::UserSettings::LoadCharacterData());
    EXPECT_NE(messenger->errorBodyTXT->text.find("with 3 ID"), std::string::npos);
    // The second notice took the first one's place: one close button, and one press ends it.
    ASSERT_EQ(messenger->buttons.size(), 1u);
    app->RunFor(1);
    app->Tap("Messenger/MessengerCanvas/Button");
    // The press starts the closing, and the canvas is hidden after the button has had time to
    // return.
    app->RunFor(1);
    EXPECT_FALSE(messenger->canvas->Object().ActiveSelf());
    SaveData::SetCurrentCharacterIdSource({});
}

}  // namespace
}  // namespace lark::foundation
