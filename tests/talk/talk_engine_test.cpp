/*
 * Drives whole spoken exchanges through the real talk controls: a tap on the microphone, words fed
 * to the fake recogniser, then the reply line in the bubble and the return to a usable screen. The
 * fixture supplies the intents and the lines, so an expected reply is the text of the line whose
 * situation equals the matched intent's keyword. Time is simulated by running frames, and many
 * waits exist to get past the one-second press lock or the one-second clips. The tests look at the
 * recogniser state, the two raycast blocks, the micOn flag and the talk button together, because
 * an exchange that ends badly would leave one of them set.
 */
#include <gtest/gtest.h>

#include "content/dialogs/download_dialogs.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/save_data/language_setting.h"
#include "talk_fixture.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage::testing {
namespace {

using foundation::AppTag;

TEST_F(TalkTest, AGreetingGetsItsReplyWithSubtitlesAndTheHomeScreenIsUsableAfterwards) {
    Start();
    PressAndListen();
    EXPECT_TRUE(Blocker().isBlockingRaycast) << "the home controls rest while the user speaks";
    EXPECT_FALSE(TalkManager2::micOn.Get()) << "the menu may open again once listening started";
    Say({"おはよう"});
    EXPECT_EQ(Bubble(), "おはよう！ほら、起きた起きた！");
    EXPECT_TRUE(Shown("UserSpeech"));
    EXPECT_EQ(Heard(), "おはよう");
    EXPECT_FALSE(Shown("Anarizing")) << "the reply's audio ends the analysing";
    EXPECT_TRUE(Blocker().isBlockingRaycast) << "held until the reply has been said";
    UntilSettled();
    EXPECT_EQ(RecognizerState(), State::Idle);
    ASSERT_TRUE(app->RunUntil([&] { return !Shown("UserSpeech"); }, 10)) << "the words go with the bubble";
    // The checks inside the loop run only if a TalkData event exists; the flag makes a missing
    // event fail the test instead of passing unnoticed.
    bool sent = false;
    for (const auto& event : device.analytics.events) {
        if (event.name == "TalkData") {
            sent = true;
            // Copied into a map to look fields up by name. A missing field reads as an empty
            // string and so fails its comparison.
            std::map<std::string, std::string> fields(event.parameters.begin(), event.parameters.end());
            EXPECT_EQ(fields["UtteranceContentNum1"], "おはよう");
            EXPECT_EQ(fields["ResponseID"], "01_おはよう挨拶");
            EXPECT_EQ(fields["MatchFlag"], "true");
            EXPECT_EQ(fields["Integrity"], "おはよう");
        }
    }
    EXPECT_TRUE(sent);
}

TEST_F(TalkTest, TheBestCandidateWinsAndEarlierCandidatesWinTies) {
    Start();
    std::vector<std::pair<std::string, std::vector<std::string>>> completed;
    // First case: "おはよう" has yuusenJuni 0 and "好き" has 1, so the later candidate wins. Second
    // case: "えっと" matches nothing, and the other two belong to the same intent with 0, so the
    // earlier one is kept. Third case: no phrase matches, and the 98 line answers.
    struct Case {
        std::vector<std::string> candidates;
        std::string reply;
        // In the second case both matching candidates lead to the same reply, so only the reported
        // utterance shows which of them was chosen.
        std::string utterance;
    };
    // "好き" has the higher priority; of equals the first heard wins; unheard words get the fallback.
    for (const Case& c :
         {Case{{"おはよう", "好き"}, "えへへ、ありがと！", "好き"},
          Case{{"えっと", "good morning", "おはよう"}, "おはよう！ほら、起きた起きた！", "good morning"},
          Case{{"きのうのてんき"}, "え？もう一回言ってくれる？", "きのうのてんき"}}) {
        // Drops the events of the previous round, whose utterance would not match this case.
        device.analytics.events.clear();
        PressAndListen();
        Say(c.candidates);
        EXPECT_EQ(Bubble(), c.reply) << c.utterance;
        UntilSettled();
        for (const auto& event : device.analytics.events) {
            if (event.name == "TalkData") {
                std::map<std::string, std::string> fields(event.parameters.begin(), event.parameters.end());
                EXPECT_EQ(fields["UtteranceContentNum1"], c.utterance);
            }
        }
        // Say() is content with any text in the bubble, so a reply left over from this round could
        // be taken for the next one's.
        app->RunFor(1.5);
    }
}

TEST_F(TalkTest, FilteredWordsAreMaskedAndAnsweredOnlyWhenTheUtteranceAlsoMatched) {
    Start();
    PressAndListen();
    // "ばか" is on the filter list and "好き" still matches intent 07. Flagged and matched together
    // select the 99 line instead of the "好き" reply, and the two filtered characters are shown as
    // two full-width stars.
    Say({"ばか好き"});
    EXPECT_EQ(Heard(), "＊＊好き");
    EXPECT_EQ(Bubble(), "そんなことばを使っちゃダメでしょ！");
    UntilSettled();
    app->RunFor(1.5);

    PressAndListen();
    Say({"ばかばか"});
    EXPECT_EQ(Bubble(), "え？もう一回言ってくれる？") << "no intent matched: the fallback";
    UntilSettled();
}

TEST_F(TalkTest, TheShownWordsAreCutAndMaskedByTheRecognitionLanguage) {
    Start();
    namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
    // Language 0 shows up to 15 characters and masks with full-width stars; language 1 shows 27
    // and masks with ASCII stars. Longer text keeps one character less than the limit and gets
    // three dots: 16 kana become 14 and "...", 28 letters and digits become 26 and "...". The
    // count is in characters, not in bytes.
    struct Case {
        int language;
        std::string input;
        std::string shown;
    };
    for (const Case& c : {
             Case{0, "あいうえおかきくけこさしすせそ", "あいうえおかきくけこさしすせそ"},
             Case{0, "あいうえおかきくけこさしすせそた", "あいうえおかきくけこさしすせ..."},
             Case{0, "ばかだね", "＊＊だね"},
             Case{1, "ばかだね", "**だね"},
             Case{1, "abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxyz0"},
             Case{1, "abcdefghijklmnopqrstuvwxyz01", "abcdefghijklmnopqrstuvwxyz..."},
             Case{0, "ば", "ば"},
         }) {
        Language::SetVoiceRecognitionLanguage(c.language);
        // EvaluateString raises this flag when it masks a word, and an earlier case would leave it
        // set. The check after the loop therefore speaks only for the last case, the single kana.
        Talk().isContaintNGWords = false;
        EXPECT_EQ(Talk().EvaluateString(c.input), c.shown) << c.input;
    }
    EXPECT_FALSE(Talk().isContaintNGWords) << "one kana is shown as it is and never flagged";

    // Words that the masking could find again, or that are empty, still end.
    Language::SetVoiceRecognitionLanguage(0);
    source->assets["NGWords"] = R"({"words": ["", "＊", "**", "ばか"]})";
    // The word list in memory dates from Start(), so the changed asset has no effect until the
    // loader has run again.
    Talk().Loader()->LoadResourcesToMemory();
    ASSERT_TRUE(app->RunUntil([&] { return !Talk().Loader()->IsLoading(); }, 5));
    // The star on the list is replaced by itself and "ばか" by two more, which makes three. A search
    // that began again at the start after each replacement would find its own stars for ever.
    EXPECT_EQ(Talk().EvaluateString("＊ばか"), "＊＊＊");
    Language::SetVoiceRecognitionLanguage(1);
    EXPECT_EQ(Talk().EvaluateString("** ok"), "** ok");
}

TEST_F(TalkTest, ASpokenCommandIsSaidThenOpensTheTimer) {
    Start();
    PressAndListen();
    Say({"タイマー"});
    // This line carries no command itself. Its continuation, c_timer, does, and it is played after
    // the one-second clip.
    EXPECT_EQ(Bubble(), "タイマーね、まかせて！");
    EXPECT_TRUE(opened.empty()) << "the command waits for its spoken part";
    // The fixture's menu hook records the tag and loads the "Timer" scene, so both the route and
    // its effect are checked.
    ASSERT_TRUE(app->RunUntilScene("Timer", 10));
    EXPECT_EQ(opened, std::vector<AppTag>{AppTag::Timer});
}

TEST_F(TalkTest, APressDuringTheSpokenPartOfACommandDropsTheCommand) {
    Start();
    PressAndListen();
    app->RunFor(1.1);  // a button ignores a second click within a second
    Say({"タイマー"});
    // The spoken part lasts one second, so at 0.3 seconds the press falls in the middle of it.
    app->RunFor(0.3);
    app->Tap("MicButton");
    ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::Listening; }, 5));
    // Longer than the 0.7 seconds that were left of the line; a command that was still queued
    // would have opened the timer by now.
    app->RunFor(3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "HomeScene");
    // The catalogue's line keeps its chain: the same reply leads to the command again.
    auto set = voice::UseDescriptionSet::GetUseDesc("28_タイマー");
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->Lines().front()->ContinueSpeakPart());
    // Dropping the command must not cut the link in the shared line object, or the next "タイマー"
    // would be spoken without opening anything.
    EXPECT_EQ(set->Lines().front()->ContinueSpeakPart()->id, "c_timer");
}

