/*
 * Runs the app on simulated time with a fake web and a fake speech engine, taps through the news
 * panel and the unread dialog, and checks what gets read aloud, marked as read, opened or
 * downloaded. A test starts the app, opens one of the two screens, taps a row and then waits on a
 * condition with a time limit. Since the fakes can hold back a download or a sentence, a test can
 * act between a request and its answer. The dialog is looked up afresh through NewsDialog::Find,
 * because it goes away when it closes.
 */
#include "news_fixture.h"

#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::settings::testing {
namespace {

using Reading = NewsYomiage::NewsYomiageState;

constexpr const char* kDialogRows = "Canvas/NewsDialogPlace/NewsDialog/Panel/List/Content/";

// Compared in order with the texts the engine is asked for, so a change to the welcome item or to
// the way it is split into sentences must be followed here. The first sentence also serves as the
// late answer in ClosingTheDialogMidSentenceDropsOnlyThatSentence.
const std::vector<std::string> kWelcomeSentences = {
    "ラークをインストールしてくれてありがとう。",
    "キャラクターが毎朝、あなたを名前で起こします。",
    "まずはプロフィールで、名前を教えてあげてください。",
};

// A recorded line of the news group, with its clip in hand.
std::shared_ptr<voice::KakinFlag> NewsLines(const std::string& clipName) {
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = "news1";
    line->characterID = "c001";
    line->SetUseDescription(NewsYomiage::NEWS_SPEAK);
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->type = voice::PhraseType::Voice;
    phrase->clipName = clipName;
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = clipName;
    // 1000 silent samples at a rate of 1000 on one channel make a clip of exactly one second.
    clip->rate = 1000;
    clip->channels = 1;
    clip->samples.assign(1000, 0.0f);
    phrase->clip = clip;
    // The phrase points back at its line through a Ref made from the raw pointer; the shared
    // pointer that goes into the returned list is what keeps the line alive, so the caller has to
    // hold on to that list.
    phrase->speakPart = Ref<voice::SpeakPart>(line.get());
    line->phrazeList.push_back(phrase);
    auto list = std::make_shared<voice::KakinFlag>();
    list->speakParts.push_back(line);
    return list;
}

class NewsReading : public NewsTest {
protected:
    // Takes the items in the order in which the dialog should list them, and only starts the
    // fetching routine. The rows fill while the app runs, so callers wait for a title before they
    // tap.
    NewsDialog& OpenDialog(std::vector<std::string> unread) {
        SceneObject* place = app->Find("Canvas/NewsDialogPlace");
        NewsDialog& dialog = NewsDialog::Create(*place);
        dialog.StartRoutine(dialog.UnReadNewsList(std::move(unread)));
        return dialog;
    }
    // Dereferences the result of Find without a check, so call it only while the dialog is open.
    NewsListDrawer& DialogRows() { return *NewsDialog::Find()->newsListDrawer; }

