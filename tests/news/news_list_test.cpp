/*
 * Checks how the news list is read, cached, shown and marked as read. The first tests call the
 * parsing and address rules without a running program; the others start the fixture and drive the
 * panel, swapping server answers for broken, missing or held ones. A failed answer must leave the
 * stored index and the read marks as they were and the buttons usable. Marks, cache and language
 * are kept in the device's preferences, which is where several tests prepare or inspect them.
 */
#include "news_fixture.h"

#include "foundation/dialogs/common_dialogs.h"

namespace lark::settings::testing {
namespace {

using foundation::MenuHyouji;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

TEST(NewsRules, AddressesDatesKindsAndLinkMarks) {
    struct Address {
        const char* platform;
        MenuHyouji menu;
        const char* folder;
    };
    // The platform and the menu language together choose the folder: Japanese has the plain name,
    // English a suffix, and iOS a prefix.
    for (const Address& row : {Address{"Android", MenuHyouji::Nihongo, "/NewsContents/"},
                               Address{"Android", MenuHyouji::Eigo, "/NewsContents_English/"},
                               Address{"iOS", MenuHyouji::Nihongo, "/iOSNewsContents/"}}) {
        const std::string url = NotificationList::GetNewsContentsURL(row.platform, row.menu);
        EXPECT_TRUE(url.ends_with(row.folder)) << url;
    }

    // A date with slashes loses its year, while text in another form is shown as written and an
    // empty date stays empty.
    for (const auto& [date, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2026/12/01", "12/01"}, {"12月1日", "12月1日"}, {"", ""}}) {
        NewsContents item;
        item.date = date;
        EXPECT_EQ(item.DateString(), shown);
    }

    using Type = NewsContents::NewsType;
    // Two spellings of each kind are accepted, all capitals and all small letters. A mixed one
    // such as "Tts" falls back to None.
    for (const auto& [text, type] : std::vector<std::pair<std::string, Type>>{{"TTS", Type::TTS},
                                                                              {"tts", Type::TTS},
                                                                              {"VOICE", Type::Voice},
                                                                              {"voice", Type::Voice},
                                                                              {"NONE", Type::None},
                                                                              {"Tts", Type::None},
                                                                              {"", Type::None}}) {
        EXPECT_EQ(NewsContents::GetNewsType(text), type) << text;
    }

    struct Link {
        const char* value;
        const char* shown;
        ui::TextAnchor alignment;
    };
    // A known mark sets the alignment and is removed, also where it is repeated at the end. An
    // unknown mark or a loose "<" leaves the text whole, yet still moves the alignment to the
    // upper left.
    for (const Link& row : {Link{"<center>開く", "開く", ui::TextAnchor::UpperCenter},
                            Link{"<right>Open<right>", "Open", ui::TextAnchor::UpperRight},
                            Link{"<left>Open", "Open", ui::TextAnchor::UpperLeft},
                            Link{"<big>Open", "<big>Open", ui::TextAnchor::UpperLeft},
                            Link{"a < b", "a < b", ui::TextAnchor::UpperLeft}}) {
        ui::Text text;
        // Starts from an alignment that no row expects, so a call that sets nothing would fail the
        // check.
        text.alignment = ui::TextAnchor::MiddleRight;
        NoticeContents::LinkTextAlignment(text, row.value);
        EXPECT_EQ(text.text, row.shown);
        EXPECT_EQ(text.alignment, row.alignment) << row.value;
    }
    // A label without a mark keeps the alignment it had.
    ui::Text text;
    text.alignment = ui::TextAnchor::UpperRight;
    NoticeContents::LinkTextAlignment(text, "Open");
    EXPECT_EQ(text.alignment, ui::TextAnchor::UpperRight);
}

TEST(NewsRules, AnItemOrIndexThatDoesNotParseIsNothing) {
    // Covers JSON that is cut off, JSON of the wrong shape, text that is no JSON, and a field of
    // the wrong type; each gives an empty result and no exception.
    EXPECT_FALSE(NewsContents::Create("{\"title\": "));
    EXPECT_FALSE(NewsContents::Create("[1, 2]"));
    EXPECT_FALSE(NewsContentsList::Parse("not json"));
    EXPECT_FALSE(NewsContentsList::Parse("{\"fileNames\": 3}"));
    // The three leading bytes are a UTF-8 byte order mark, which has to be skipped before parsing.
    // The list of phonetic objects comes out as a plain list of strings.
    auto item = NewsContents::Create(
        "\xEF\xBB\xBF{\"title\": \"t\", \"PhoneticTexts\": [{\"phoneticText\": \"a\"}]}");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->phoneticText(), std::vector<std::string>{"a"});
}

class NewsList : public NewsTest {};

TEST_F(NewsList, TheCacheIsKeptPerMenuLanguageAndRefusesWhatIsNoIndex) {
    Start(MenuHyouji::Eigo);
    int saved = 0;
    // Counts the event raised by a save, which is how the refused saves below are told from
    // accepted ones.
    NewsContentsList::OnNewsContentListJsonSaved->Subscribe([&] { ++saved; });
    NewsContentsList::SaveNewsContentListJson(R"({"fileNames": ["a.json"]})");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(NewsContentsList::LoadNewsContentListJson(), R"({"fileNames": ["a.json"]})");

    // The index was saved under English, so after the switch to Japanese there is none to load.
    Language::SetMenuHyouji(static_cast<int>(MenuHyouji::Nihongo));
    EXPECT_FALSE(NewsContentsList::LoadNewsContentListJson());
    NewsContentsList::SaveNewsContentListJson("");
    NewsContentsList::SaveNewsContentListJson("<html>502</html>");
    // Neither the empty text nor the error page raises the event, so the count stays at the one
    // good save.
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(NewsContentsList::LoadNewsContentListJson());
}

TEST_F(NewsList, AnOlderVersionsListCountsAsReadOnceAndIsThenGone) {
    // Must be stored before Start, as a value left over from an earlier run would be.
    device.preferences.SetString(NewsContentsList::NEWS_LIST, R"({"fileNames": ["a.json", "b.json"]})");
    Start();
    NewsContentsList index{{"a.json", "c.json", "b.json"}};
    // a.json and b.json stand in the old list and count as read, which leaves c.json.
    EXPECT_EQ(index.GetUnReadList(), std::vector<std::string>{"c.json"});
    EXPECT_FALSE(device.preferences.HasKey(NewsContentsList::NEWS_LIST));
    // The old list is turned into one key per item. Despite the key's name, a value of 1 means
    // that the item has been read.
    EXPECT_EQ(device.preferences.GetInt("NEWS_UNREADa.json"), 1);

    // An unreadable value marks nothing and goes as well.
    app.reset();
    // The same device is used for the second run, so the preferences written here are what that
    // run finds.
    device.preferences.SetString(NewsContentsList::NEWS_LIST, "garbage");
    Start();
    EXPECT_TRUE(NewsContentsList::IsUnRead("c.json"));
    EXPECT_FALSE(device.preferences.HasKey(NewsContentsList::NEWS_LIST));
}

TEST_F(NewsList, ThePanelListsTheIndexAndReusesItsRowsUntilTheTextOrLanguageChanges) {
    // Marks the voice item as read in advance; its row, the second, must therefore show no "new"
    // image.
    device.preferences.SetInt(std::string("NEWS_UNREAD") + kVoice, 1);
    Start();
    OpenPanel();
    EXPECT_EQ(PanelRows().ChildCount(), 3u);
    EXPECT_EQ(RowTitle(0), "ラークへようこそ");
    EXPECT_EQ(PanelRows().Row(0)->dateText->text, "12/01");
    EXPECT_TRUE(PanelRows().Row(0)->newImage->ActiveSelf());
    EXPECT_FALSE(PanelRows().Row(1)->newImage->ActiveSelf());
    EXPECT_TRUE(NewsContentsList::LoadNewsContentListJson());
    // Holds the menu language for which the rows were built, 0 for Japanese and 1 for English. A
    // difference from the current language makes the panel rebuild its rows.
    EXPECT_EQ(device.preferences.GetInt(NotificationList::NEWSLANGUAGE), 0);

    // Shown again with the same index: the rows stay, no item is fetched again.
    Panel().Close(false);
    app->Frame();
    OpenPanel();
    EXPECT_EQ(CallsTo(kWelcome), 1u);

    // Another menu language rebuilds them from that language's folder.
    Panel().Close(false);
    Language::SetMenuHyouji(static_cast<int>(MenuHyouji::Eigo));
    OpenPanel();
    EXPECT_EQ(RowTitle(0), "Welcome to Lark");
    // CallsTo goes by the file name alone, so the fetch from the English folder raises the count
    // from 1 to 2.
    EXPECT_EQ(CallsTo(kWelcome), 2u);
    EXPECT_EQ(device.preferences.GetInt(NotificationList::NEWSLANGUAGE), 1);
}

TEST_F(NewsList, AnIndexThatDoesNotParseShowsNothingAndKeepsTheCache) {
    Start();
    const std::string cached = R"({"fileNames": ["news_20261201_welcome.json"]})";
    // A good index is stored first, so the test can show that the broken answer does not overwrite
    // it.
    NewsContentsList::SaveNewsContentListJson(cached);
    device.web.Serve(Url("newsList.json"), {200, "<html>maintenance</html>", {}});
    Panel().Show();
    ASSERT_TRUE(app->RunUntil([&] { return PanelShown(); }, 10));
    app->RunFor(1);
    EXPECT_EQ(PanelRows().ChildCount(), 0u);
    EXPECT_EQ(NewsContentsList::LoadNewsContentListJson(), cached);
    // The text of the index last shown stays empty as well, so the broken answer cannot later pass
    // for an unchanged list.
    EXPECT_EQ(NotificationList::newsListSaveData(), "");
    // Downloads rest the buttons, and a failed one has to give them back too.
    EXPECT_TRUE(foundation::LarkButton::AllInteractable());
}

TEST_F(NewsList, WithoutAConnectionThePanelStaysClosedAndTheErrorOpens) {
    // The panel asks for this small file to find out whether there is a connection; a 404 for it
    // is enough to count as none.
    device.web.Serve("file://" + (kPacked / "server" / "dummy.txt").string(), {404, "", {}});
    Start();
    Panel().Show();
    // Input is blocked while the connection is being checked and must be released once the error
    // is up, or its Close button could not be used.
    EXPECT_TRUE(Panel().BlocksInput());
    ASSERT_TRUE(app->RunUntil([&] { return ErrorShown(); }, 20));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Panel().BlocksInput());
    app->RunFor(1);
    app->Tap("NewsNetWorkError/Panel/Close");
    ASSERT_TRUE(app->RunUntil([&] { return !ErrorShown(); }, 2));
}

TEST_F(NewsList, ASlowIndexShowsTheLoadingNoticeThenTheError) {
    Start();
    device.web.SetHold(true);
    // Called directly because Show would first check the connection, and that request would be
    // held back as well.
    Panel().OnConnectSucessed();
    auto loadingShown = [] {
        auto* loading = foundation::LoadingPanel::instance();
        return loading != nullptr && loading->IsOpen();
    };
    // The notice is absent at 0.3 seconds and up at 0.8, so a quick answer does not make it flash.
    // By 5.8 seconds the error has replaced it.
    app->RunFor(0.3);
    EXPECT_FALSE(loadingShown());
    app->RunFor(0.5);
    EXPECT_TRUE(loadingShown());
    EXPECT_FALSE(ErrorShown());
    app->RunFor(5);
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(loadingShown());
    // The index arrives after the error has been shown; it comes too late and must not fill the
    // rows.
    device.web.ReleaseAll();
    app->RunFor(1);
    EXPECT_EQ(PanelRows().ChildCount(), 0u);

    // Closing the panel while the notice shows takes the notice away with it.
    Panel().Close(false);
    app->Frame();
    Panel().OnConnectSucessed();
    app->RunFor(0.8);
    EXPECT_TRUE(loadingShown());
    Panel().Close(false);
    app->RunFor(0.5);
    EXPECT_FALSE(loadingShown());
    // Ends the hold and lets go of what is still waiting, so that no request is left hanging when
    // the program ends.
    device.web.SetHold(false);
    device.web.ReleaseAll();
}

TEST_F(NewsList, OpeningARowMarksItReadAndAnItemThatDoesNotParseStaysUnread) {
    Start();
    OpenPanel();
    int clicked = 0;
    std::string openedTitle;
    // The event carries the item, so the test can compare the title it was raised with against the
    // page that opened.
    NoticeHeader::OnHeaderClicked->Subscribe([&](const NewsContents& item) {
        ++clicked;
        openedTitle = item.title;
    });
    app->Tap(std::string(kPanelRows) + kCloset);
    ASSERT_TRUE(app->RunUntil([&] { return PanelPage().IsOpen(); }, 20));
    EXPECT_EQ(PanelPage().headText->text, "新しい背景「夜明けの草原」");
    EXPECT_EQ(device.preferences.GetInt(std::string("NEWS_UNREAD") + kCloset), 1);
    // The closet item is the third in the index, hence row 2.
    EXPECT_FALSE(PanelRows().Row(2)->newImage->ActiveSelf());
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(openedTitle, PanelPage().headText->text) << "raised with the item opened";
    // This item is not read aloud, so opening it must not start the reader.
    EXPECT_EQ(State(), NewsYomiage::NewsYomiageState::None);
    EXPECT_FALSE(PanelRows().contentsParent->ActiveInHierarchy() &&
                 Panel().Object().Find("Header")->ActiveSelf());  // the panel's header hides under the page
    app->RunFor(0.5);
    app->Back();
    ASSERT_TRUE(app->RunUntil([&] { return !PanelPage().IsOpen(); }, 2));
    EXPECT_TRUE(Panel().Object().Find("Header")->ActiveSelf());

    // The row was already filled from the good item. Tapping it fetches the item again, and that
    // second fetch is the one that meets the broken body.
    device.web.Serve(Url(kVoice), {200, "{broken", {}});
    app->RunFor(1.5);
    app->Tap(std::string(kPanelRows) + kVoice);
    ASSERT_TRUE(app->RunUntil([&] { return ErrorShown(); }, 20));
    EXPECT_FALSE(PanelPage().IsOpen());
    // An item is marked as read only once it has been parsed, so the user can open it again later.
    EXPECT_TRUE(NewsContentsList::IsUnRead(kVoice));
    EXPECT_TRUE(foundation::LarkButton::AllInteractable());
    // Still 1 from the first item: the failed opening raised no event.
    EXPECT_EQ(clicked, 1);
}

}  // namespace
}  // namespace lark::settings::testing