TEST_F(TalkTest, ACommandLineWithoutSpeechRunsAtOnceAndFreesTheScreen) {
    Start();
    auto list = std::make_shared<voice::KakinFlag>();
    // The intent "30_話" exists in the fixture's intents but has no line there, so this command
    // phrase is its only answer.
    list->speakParts = {Line("c_talk", "30_話", "[Help:help]", talk::VoiceInterface::VOICE_INTERFACE)};
    bundles.lists["extra"] = {list};
    // Putting the list into the bundles is not enough: replies are looked up in the catalogue,
    // which takes lines in bundle by bundle.
    voice::UseDescriptionSet::AddSpeakPartToUseDescDic("extra");
    PressAndListen();
    // Say() would wait for text in the bubble, but this reply has none to speak, so the words are
    // fed directly and the test waits for the command.
    device.recogniser.Hear({"話して"}, {"話して"});
    ASSERT_TRUE(app->RunUntil([&] { return !opened.empty(); }, 10));
    EXPECT_EQ(opened, std::vector<AppTag>{AppTag::Help});
    EXPECT_EQ(Heard(), "話して") << "the user's words are still shown";
    UntilSettled();
    EXPECT_FALSE(Shown("Anarizing"));
}

TEST_F(TalkTest, ListeningEndsAfterFiveSecondsAndSilenceLeavesTheScreenUsable) {
    Start();
    PressAndListen();
    // Taken after the Listening state was seen, which may be some frames late. That is why the
    // lower bound lies a little under five seconds; the upper one leaves room for frames and the
    // stop itself.
    const double began = app->Engine().Time().unscaledTime;
    ASSERT_TRUE(app->RunUntil([&] { return !device.recogniser.listening; }, 10));
    const double listened = app->Engine().Time().unscaledTime - began;
    EXPECT_GE(listened, 4.9);
    EXPECT_LE(listened, 5.6);
    // The recogniser stopped without a result: nothing is said, and nothing stays blocked.
    ASSERT_TRUE(
        app->RunUntil([&] { return !Blocker().isBlockingRaycast && Talk().isTalkButtonAvailable; }, 10));
    EXPECT_TRUE(Bubble().empty());
    EXPECT_FALSE(GloballyBlocked());
    // The flags alone do not prove that the button works, so a second exchange has to reach
    // Listening.
    PressAndListen();
}