    // Runs until the reading ends, checking that each sentence is asked for only once the one
    // before it has been said.
    std::vector<std::string> SentencesUntilFinished() {
        std::vector<std::string> asked;
        const bool finished = app->RunUntil(
            [&] {
                // Adds at most one sentence per poll, the newest. Two requests between polls would
                // record the newer text twice and fail the caller's comparison. Since the count
                // starts at zero, no request may have been made before the call.
                if (engine.requests.size() > asked.size()) {
                    EXPECT_EQ(NowPlaying(), "") << "a sentence was asked for while another played";
                    asked.push_back(engine.requests.back().text);
                }
                return State() == Reading::Finished;
            },
            30);
        EXPECT_TRUE(finished);
        return asked;
    }
};

TEST_F(NewsReading, TheUnreadDialogFetchesItsItemsInTurnReadsOneAloudAndClosesWithItRead) {
    Start();
    device.web.SetHold(true);
    // Cleared first, so that the true value checked at the end must come from this dialog.
    NewsDialog::isNewsDialogProcessDone = false;
    OpenDialog({kCloset, kWelcome});
    app->Frames(3);
    // With answers held back, a call for the second item at this point would mean the dialog does
    // not wait for the first.
    EXPECT_EQ(CallsTo(kCloset), 1u);
    EXPECT_EQ(CallsTo(kWelcome), 0u);
    // The hold is still on here: the first item gets its answer, and the call for the second that
    // follows is held in its turn.
    device.web.ReleaseAll();
    app->Frames(3);
    EXPECT_EQ(CallsTo(kWelcome), 1u);
    device.web.SetHold(false);
    device.web.ReleaseAll();
    ASSERT_TRUE(
        app->RunUntil([&] { return DialogRows().Row(1) && DialogRows().Row(1)->titleText->text != ""; }, 5));
    EXPECT_EQ(DialogRows().Row(0)->titleText->text, "新しい背景「夜明けの草原」");
    EXPECT_TRUE(DialogRows().Row(1)->newImage->ActiveSelf());
    // The model cannot be dragged while the dialog is up; closing it must give that back, which
    // the end of the test checks.
    EXPECT_FALSE(stage::ZoomDrag::isAbleToMoveLive2DModel.Get());

    app->RunFor(0.6);
    app->Tap(std::string(kDialogRows) + kWelcome);
    EXPECT_EQ(SentencesUntilFinished(), kWelcomeSentences);
    EXPECT_FALSE(NewsContentsList::IsUnRead(kWelcome));

    app->RunFor(0.5);
    app->Back();  // the page covers the dialog until it closes
    ASSERT_TRUE(app->RunUntil([&] { return !DialogRows().noticeContent->IsOpen(); }, 2));
    app->RunFor(0.6);
    app->Tap("Canvas/NewsDialogPlace/NewsDialog/Panel/OK");
    app->Frames(2);
    EXPECT_EQ(NewsDialog::Find(), nullptr);
    EXPECT_TRUE(NewsDialog::isNewsDialogProcessDone.Get());
    EXPECT_EQ(State(), Reading::Closed);
    EXPECT_TRUE(stage::ZoomDrag::isAbleToMoveLive2DModel.Get());
    EXPECT_FALSE(NewsContentsList::IsUnRead(kWelcome));
    // Its row was fetched and shown, but it was never opened, and being listed does not count as
    // being read.
    EXPECT_TRUE(NewsContentsList::IsUnRead(kCloset));
}

TEST_F(NewsReading, ClosingTheDialogMidSentenceDropsOnlyThatSentence) {
    // Without automatic answers the first sentence stays open, which lets the dialog close while
    // the reading waits for it.
    engine.autoAnswer = false;
    Start();
    OpenDialog({kWelcome});
    ASSERT_TRUE(
        app->RunUntil([&] { return DialogRows().Row(0) && DialogRows().Row(0)->titleText->text != ""; }, 5));
    app->RunFor(0.6);
    app->Tap(std::string(kDialogRows) + kWelcome);
    ASSERT_TRUE(app->RunUntil([&] { return engine.open.size() == 1; }, 10));
    // Kept now, because the dialog is gone by the time this request is answered.
    const std::string newsRequest = engine.open.front().uniqueId;

    app->Back();
    app->RunFor(0.5);
    app->Back();  // the page first, then the dialog
    ASSERT_TRUE(app->RunUntil([&] { return NewsDialog::Find() == nullptr; }, 3));

    // Another line asked for after the stop is said, even when its clip arrives first.
    bool said = false;
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = "after";
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->text = "おはよう";
    phrase->speakPart = Ref<voice::SpeakPart>(line.get());
    line->phrazeList.push_back(phrase);
    voice::SpeakPartPlayer::Play(line, [&] { said = true; });
    ASSERT_TRUE(app->RunUntil([&] { return engine.open.size() == 2; }, 5));
    // The newer request is answered first and must play, although the older one from the news is
    // still without an answer.
    engine.Answer(engine.open.back().uniqueId, lark::testing::FakeSpeechEngine::ToneFor("おはよう"));
    ASSERT_TRUE(app->RunUntil([&] { return NowPlaying() != ""; }, 5));
    // This answer comes too late: its reading has been stopped, so it must neither play nor keep
    // the other line from finishing.
    engine.Answer(newsRequest, lark::testing::FakeSpeechEngine::ToneFor(kWelcomeSentences[0]));
    ASSERT_TRUE(app->RunUntil([&] { return said; }, 10));
    app->RunFor(2);
    EXPECT_EQ(NowPlaying(), "");
    // One request from the news and one from the other line. The remaining welcome sentences were
    // not asked for after the close.
    EXPECT_EQ(engine.requests.size(), 2u);
}

TEST_F(NewsReading, EachItemIsReadByItsCharacterOrAsALineOfItsSituation) {
    struct Case {
        const char* file;
        const char* character;
        const char* clip;  // of the news group's line
        Reading state;
        std::size_t requests;
    };
    // The first two rows differ only in the clip name, and both readings finish without a speech
    // request. The last two use the same item: "c001" leaves the state at None, while "C002", with
    // its capital, leaves it at Preparing.
    for (const Case& c : {Case{kVoice, "c001", "c001_news1_1", Reading::Finished, 0},
                          Case{kVoice, "c001", "another_clip", Reading::Finished, 0},
                          Case{kWelcome, "c002", "c002_news1_1", Reading::Finished, 0},
                          Case{kCloset, "c001", "c001_news1_1", Reading::None, 0},
                          Case{kCloset, "C002", "c001_news1_1", Reading::Preparing, 0}}) {
        SCOPED_TRACE(std::string(c.file) + " for " + c.character);
        character = c.character;
        Start();
        const auto lines = NewsLines(c.clip);
        voice::UseDescriptionSet::CreateUseDescriptionSet({lines});
        OpenPanel();
        app->Tap(std::string(kPanelRows) + c.file);
        ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
        // Longer than the one-second clip, so a reading that plays it has had time to finish.
        app->RunFor(3);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(engine.requests.size(), c.requests);
        EXPECT_TRUE(NewsYomiage::isSpeakPermissionAvailable.Get());
        // Each row starts an app of its own. The line dictionary is static, so it is emptied as
        // well, or this row's lines would still be there for the next.
        app.reset();
        voice::UseDescriptionSet::ResetUseDescDic();
    }
}

TEST_F(NewsReading, ACommandLinkOpensItsScreenAndTheNewsComeBackAnAddressOpensTheBrowser) {
    Start();
    OpenPanel();
    app->Tap(std::string(kPanelRows) + kWelcome);
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
    app->RunFor(0.6);
    app->Tap("Canvas/NotificationPanel/Notice/Page/Content/Link");
    app->Frames(2);
    EXPECT_EQ(opened, std::vector<foundation::AppTag>{foundation::AppTag::UserSetting});
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(PanelPage().IsOpen());
    EXPECT_EQ(State(), Reading::TTS);  // stopped before the item was read to its end

    // Back from the opened screen the router shows the rows the panel had, without a download.
    const std::size_t before = device.web.Calls().size();
    // The call count taken just before must stay the same, which proves that the rows come from
    // what the panel already had.
    Panel().ShowCache();
    EXPECT_FALSE(NotificationList::isFromCache.Get());
    app->Frames(2);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(RowTitle(0), "ラークへようこそ");
    EXPECT_EQ(device.web.Calls().size(), before);

    NewsContents item;
    item.title = "Web";
    item.linkText = "<right>Site";
    item.linkValue = "https://example.com/lark";
    // Sets the page directly, with an address where the welcome item has a command. The browser
    // then opens, and the page closes shortly after while the panel stays.
    PanelPage().SetContent(item, false, "web.json");
    app->RunFor(1.1);  // a button ignores a second click within a second
    app->Tap("Canvas/NotificationPanel/Notice/Page/Content/Link");
    EXPECT_EQ(device.browser.opened, std::vector<std::string>{"https://example.com/lark"});
    EXPECT_TRUE(PanelPage().IsOpen());
    app->RunFor(0.6);
    EXPECT_FALSE(PanelPage().IsOpen());
    EXPECT_TRUE(PanelShown());
}

TEST_F(NewsReading, BackFromAnotherSceneTheNextHomeScreenShowsTheNewsAgain) {
    Start();
    OpenPanel();
    // An empty builder is enough: the command only needs a scene of that name to switch to.
    app->Engine().RegisterScene("Closet", [](Scene&) {});
    foundation::AppInterface::Instance().Execute("[Item:all_bg.meadow]");
    ASSERT_TRUE(app->RunUntilScene("Closet", 5));
    EXPECT_EQ(NotificationPanel::instance(), nullptr);
    app->RunFor(0.6);
    app->Back();
    ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    // Nothing reopens the panel here; it must appear by itself. Waiting for the third title makes
    // sure that the rows are filled too.
    ASSERT_TRUE(app->RunUntil([&] { return PanelShown() && RowTitle(2) != ""; }, 5));
    EXPECT_EQ(RowTitle(0), "ラークへようこそ");
}

TEST_F(NewsReading, APictureShowsWhenTheItemHasOneAndATapRunsItsAddress) {
    Start();
    OpenPanel();
    SceneObject* area = app->Find("Canvas/NotificationPanel/Notice/Page/Content/PictureArea");
    app->Tap(std::string(kPanelRows) + kCloset);
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
    EXPECT_FALSE(area->ActiveSelf());
    app->RunFor(0.5);
    app->Back();
    app->RunFor(1.1);

    app->Tap(std::string(kPanelRows) + kWelcome);
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
    EXPECT_TRUE(area->ActiveSelf());
    // The area is active as soon as the page opens, but the picture itself arrives later, hence
    // the separate wait.
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().image->sprite.picture.Alive(); }, 5));
    app->RunFor(0.6);
    app->Tap("Canvas/NotificationPanel/Notice/Page/Content/PictureArea/Picture");
    EXPECT_EQ(opened, std::vector<foundation::AppTag>{foundation::AppTag::UserSetting});

    // Closing drops the picture; a picture that does not decode leaves the area empty.
    app->RunFor(0.6);
    EXPECT_FALSE(PanelPage().image->sprite.picture.Alive());
    // Status 200 makes the download succeed, so what fails is the decoding.
    device.web.Serve(Url("news_welcome.png"), {200, "not a picture", {}});
    PanelPage().SetContent(*NewsContents::Create(R"({"title": "t", "imageName": "news_welcome.png"})"), false,
                           "t");
    app->RunFor(1);
    EXPECT_TRUE(area->ActiveSelf());
    EXPECT_FALSE(PanelPage().image->sprite.picture.Alive());
}

}  // namespace
}  // namespace lark::settings::testing
