/*
 * Checks the bridge between the platform's speech recogniser, which reports in plain text
 * messages, and the talk code, which listens for typed states, errors and results. The first test
 * covers the static parsers alone. The second posts messages as the platform would, runs a frame
 * to have them delivered, and compares what the listeners collected. The order in that test
 * matters, since the bridge's answer to a state depends on the one it is in.
 */
#include <gtest/gtest.h>

#include "talk_fixture.h"

namespace lark::stage::testing {
namespace {

using Error = SpeechRecognizer::AndroidSpeechRecognizerError;

TEST(SpeechRecognizerMessages, StatesAndErrorsAreReadFromTheirTexts) {
    struct Case {
        const char* text;
        SpeechRecognizer::SpeechRecognizerState state;
    };
    using S = SpeechRecognizer::SpeechRecognizerState;
    // A state counts only as its exact name, capitals included, inside closed parentheses. With
    // two names in one text the result here is InitSuccess, not Error.
    for (const Case& c :
         {Case{"State (Listening)", S::Listening}, Case{"(InitSuccess) and (Error)", S::InitSuccess},
          Case{"State (Initializing)", S::Initializing}, Case{"State (InitFailed)", S::InitFailed},
          Case{"State (Stopped)", S::Stopped}, Case{"(Failed)", S::Failed}, Case{"(Error)", S::Error},
          Case{"State (listening)", S::Unknown}, Case{"State (Idle)", S::Unknown},
          Case{"Listening", S::Unknown}, Case{"State (Listening", S::Unknown}, Case{"", S::Unknown}}) {
        EXPECT_EQ(SpeechRecognizer::ParseState(c.text), c.state) << c.text;
    }
    EXPECT_EQ(SpeechRecognizer::ParseError("7"), Error::ERROR_NO_MATCH);
    // Blanks and line ends around the number are tolerated; a trailing letter, as in 7x, spoils
    // the whole text.
    EXPECT_EQ(SpeechRecognizer::ParseError(" 8\n"), Error::ERROR_RECOGNIZER_BUSY);
    EXPECT_EQ(SpeechRecognizer::ParseError("seven"), Error::ERROR_PARSING_FAILED);
    EXPECT_EQ(SpeechRecognizer::ParseError("7x"), Error::ERROR_PARSING_FAILED);
    // Runs one step past both ends: 1 to 9 are English variants, and -1, 0 and 10 fall back to
    // Japanese.
    for (int type = -1; type <= 10; ++type) {
        const std::string locale = VoiceRecognitionLanguageSettiongs::SetLanguage(type);
        EXPECT_EQ(locale.substr(0, 2), type >= 1 && type <= 9 ? "en" : "ja") << type;
    }
    EXPECT_EQ(VoiceRecognitionLanguageSettiongs::SetLanguage(9), "en-GB");
}

TEST_F(TalkTest, TheBridgeRaisesEachChangeOnceAndKeepsTheWaitForTheReply) {
    Start();
    SpeechRecognizer& bridge = Bridge();
    std::vector<State> raised;
    std::vector<Error> errors;
    // Listeners are attached before the first post, or the early changes would be missed.
    bridge.OnStateChanged.AddListener(Inline<State>([&](State s) { raised.push_back(s); }));
    bridge.OnReceivedAndroidSpeechRecognizerError.AddListener(
        Inline<Error>([&](Error e) { errors.push_back(e); }));
    std::vector<std::vector<std::string>> finals;
    std::vector<std::string> partials;
    bridge.OnCompleted = [&](const std::vector<std::string>& c) { finals.push_back(c); };
    bridge.OnPartialResult = [&](const std::string& p) { partials.push_back(p); };

    // Posted twice on purpose: the second report changes nothing and must not be raised again.
    device.messages.Post({"SpeechRecognizer", "OnReceiveState", "State (Listening)"});
    device.messages.Post({"SpeechRecognizer", "OnReceiveState", "State (Listening)"});
    // A partial text of blanks alone is dropped.
    device.messages.Post({"SpeechRecognizer", "OnReceivePartialText", "   "});
    device.messages.Post({"SpeechRecognizer", "OnReceivePartialText", "おは"});
    // One message carries all candidates, separated by newlines, and they arrive as a single list
    // in the same order.
    device.messages.Post({"SpeechRecognizer", "OnReceiveText", "おはよう\nおはよ"});
    // Not a number, so it must come out as a parsing failure rather than vanish.
    device.messages.Post({"SpeechRecognizer", "OnReceiveError", "abc"});
    app->Frames(1);
    // From here the bridge waits for a reply. The Stopped report that follows must not end the
    // wait, so it is absent from the states compared below.
    bridge.SetState(State::WaitingForResult);
    device.messages.Post({"SpeechRecognizer", "OnReceiveState", "State (Stopped)"});
    app->Frames(1);
    EXPECT_EQ(raised, (std::vector<State>{State::Listening, State::WaitingForResult}));
    EXPECT_EQ(partials, std::vector<std::string>{"おは"});
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0], (std::vector<std::string>{"おはよう", "おはよ"}));
    EXPECT_EQ(errors, std::vector<Error>{Error::ERROR_PARSING_FAILED});

    // A stop that went through waits as a start does; nothing ever reports StopListening.
    bridge.SetState(State::Listening);
    // Makes the fake device count as listening, so that the stop has something to stop.
    device.recogniser.listening = true;
    bridge.StopListening();
    // The state moves to StartListening even though the call was a stop; code that waits for a
    // StopListening state here would wait forever.
    EXPECT_EQ(bridge.State(), State::StartListening);
}

}  // namespace
}  // namespace lark::stage::testing
