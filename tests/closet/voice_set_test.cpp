// Voice sets in the closet: a set's lines, the monthly set's categories and groups, and the
// grouping rule itself.
#include <gmock/gmock.h>

#include "closet/closet/getsugaku_information.h"
#include "closet/closet/selection.h"
#include "closet_fixture.h"
#include "content/dialogs/download_dialogs.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "stage/serifu/serifu.h"

namespace lark::closet::testing {
namespace {

using ::testing::ElementsAre;
using Group = wardrobe::Closet_GetsugakuInformation::Group;

// Tests the monthly grouping rule directly on hand-made lines, then the voice set and monthly
// panels in the running closet. The helpers here build lines and reduce the groups to titles and
// counts, so that a whole grouping can be compared at once. The closet tests open a tile, deal
// with the download question the panel may raise, and then read the rows or headers it built.
// Closing a panel must empty those lists again. The last test leaves the voice bundle off the
// server and puts it back before Retry.
voice::SpeakPartPtr Line(const std::string& id, const std::string& situation = "月額",
                         const std::string& text = "x") {
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = id;
    line->text = text;
    // A line with an empty situation is not listed, and neither is one with an empty text; the
    // category test below has one of each.
    line->SetUseDescription(situation);
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->text = text;
    line->phrazeList.push_back(phrase);
    return line;
}

// Ids run from l1 to the count, and each line can be listed, so the group sizes must add up to the
// count.
std::vector<voice::SpeakPartPtr> Lines(int count) {
    std::vector<voice::SpeakPartPtr> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(Line("l" + std::to_string(i)));
    }
    return lines;
}

// Keeps the order of the groups and also those with no lines, which a count of lines alone would
// hide.
std::vector<std::pair<std::string, std::size_t>> Shape(const std::vector<Group>& groups) {
    std::vector<std::pair<std::string, std::size_t>> shape;
    for (const auto& group : groups) {
        shape.emplace_back(group.title, group.lines.size());
    }
    return shape;
}

// The plain text of a line is read through the running application.
class MonthlyGroups : public ::testing::Test {
protected:
    ::lark::testing::FakeDevice device;
    ::lark::testing::Driver app{device};
};

TEST_F(MonthlyGroups, RemainingLinesAreNumberedInFifties) {
    using Pair = std::pair<std::string, std::size_t>;
    // The last title ends at the real count: 120 lines make groups of 50, 50 and 20, and the third
    // reads 101 ~ 120, not 101 ~ 150.
    EXPECT_THAT(Shape(wardrobe::Closet_GetsugakuInformation::GroupLines(Lines(120), nullptr)),
                ElementsAre(Pair{"1 ~ 50", 50}, Pair{"51 ~ 100", 50}, Pair{"101 ~ 120", 20}));
    // An exact multiple of fifty must not leave an empty group behind it.
    EXPECT_THAT(Shape(wardrobe::Closet_GetsugakuInformation::GroupLines(Lines(50), nullptr)),
                ElementsAre(Pair{"1 ~ 50", 50}));
    EXPECT_TRUE(wardrobe::Closet_GetsugakuInformation::GroupLines({}, nullptr).empty());
}

TEST_F(MonthlyGroups, ACategoryTakesItsLinesOnceAndUnlistableLinesNeverShow) {
    // Of these six lines, silent has no situation and blank has no text, so only a, b, c and d can
    // show.
    std::vector<voice::SpeakPartPtr> lines = {
        Line("a"), Line("b"), Line("silent", ""), Line("c"), Line("blank", "月額", ""), Line("d")};
    // The categories are given out of sort order on purpose. The first to show names a twice and
    // silent once, and ends with just a; the second names c and an id that no line has, and ends
    // with just c; the third matches nothing and keeps its header with 0 lines.
    auto categories = voice::GetsugakuCategoryInformation::CreateInstance(
        {{2, "夜", {"c", "missing"}}, {1, "朝", {"a", "silent", "a"}}, {3, "空", {"nothing"}}});
    const auto groups = wardrobe::Closet_GetsugakuInformation::GroupLines(lines, categories.get());
    using Pair = std::pair<std::string, std::size_t>;
    // Categories in their sort order, an empty one too; then the rest, numbered.
    ASSERT_THAT(Shape(groups), ElementsAre(Pair{"朝", 1}, Pair{"夜", 1}, Pair{"空", 0}, Pair{"1 ~ 2", 2}));
    EXPECT_EQ(groups[0].lines[0]->id, "a");
    EXPECT_EQ(groups[1].lines[0]->id, "c");
    // Only b and d are left over. Their numbers count the remaining lines and not places in the
    // full list, so the title is 1 ~ 2 although d was the sixth line.
    EXPECT_EQ(groups[3].lines[0]->id, "b");
    EXPECT_EQ(groups[3].lines[1]->id, "d");
}

TEST_F(ClosetTest, AVoiceSetShowsItsLinesAndOffersItsVoices) {
    Boot();
    OpenCloset();
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_id2_alarm.morning", 3);
    ASSERT_TRUE(Shown("Canvas/VoiceSetInformation")) << Log();
    EXPECT_EQ(wardrobe::Selection::WhereAmI(), wardrobe::Selection::ItemClosetWhereAmI::VoiceSet);
    const auto& rows = wardrobe::VoiceSetInformation::instantiatedSerifus.Get();
    ASSERT_FALSE(rows.empty());
    // This pointer belongs to a row that goes when the panel closes, so it is read only before
    // Close is tapped.
    auto* first = rows.front()->GetComponent<stage::Serifu>();
    EXPECT_EQ(first->index->text, "ボイス 1");
    EXPECT_FALSE(first->serifu->text.empty());
    // The set's voices are not on the device: their download is offered.
    auto* question = content::DownloadDialog::instance();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->IsOpen());
    question->OnClick_NO();
    app->RunFor(1);
    TapAndSettle("Canvas/VoiceSetInformation/Close");
    EXPECT_TRUE(Shown("Canvas/Base"));
    // The list is static, so rows left in it would still be counted when the next set is opened.
    EXPECT_TRUE(wardrobe::VoiceSetInformation::instantiatedSerifus.Get().empty());
    EXPECT_EQ(wardrobe::Selection::WhereAmI(), wardrobe::Selection::ItemClosetWhereAmI::Home);
}

