/*
 * Checks how a line is prepared, played, stopped and reported to its caller. Lines go through the
 * static player or a sequence builder to the speaker, while a fake speech engine answers synthesis
 * requests and a fake device holds the current clip. The tests move time on by frames and compare
 * what was heard, shown, animated and reported. Preparing takes frames of its own, so a line can
 * be stopped, replaced or outlived by its predecessor before its first sound.
 */
#include <gtest/gtest.h>

#include "voice/playback/play_speak_part.h"
#include "voice/playback/speak_part_player.h"
#include "voice/speech/tts_receiver.h"
#include "voice/tags/tag_replace.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

class Playback : public VoiceTest {
protected:
    void SetUp() override {
        Start();
        LarkTagReplace::InitializeMe();
        bundles.loaded = {"voice_bundle"};
        // The tests count on these lengths: "hello" lasts one second and "bye" half a second.
        bundles.clips["voice_bundle"]["hello"] = Silence(1.0, "hello");
        bundles.clips["voice_bundle"]["bye"] = Silence(0.5, "bye");
        subtitles =
            SpeakPartPlayer::AddOnGeneratedListener([this](const std::string& x) { shown.push_back(x); });
    }

    // Says a line and records how it ended.
    void Say(SpeakPartPtr line) {
        // The two callbacks are recorded apart because a dropped or failed line reaches only the
        // second one, while a line said to its end reaches both.
        SpeakPartPlayer::Play(
            std::move(line), [this] { ++completions; }, [this](LineEnd end) { ends.push_back(end); });
    }

    // Samples the current clip once a frame, at 30 frames a second, and notes each change of name.
    // Silent frames are skipped, so the same clip twice in a row counts once.
    std::vector<std::string> PlayedClips(double seconds) {
        std::vector<std::string> played;
        for (int frame = 0; frame < seconds * 30; ++frame) {
            app->Frame();
            const std::string now = NowPlaying();
            if (!now.empty() && (played.empty() || played.back() != now)) {
                played.push_back(now);
            }
        }
        return played;
    }

    SubscriptionId subtitles = 0;
    std::vector<std::string> shown;
    std::vector<LineEnd> ends;
    int completions = 0;
};

TEST_F(Playback, RecordedAndSynthesisedPhrasesPlayInOrderWithTheNameAndSubtitle) {
    auto greeting = Recorded("hello", "おはよう、");
    // A cue holds a face, a motion and an offset in milliseconds. The second one is due at 500,
    // halfway through the one second of "hello".
    greeting->details = std::make_shared<std::vector<PhraseDetail>>(
        std::vector<PhraseDetail>{{"01_smile", "", 0}, {"", "M_wave", 500}});
    Say(Line("ohayo", {greeting, Tts("{name}", "{name}"), Recorded("bye", "朝よ")}, "おはよう、{name}朝よ"));

    const auto played = PlayedClips(4);
    // The middle clip is synthesised, so it is only counted here and checked through the text of
    // its request.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], "hello");
    EXPECT_EQ(played[2], "bye");
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].text, "たろうくん");
    EXPECT_EQ(facts.accents, std::vector<std::string>{"たろう|くん"});
    EXPECT_EQ(shown, std::vector<std::string>{"おはよう、たろうくん朝よ"});
    // After the two cues the face goes back to "default" by itself once the line is over.
    EXPECT_EQ(Animator().Triggered(), (std::vector<std::string>{"01_smile", "M_wave", "default"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Completed});
    EXPECT_FALSE(SpeakPartPlayer::Playing());
}

// Cues are worked through in list order, and each waits until its own offset has passed. With
// offsets 0, 500 and 200 the third is overdue when its turn comes, so it fires together with the
// second at about 0.5 s and not at 0.2 s.
TEST_F(Playback, CuesFireAtTheirOffsetsInListOrder) {
    auto phrase = Recorded("hello");
    phrase->details = std::make_shared<std::vector<PhraseDetail>>(
        std::vector<PhraseDetail>{{"00_a", "", 0}, {"00_b", "", 500}, {"00_c", "", 200}});
    std::vector<std::pair<std::string, double>> fired;
    Speaker().phraseDetailEventListener.Subscribe([&](const PhraseDetail& cue) {
        fired.emplace_back(cue.facialExpression, app->Engine().Time().unscaledTime);
    });
    Say(Line("cues", {phrase}));
    app->RunFor(2);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, "00_a");
    EXPECT_NEAR(fired[1].second - fired[0].second, 0.5, 0.05);
    EXPECT_EQ(fired[2].first, "00_c");
    EXPECT_NEAR(fired[2].second - fired[1].second, 0.0, 0.05);
}