TEST_F(TalkTest, APressWhileListeningCancelsAndTheLateResultIsDropped) {
    Start();
    PressAndListen();
    app->RunFor(1.1);
    device.recogniser.listening = true;  // the recogniser still delivers what it heard
    app->Tap("MicButton");
    // The flag outlives the press so that results arriving later can be told apart from wanted
    // ones. It is cleared again by the time the button becomes available.
    EXPECT_TRUE(Talk().isCanceledByPlayer);
    device.recogniser.Hear({"おはよう"}, {"おはよう"});
    app->Frames(3);
    EXPECT_FALSE(Shown("UserSpeech")) << "partial text of a cancelled exchange is not shown";
    ASSERT_TRUE(app->RunUntil([&] { return Talk().isTalkButtonAvailable; }, 5));
    EXPECT_FALSE(Talk().isCanceledByPlayer);
    EXPECT_EQ(RecognizerState(), State::Idle);
    app->RunFor(2);
    EXPECT_TRUE(Bubble().empty()) << "nothing answers a cancelled exchange";
    EXPECT_FALSE(Blocker().isBlockingRaycast);
}

TEST_F(TalkTest, APressWithinASecondOfTheLastStartIsRefused) {
    Start();
    PressAndListen();
    // Delivers a final result without partial text, which brings the recogniser back to idle while
    // the press lock is still running.
    device.recogniser.Hear({}, {"おはよう"});
    app->RunUntil([&] { return RecognizerState() == State::Idle; }, 10);
    // Called directly, because a tap would already be swallowed by the button's own one-second
    // limit and the lock in the talk manager would go untested.
    Talk().OnClick();
    app->RunFor(0.5);
    EXPECT_EQ(device.recogniser.starts, 1) << "the press lock holds for a second";
    EXPECT_FALSE(TalkManager2::micOn.Get());
    EXPECT_FALSE(GloballyBlocked());
}