TEST_F(ClosetTest, TheMonthlySetListsItsCategoriesAndOpensAHeader) {
    Boot();
    OpenCloset();
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_id3_getsugaku.monthly", 3);
    auto* monthly = wardrobe::Closet_GetsugakuInformation::Instance();
    ASSERT_NE(monthly, nullptr);
    // Finding the instance does not prove that the panel is open; its view port has to be active
    // as well.
    ASSERT_TRUE(monthly->viewPort->ActiveInHierarchy()) << Log();
    std::vector<std::string> titles;
    for (const auto& header : monthly->contentHeaderList) {
        titles.push_back(header->text->text);
    }
    EXPECT_THAT(titles, ElementsAre("冬のあいさつ", "朝のひとこと", "夜のおしゃべり"));
    EXPECT_THAT(monthly->itemDescription->text, ::testing::HasSubstr("今月だけ"));
    // The question may or may not be up at this point. If it is, it is declined first, so that the
    // header is tapped with no dialog open.
    if (auto* question = content::DownloadDialog::instance(); question && question->IsOpen()) {
        question->OnClick_NO();
        app->RunFor(1);
    }
    const std::string header = "Canvas/GetsugakuInformation/ViewPort/Headers/Content/Header_0";
    TapAndSettle(header);
    // The reference stays good while the header is opened and closed, as both only change the
    // header's own list of lines. Closing the panel empties the header list, so it is not used
    // after that.
    auto& opened = *monthly->contentHeaderList.front();
    ASSERT_EQ(opened.contentValueList.size(), 2u);
    EXPECT_THAT(opened.contentValueList[0]
                    ->GetComponent<wardrobe::Closet_GetsugakuInformation_ContentValue>()
                    ->text->text,
                ::testing::HasSubstr("あったまりなさい"));
    // Lines are placed as siblings of their header and not as its children: with the header at
    // index i, its first line stands at i + 1, ahead of the next header.
    EXPECT_EQ(opened.contentValueList[0]->SiblingIndex(), opened.Object().SiblingIndex() + 1);
    // The same tap works as a switch: the first one built the two lines, and this one must remove
    // them.
    TapAndSettle(header);
    EXPECT_TRUE(opened.contentValueList.empty());
    TapAndSettle("Canvas/GetsugakuInformation/ViewPort/Close");
    EXPECT_TRUE(Shown("Canvas/Base"));
    EXPECT_TRUE(monthly->contentHeaderList.empty());
}

TEST_F(ClosetTest, InAnEnglishMenuTheMonthlyCategoriesTakeTheirEnglishNames) {
    Boot();
    // Both the saved menu setting and the running language are changed, and before the closet
    // opens, so that the headers are built with English already in force.
    foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(1);
    foundation::LocalizationMain::SetCurrentLanguage(foundation::LanguageType::English);
    OpenCloset();
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_id3_getsugaku.monthly", 3);
    auto* monthly = wardrobe::Closet_GetsugakuInformation::Instance();
    ASSERT_NE(monthly, nullptr);
    std::vector<std::string> titles;
    for (const auto& header : monthly->contentHeaderList) {
        titles.push_back(header->text->text);
    }
    EXPECT_THAT(titles, ElementsAre("Winter greetings", "A word for the morning", "Night-time chats"));
}

TEST_F(ClosetTest, MonthlyVoicesWhoseSizeCannotBeLearntOfferRetryNotANothingDownload) {
    const std::string bundle =
        "AssetBundles/Android/" LARK_VERSION "/c001/VoiceData/c001_id3_getsugaku_monthly";
    // The monthly item stays in the catalogue, so the tile opens as usual and only the request for
    // the size of its voices fails.
    Boot(LinkedServer({bundle}));
    OpenCloset();
    TapAndSettle("Canvas/Base/List/Content/Tile_c001_id3_getsugaku.monthly", 3);
    auto* failed = content::DownloadFailed::instance();
    ASSERT_TRUE(failed && failed->IsOpen()) << Log();
    auto* question = content::DownloadDialog::instance();
    // The dialog may not have been created yet, so no instance counts as no offer.
    EXPECT_FALSE(question && question->IsOpen()) << "no offer of a download of 0.00 MB";
    // The bundle is back: Retry learns the size and offers the download.
    fs::create_symlink(kPacked / "server" / bundle, server / bundle);
    failed->OnClick_Retry();
    app->RunFor(3);
    // The instance is asked for again, because the earlier pointer may be null if the dialog first
    // appears after Retry.
    question = content::DownloadDialog::instance();
    ASSERT_TRUE(question && question->IsOpen()) << Log();
}

}  // namespace
}  // namespace lark::closet::testing