TEST_F(Playback, AnAfterWaitKeepsEveryChainedLineSilentBeforeItGoesOn) {
    auto first = Line("first", {Recorded("bye")});
    first->continueSpeakPart = Line("second", {Recorded("hello")});
    auto builder = PlaySpeakPart::Builder::Create();
    bool done = false;
    // "bye" ends at about 0.5 s and the wait lasts until about 2.5 s, so the check at 1.5 s finds
    // silence and the one at 3 s finds "hello".
    builder->Append(first, 2.0f).SetOnComplete([&] { done = true; });
    builder->Play();
    app->RunFor(1.5);
    EXPECT_EQ(NowPlaying(), "");  // the first clip is over, the wait runs
    app->RunFor(1.5);
    EXPECT_EQ(NowPlaying(), "hello");
    // Brings the time to 6 s. "hello" ends at about 3.5 s, and a further wait of 2 s after it
    // would be over at about 5.5 s.
    app->RunFor(3);
    EXPECT_TRUE(done);
}

TEST_F(Playback, StopAndReplaceAtEachStageLeaveThePlayerUsable) {
    engine.autoAnswer = false;
    // Preparing: the answer comes after the stop; the line is dropped.
    Say(Line("preparing", {Tts("こんにちは", "{ttsscript}")}));
    app->Frame();
    SpeakPartPlayer::Stop(nullptr, false);
    // The late answer belongs to a line already given up, so it must neither start a clip nor
    // report a second end.
    engine.Answer(engine.open.at(0).uniqueId, lark::testing::FakeSpeechEngine::ToneFor("x"));
    app->Frames(5);
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Dropped});
    EXPECT_EQ(NowPlaying(), "");

    // Playing, stopped with its completion.
    engine.autoAnswer = true;
    Say(Line("playing", {Recorded("hello")}));
    app->Frames(3);
    EXPECT_EQ(NowPlaying(), "hello");
    bool stopped = false;
    int completedEvents = 0;
    VoiceSpeak::OnPlayCompleted->Subscribe([&] { ++completedEvents; });
    // With reporting on, the stop calls everything back before it returns, which is why the checks
    // follow without a frame in between.
    SpeakPartPlayer::Stop([&] { stopped = true; }, true);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(NowPlaying(), "");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedEvents, 1);
    EXPECT_EQ(Animator().BodyState(), stage::ReveilleLive2DAnimation::kIdleMotion);

    // Between chained lines: the next chained line is dropped and the caller hears of it.
    auto chain = Line("chain", {Recorded("bye")});
    // The chained line needs synthesis, so it cannot start at once and the stop catches the chain
    // before it is heard.
    chain->continueSpeakPart = Line("next", {Tts("続き", "{ttsscript}")});
    Say(chain);
    app->Frames(3);
    SpeakPartPlayer::Stop(nullptr, true);
    app->Frames(5);
    EXPECT_EQ(ends.back(), LineEnd::Dropped);

    // Replaced while playing.
    Say(Line("old", {Recorded("hello")}));
    app->Frames(3);
    Say(Line("new", {Recorded("bye")}));
    app->Frames(3);
    // The old line is told that it was replaced, not completed, while the new one is still
    // playing.
    EXPECT_EQ(ends.back(), LineEnd::Replaced);
    EXPECT_EQ(NowPlaying(), "bye");
    app->RunFor(1);
    EXPECT_EQ(ends.back(), LineEnd::Completed);
    EXPECT_FALSE(SpeakPartPlayer::Playing());
}