TEST_F(TalkTest, WithoutAConnectionThePressShowsTheErrorAndStartsNothing) {
    // The reachability address is not served, so the check made by the press fails before the
    // recogniser is touched.
    Start(false);
    app->Tap("MicButton");
    // The wait is long because the check has to give up first; the start routine runs until then.
    ASSERT_TRUE(app->RunUntil([&] { return !Talk().StartRoutineRunning(); }, 20));
    auto* dialog = foundation::ConnectionError::instance();
    ASSERT_NE(dialog, nullptr);
    app->Frames(10);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(device.recogniser.starts, 0);
    EXPECT_FALSE(TalkManager2::micOn.Get());
    EXPECT_FALSE(GloballyBlocked());
}

TEST_F(TalkTest, WithoutAMicrophoneTheExchangeEndsQuietlyAndTheNextPressWorks) {
    Start();
    device.recogniser.hasMicrophone = false;
    app->Tap("MicButton");
    // The fake counts the attempt even though it cannot listen, which shows that the press got
    // past the checks before it.
    ASSERT_TRUE(app->RunUntil([&] { return device.recogniser.starts == 1; }, 10));
    ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::Error && !Talk().Pulsing(); }, 5));
    app->RunFor(1.5);
    EXPECT_TRUE(Bubble().empty());
    EXPECT_FALSE(Blocker().isBlockingRaycast);
    // Comparing pictures shows that the icon went back to its resting look, which the state alone
    // would not tell.
    EXPECT_EQ(Talk().img->sprite.picture.Get(), Talk().Off.picture.Get());
    device.recogniser.hasMicrophone = true;
    PressAndListen();
}

TEST_F(TalkTest, RecogniserFailuresEndInTheFallbackOnlyOnceSpeechWasHeard) {
    Start();
    // An error after listening began: the pulse ends and the fallback answers.
    PressAndListen();
    // Sets the state on the bridge itself, so the failure arrives without the device reporting any
    // error.
    Bridge().SetState(State::Failed);
    ASSERT_TRUE(app->RunUntil([&] { return !Bubble().empty(); }, 5));
    EXPECT_EQ(Bubble(), "え？もう一回言ってくれる？");
    UntilSettled();
    app->RunFor(1.5);
    // The next reply has the same text as this one. Without emptying the bubble, the wait below
    // would be met by the old reply.
    Home_SerifuBox::Instance()->HideImmediate();

    // Speech that was heard but matched nothing is answered too.
    PressAndListen();
    device.recogniser.Fail(device::RecogniserError::NoMatch);
    ASSERT_TRUE(app->RunUntil([&] { return Bubble() == "え？もう一回言ってくれる？"; }, 5));
    UntilSettled();
}

TEST_F(TalkTest, GuardsFreeARecogniserThatNeverAnswersAndAReplyThatNeverComes) {
    Start();
    // Stuck between start and listening: idle again after two seconds.
    Bridge().SetState(State::StartListening);
    Talk().isTalkButtonAvailable = false;
    // Two seconds for the guard and a small margin for frames.
    app->RunFor(2.2);
    EXPECT_EQ(RecognizerState(), State::Idle);
    EXPECT_TRUE(Talk().isTalkButtonAvailable);

    // Waiting for a reply that never comes: the fallback after ten seconds.
    Bridge().SetState(State::WaitingForResult);
    Talk().Anarizing->SetActive(true);
    // Stops short of the ten seconds to show that the fallback does not come early; the wait that
    // follows allows it until 11.5.
    app->RunFor(9.5);
    EXPECT_TRUE(Bubble().empty());
    ASSERT_TRUE(app->RunUntil([&] { return !Bubble().empty(); }, 2));
    EXPECT_EQ(Bubble(), "え？もう一回言ってくれる？");
    EXPECT_FALSE(Shown("Anarizing"));
    EXPECT_EQ(RecognizerState(), State::Idle);
}

