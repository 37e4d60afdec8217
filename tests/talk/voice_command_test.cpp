#include <gtest/gtest.h>

#include "talk_fixture.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage::testing {
namespace {

using talk::VoiceInterface::Evaluate;
using talk::VoiceInterface::Result;
using talk::VoiceInterface::VOICE_INTERFACE;

TEST(VoiceCommands, AChainIsSaidUpToItsCommandAndTheCatalogueKeepsItsLines) {
    auto a = Line("a", "x", "A");
    auto b = Line("b", "", "B");
    auto c = Line("c", "", "[Timer:timer]", VOICE_INTERFACE);
    auto d = Line("d", "", "D");
    a->SetContinueSpeakPart(b);
    b->SetContinueSpeakPart(c);
    c->SetContinueSpeakPart(d);
    for (int round = 0; round < 2; ++round) {
        Result result;
        Evaluate(a, result);
        EXPECT_EQ(result.voiceTrigger, "[Timer:timer]");
        ASSERT_TRUE(result.speakPart);
        EXPECT_NE(result.speakPart, a) << "said from a copy";
        EXPECT_EQ(result.speakPart->text, "A");
        ASSERT_TRUE(result.speakPart->ContinueSpeakPart());
        EXPECT_EQ(result.speakPart->ContinueSpeakPart()->text, "B");
        EXPECT_FALSE(result.speakPart->ContinueSpeakPart()->ContinueSpeakPart()) << "cut before the command";
        EXPECT_EQ(b->ContinueSpeakPart(), c) << "the catalogue's chain stands";
    }

    Result own;
    Evaluate(c, own);
    EXPECT_EQ(own.voiceTrigger, "[Timer:timer]");
    EXPECT_FALSE(own.speakPart) << "a command line says nothing";

    Result plain;
    Evaluate(d, plain);
    EXPECT_FALSE(plain.HasCommand());
    EXPECT_FALSE(plain.speakPart);

    // A chain that returns to itself carries no command and ends the search.
    auto e = Line("e", "", "E");
    auto f = Line("f", "", "F");
    e->SetContinueSpeakPart(f);
    f->SetContinueSpeakPart(e);
    Result loop;
    Evaluate(e, loop);
    EXPECT_FALSE(loop.HasCommand());
    f->SetContinueSpeakPart(nullptr);
}

TEST_F(TalkTest, TheHomeControlsRestUntilTheReplyHasBeenSaid) {
    Start();
    SceneObject& menu = app->Find("Canvas")->AddChild("MenuButton");
    auto& button = menu.AddComponent<foundation::LarkButton>();
    Blocker().menuButton = Ref<foundation::LarkButton>(&button);
    PressAndListen();
    EXPECT_FALSE(button.Interactable());
    device.recogniser.Hear({"おはよう"}, {"おはよう"});
    ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::WaitingForResult; }, 5));
    // States that arrive while the reply is awaited change nothing.
    Bridge().SetState(State::Error);
    Bridge().SetState(State::Idle);
    EXPECT_FALSE(button.Interactable());
    ASSERT_TRUE(app->RunUntil([&] { return !Bubble().empty(); }, 5));
    EXPECT_FALSE(button.Interactable()) << "held while the reply is said";
    ASSERT_TRUE(app->RunUntil([&] { return button.Interactable(); }, 5));
    EXPECT_FALSE(Speaking());

    // Lifting it from outside works at once.
    Blocker().BlockWhenSpeechRecognizing(State::WaitingForResult);
    EXPECT_FALSE(button.Interactable());
    Blocker().DeactivatRaycastBlocker();
    EXPECT_TRUE(button.Interactable());
}

}  // namespace
}  // namespace lark::stage::testing