// The first line ends while the second still waits for its synthesis. The clean-up of the first
// must not clear the cues or the playing flag, because both already belong to the second.
TEST_F(Playback, ALineThatEndsWhileTheNextIsPreparedLeavesItsCuesAndFlagToTheNext) {
    engine.autoAnswer = false;
    Say(Line("first", {Recorded("bye")}));
    app->Frames(3);
    auto next = Tts("つぎ", "{ttsscript}");
    next->details =
        std::make_shared<std::vector<PhraseDetail>>(std::vector<PhraseDetail>{{"02_wink", "", 0}});
    Say(Line("next", {next}));
    app->RunFor(1);  // the first line has been said meanwhile
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SpeakPartPlayer::Playing());

    engine.Answer(engine.open.at(0).uniqueId, lark::testing::FakeSpeechEngine::ToneFor("x"));
    app->RunFor(2);
    const auto triggered = Animator().Triggered();
    // Finding the wink shows that the cues of the second line survived the end of the first.
    EXPECT_NE(std::find(triggered.begin(), triggered.end(), "02_wink"), triggered.end());
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(SpeakPartPlayer::Playing());
}

TEST_F(Playback, StopWithReportingEndsTheFirstLineOfASequenceAndStartsTheSecond) {
    auto builder = PlaySpeakPart::Builder::Create();
    bool done = false;
    builder->Append(Line("one", {Recorded("hello")}), 0).Append(Line("two", {Recorded("bye")}), 0);
    builder->SetOnComplete([&] { done = true; });
    builder->Play();
    app->Frames(3);
    EXPECT_EQ(NowPlaying(), "hello");
    // Stopping with reporting counts as the end of line one, so the sequence moves on to line two
    // instead of ending.
    Speaker().Stop(nullptr, true);
    app->Frames(3);
    EXPECT_EQ(NowPlaying(), "bye");
    app->RunFor(1);
    EXPECT_TRUE(done);
}

TEST_F(Playback, AStopWithReportingAfterALineEndedDoesNotReportItAgain) {
    int playCompleted = 0;
    VoiceSpeak::OnPlayCompleted->Subscribe([&] { ++playCompleted; });
    Say(Line("said", {Recorded("bye")}));
    app->RunFor(1.5);
    ASSERT_EQ(completions, 1);
    // The line ended about a second earlier. A stop that reported it again would make a sequence
    // or a caller go on twice, so all three records must stay at one.
    SpeakPartPlayer::Stop(nullptr, true);
    app->Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(playCompleted, 1);
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Completed});
}

TEST_F(Playback, StopBeforeAnythingPlayedCallsNothing) {
    bool stopped = false;
    Speaker().Stop([&] { stopped = true; }, true);
    // The callback of a stop is not called when nothing has played, so a caller cannot count on it
    // to go on.
    EXPECT_FALSE(stopped);
}

TEST_F(Playback, ClipCreationSharesRequestsJoinsNeighboursAndUsesSilenceForFailures) {
    // Three synthesised phrases in a row are one request; the same text twice shares it.
    Say(Line("joined", {Tts("いち", "{ttsscript}"), Tts("に", "{ttsscript}"), Tts("さん", "{ttsscript}"),
                        Recorded("hello"), Tts("いちにさん", "{ttsscript}")}));
    app->RunFor(4);
    ASSERT_EQ(engine.requests.size(), 1u);
    // The first three phrases join to the very text of the last phrase, so a single request serves
    // both places although a recording lies between them.
    EXPECT_EQ(engine.requests[0].text, "いちにさん");
    EXPECT_EQ(ends.back(), LineEnd::Completed);

    // A rejected synthesis plays as silence and the line goes on.
    engine.requests.clear();
    engine.result = device::TtsResult::Failed;
    Say(Line("rejected", {Tts("だめ", "{ttsscript}"), Recorded("bye")}));
    // The failed phrase adds no name to the list, and "bye" is still reached after it.
    EXPECT_EQ(PlayedClips(2), std::vector<std::string>{"bye"});
    EXPECT_EQ(ends.back(), LineEnd::Completed);

    // An unanswered one is given up after a while.
    engine.result = device::TtsResult::Success;
    engine.autoAnswer = false;
    Say(Line("unanswered", {Tts("こたえて", "{ttsscript}")}));
    // The engine never answers here, so only the time limit can end the wait; the two extra
    // seconds leave room for the rest of the line.
    app->RunFor(TtsProcess::kAnswerTimeoutSeconds + 2);
    EXPECT_EQ(ends.back(), LineEnd::Completed);
}