TEST_F(TalkTest, TalkDataThatFailToLoadAreTriedAgainByTheNextPress) {
    source->assets.erase("ScriptData");
    // The second argument drops the wait for the talk data, which cannot arrive here and would
    // make Start() fail.
    Start(true, false);
    EXPECT_FALSE(Talk().dfc());
    app->Tap("MicButton");
    ASSERT_TRUE(app->RunUntil([&] { return !Talk().StartRoutineRunning(); }, 10));
    EXPECT_EQ(device.recogniser.starts, 0);
    EXPECT_FALSE(GloballyBlocked());
    EXPECT_FALSE(TalkManager2::micOn.Get());

    // From here the script is back and the filter list is gone: the script is required for
    // talking, the filter is not.
    source->assets["ScriptData"] = kIntents;
    source->assets.erase("NGWords");
    app->RunFor(1.1);
    app->Tap("MicButton");
    ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::Listening; }, 10));
    EXPECT_TRUE(Talk().dfc());
    EXPECT_EQ(Talk().ngwords(), nullptr) << "no word filter, and still talking";
    Say({"おはよう"});
    EXPECT_EQ(Bubble(), "おはよう！ほら、起きた起きた！");
}

TEST_F(TalkTest, AMissingMonthlyVoiceIsOfferedBeforeListeningAndAFailedDownloadStartsNothing) {
    // The set is named but its bundle is not in the source's cache, and that is what makes the
    // press ask for the download.
    source->monthly = talk::TalkContentSource::MonthlySet{kMonthly, "c001"};
    source->downloadSucceeds = false;
    Start();
    app->Tap("MicButton");
    ASSERT_TRUE(app->RunUntil([&] { return content::DownloadAssetBundleDialog::Instance() != nullptr; }, 10));
    app->Frames(10);
    EXPECT_FALSE(GloballyBlocked()) << "the question can be answered";
    // The memory source reports the end of a download before the call returns, so a few frames are
    // enough to see the outcome.
    content::DownloadAssetBundleDialog::Instance()->OnOK();
    app->Frames(5);
    EXPECT_EQ(source->downloads, 1);
    EXPECT_EQ(device.recogniser.starts, 0);
    // A failed download ends the attempt and must lower this flag, as a press that never listens
    // has no later step to do so.
    EXPECT_FALSE(TalkManager2::micOn.Get());

    // Declined: the exchange goes on without the recordings.
    app->RunUntil([&] { return content::DownloadAssetBundleDialog::Instance() == nullptr; }, 5);
    app->RunFor(1.1);
    app->Tap("MicButton");
    ASSERT_TRUE(app->RunUntil([&] { return content::DownloadAssetBundleDialog::Instance() != nullptr; }, 10));
    app->Frames(10);
    content::DownloadAssetBundleDialog::Instance()->OnNO();
    ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::Listening; }, 10));
}

TEST_F(TalkTest, StoppingFromOutsideEndsListeningAndLiftsEveryBlock) {
    Start();
    PressAndListen();
    // Opening another function from outside is a different way to end listening than a second
    // press on the button.
    foundation::AppInterface::Instance().InAppEvent(AppTag::UserSetting, "");
    app->Frames(2);
    EXPECT_FALSE(device.recogniser.listening);
    EXPECT_FALSE(GloballyBlocked());
    // The recogniser's own stop report blocks once more, until the icon has shrunk back.
    ASSERT_TRUE(
        app->RunUntil([&] { return Talk().isTalkButtonAvailable && !Blocker().isBlockingRaycast; }, 2));
    EXPECT_EQ(RecognizerState(), State::Idle);
}

TEST_F(TalkTest, AnyLineThatStartsEndsTheAnalysing) {
    Start();
    Bridge().SetState(State::WaitingForResult);
    Talk().Anarizing->SetActive(true);
    Talk().isTalkButtonAvailable = false;
    // Played directly, with no situation and no link to the waiting exchange, to show that the
    // analysing ends on the start of speech and not on the arrival of the expected reply.
    voice::SpeakPartPlayer::Play(Line("tap", "", "なあに？"));
    ASSERT_TRUE(app->RunUntil([&] { return !Shown("Anarizing"); }, 5));
    EXPECT_TRUE(Talk().isTalkButtonAvailable);
    EXPECT_EQ(RecognizerState(), State::Idle);
}

}  // namespace
}  // namespace lark::stage::testing