TEST_F(Playback, AMissingRecordingIsSynthesisedFromItsText) {
    Say(Line("lost", {Recorded("nowhere", "ないよ")}, "ないよ"));
    app->RunFor(3);
    ASSERT_EQ(engine.requests.size(), 1u);
    // The text of the phrase takes the place of the recording that no bundle holds.
    EXPECT_EQ(engine.requests[0].text, "ないよ");
    EXPECT_EQ(ends.back(), LineEnd::Completed);
}

// Placeholders are filled in and phrases joined while a line is prepared. If that changed the line
// itself, a second playing would start from a fixed date instead of "{month_day}", and the
// catalogue would hand out altered lines.
TEST_F(Playback, PreparingALineLeavesItAsItWas) {
    auto line = Line("twice", {Tts("{month_day}", "{month_day}"), Recorded("hello", "x")}, "{month_day}です");
    Say(line);
    app->RunFor(4);
    Say(line);
    app->RunFor(4);
    ASSERT_EQ(engine.requests.size(), 2u);
    EXPECT_EQ(engine.requests[0].text, "6月1日");
    EXPECT_EQ(engine.requests[1].text, "6月1日");
    EXPECT_EQ(line->phrazeList[0]->text, "{month_day}");
    EXPECT_EQ(line->phrazeList[1]->text, "x");
    EXPECT_EQ(line->phrazeList.size(), 2u);
}

TEST_F(Playback, SubtitlesFollowTheSetting) {
    facts.subtitles = JimakuHyouji::Nashi;
    Say(Line("quiet", {Recorded("hello", "もしもし")}, "もしもし"));
    app->RunFor(2);
    facts.subtitles = JimakuHyouji::Eigo;
    auto english =
        Line("en", {Recorded("hello"), Tts("{name}", "{name}"), Recorded("bye")}, "おはよう{name}");
    // Both recorded phrases carry the same English text, and it is shown once, not twice.
    english->phrazeList[0]->localizetext = "Morning, {name}!";
    english->phrazeList[2]->localizetext = "Morning, {name}!";
    Say(english);
    app->RunFor(4);
    // With subtitles off the listeners still get a call, with an empty text.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Morning, たろう-kun!"}));
}

TEST_F(Playback, ALoopingChainAndAnUnmatchedBraceEnd) {
    auto loop = Line("loop", {Recorded("bye")});
    auto back = Line("back", {Recorded("hello")});
    loop->continueSpeakPart = back;
    back->continueSpeakPart = loop;
    Say(loop);
    // Each line of the chain is said once. When "back" leads to "loop" again the chain ends, and
    // it reports a single completion.
    EXPECT_EQ(PlayedClips(4), (std::vector<std::string>{"bye", "hello"}));
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Completed});
    back->continueSpeakPart.reset();  // the test's own lines must not keep each other

    facts.subtitles = JimakuHyouji::Eigo;
    auto broken = Line("broken", {Recorded("bye")});
    broken->phrazeList[0]->localizetext = "See you, {name} and {nothing";
    Say(broken);
    app->RunFor(1);
    // "{name}" is replaced, while a brace without its partner is kept as plain text to the end.
    EXPECT_EQ(shown.back(), "See you, たろう-kun and {nothing");
}

TEST_F(Playback, DontResetAnimationKeepsThePoseOnceOnly) {
    SpeakPartPlayer::DontResetAnimation();  // nothing plays: no effect
    auto waving = Recorded("bye");
    waving->details =
        std::make_shared<std::vector<PhraseDetail>>(std::vector<PhraseDetail>{{"", "M_sleep", 0}});
    Say(Line("sleepy", {waving}));
    app->Frames(2);
    // Called while the line plays, this leaves the sleeping pose in place when the line ends.
    SpeakPartPlayer::DontResetAnimation();
    app->RunFor(1);
    EXPECT_EQ(Animator().BodyState(), "M_sleep");
    Say(Line("after", {Recorded("bye")}));
    app->RunFor(1);
    // The request was used up by the line before, so this one returns to the idle motion as usual.
    EXPECT_EQ(Animator().BodyState(), stage::ReveilleLive2DAnimation::kIdleMotion);
}

TEST_F(Playback, AMissingOrEmptyLineTellsTheCallerAndPlaysNothing) {
    Say(nullptr);
    Say(Line("empty", {}));
    app->Frames(3);
    // A null line and a line without phrases are treated alike: the caller hears of both, and
    // neither logs an error.
    EXPECT_EQ(ends, (std::vector<LineEnd>{LineEnd::Missing, LineEnd::Missing}));
    EXPECT_FALSE(SpeakPartPlayer::Playing());
    app->ExpectErrors(0);
}

// English subtitles of the remaining time need a timer: without one the line cannot be prepared.
SpeakPartPtr UnpreparableLine(const std::string& id) {
    // The recording itself is there, so the subtitle alone makes the line fail, and only while
    // English is set.
    auto phrase = Recorded("hello");
    phrase->localizetext = "{Remain_min} minutes left";
    return Line(id, {phrase});
}

TEST_F(Playback, ALineThatCannotBePreparedEndsItsSequenceOnceAndThePlayerGoesOn) {
    facts.subtitles = JimakuHyouji::Eigo;
    Say(UnpreparableLine("first"));
    app->Frames(3);
    EXPECT_EQ(ends, std::vector<LineEnd>{LineEnd::Failed});
    EXPECT_FALSE(SpeakPartPlayer::Playing());

    // The same as the second line of a sequence: the sequence ends instead of waiting for ever.
    std::vector<LineEnd> sequence;
    bool done = false;
    auto builder = PlaySpeakPart::Builder::Create();
    builder->Append(Line("said", {Recorded("bye")}), 0)
        .Append(UnpreparableLine("second"), 0)
        .SetOnComplete([&] { done = true; })
        .SetOnEnded([&](LineEnd end) { sequence.push_back(end); });
    builder->Play();
    app->RunFor(2);
    // The first line is said and the second fails, so the sequence reports one end, the failure,
    // and its completion callback stays silent.
    EXPECT_EQ(sequence, std::vector<LineEnd>{LineEnd::Failed});
    EXPECT_FALSE(done);
    EXPECT_FALSE(Speaker().IsNowPlay);

    // Back to Japanese, so that the next line can be prepared and shows that the player is still
    // usable.
    facts.subtitles = JimakuHyouji::Nihongo;
    Say(Line("after", {Recorded("bye")}));
    app->RunFor(2);
    EXPECT_EQ(ends, (std::vector<LineEnd>{LineEnd::Failed, LineEnd::Completed}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Playback, TheHookPlaysEachClipAndHoldsTheCuesUntilItsTaskEnds) {
    std::vector<std::string> handed;
    // The test holds this state itself, so the task handed to the player stays open until Succeed
    // is called.
    auto state = std::make_shared<TaskState<void>>();
    VoiceSpeak::PlayAudioWithJava = [&](device::ClipHandle clip) {
        handed.push_back(clip->name);
        return Task<void>(state);
    };
    auto phrase = Recorded("hello");
    phrase->details = std::make_shared<std::vector<PhraseDetail>>(std::vector<PhraseDetail>{{"00_x", "", 0}});
    Say(Line("alarm", {phrase, Recorded("bye")}));
    app->Frames(5);
    // As long as the task is open, the first cue is held back, even with offset 0, and the second
    // clip is not handed over.
    EXPECT_EQ(handed, std::vector<std::string>{"hello"});
    EXPECT_TRUE(Animator().Triggered().empty());
    state->Succeed();
    app->RunFor(2);
    EXPECT_EQ(handed, (std::vector<std::string>{"hello", "bye"}));
    EXPECT_EQ(Animator().Triggered().front(), "00_x");
}

TEST_F(Playback, VolumesComeFromThePreferencesAndAreStored) {
    device.preferences.SetFloat(VoiceSpeak::VOLUME_VOICE, 0.5f);
    EXPECT_FLOAT_EQ(Speaker().VolumeVoice(), 0.5f);
    // Setting the volume writes it to the preferences at once.
    Speaker().SetVolumeVoice(0.8f);
    EXPECT_FLOAT_EQ(device.preferences.GetFloat(VoiceSpeak::VOLUME_VOICE), 0.8f);
    // Nothing was stored for this volume, so it falls back to full.
    EXPECT_FLOAT_EQ(Speaker().VolumeTTS(), 1.0f);
}

}  // namespace
}  // namespace lark::voice::testing
