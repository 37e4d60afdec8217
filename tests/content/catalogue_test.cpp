#include <gtest/gtest.h>

#include "content/characters/character_asset.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content_fixture.h"
#include "foundation/analytics/firebace_data_send.h"
#include "stage/background/background_image.h"

namespace lark::content::testing {
namespace {

// Every name derives from the id. The dots in the costume and background names are deliberate:
// they must turn into underscores in bundle names, while the item id keeps its dot.
CharacterAsset Character(const std::string& id) {
    CharacterAsset c;
    c.characterID = id;
    c.characterName = {"名前", "Little Star"};
    c.functionBundleName = id + "_f_voice";
    c.freeScenarioBundleName = id + "_f_freetalk";
    c.defaultLive2DBundleName = id + "_f_costume.Robe";
    c.defaultBackgroundItemID = "all_f_bg.basic";
    c.iconImageName = id + "_icon.png";
    c.onSelectVoiceName = id + "_onselect.wav";
    c.characterImageName = id + "_portrait";
    return c;
}

// Both store ids are empty unless an Android one is passed, so an item with free set to false
// counts as having no way to be bought.
ItemMaster Item(const std::string& id, ItemMaster::ItemType type, const std::string& character, bool free,
                std::string android = "") {
    return ItemMaster(id, std::move(android), "", type, character, free, id + "_icon", id + "_preview",
                      {"名", "Name"}, {"説明", "About"}, true);
}

ItemMasterList Items() {
    using T = ItemMaster::ItemType;
    ItemMasterList list;
    // Ten records, of which seven are built: the paid costume, the repeated id and the Error
    // record drop out. Other tests edit records 0, 1 and 7 by position, so new ones belong at the
    // end, and the expected counts must follow.
    list.itemMasters = std::vector<ItemMaster>{
        Item("all_f_bg.basic", T::Haikei, "all", true),
        Item("c001_f_alarm_basic", T::Alarm, "c001", true),
        Item("c001_f_alarm_extra", T::Alarm, "c001", true),
        Item("c001_id3_getsugaku_monthly", T::Getsugaku, "c001", true),
        Item("c002_f_alarm_basic", T::Alarm, "c002", true),
        Item("all_id2_alarm_frame4", T::Waku, "all", true),
        Item("all_id2_alarm_frameX", T::Waku, "all", true),
        Item("c001_paid_costume", T::Live2D, "c001", false),  // not free and no store id: not built
        Item("c001_f_alarm_basic", T::Live2D, "c001", true),  // a second record of one id
        Item("broken", T::Error, "c001", true),
    };
    return list;
}

class Catalogue : public ContentTest {
protected:
    // The base set-up must run first, as the file is written below root. The list is there before
    // any test asks for a character, so c001 becomes the first current one.
    void SetUp() override {
        ContentTest::SetUp();
        CharacterAssetList list;
        list.CharacterList = {Character("c001"), Character("c002")};
        list.itemTabViewOrder = {"c001", "c002"};
        WriteFile(root / "shipped" / "resources" / "Character" / "CharacterMaster.json", ToJsonText(list));
    }
    void ServeItems(const ItemMasterList& list) { ServeText(S3::ItemMaster(), ToJsonText(list)); }
    // Runs the app until the catalogue is ready. Serve the items beforehand, or the wait runs out.
    // The check is an EXPECT because ASSERT can only be used in functions that return nothing.
    ItemCatalog& LoadedCatalog() {
        ItemCatalog& catalog = ItemCatalog::singleton();
        EXPECT_TRUE(app->RunUntil([&catalog] { return catalog.IsCatalogReady(); }));
        return catalog;
    }
};

TEST_F(Catalogue, TheFirstCharacterComesFromTheBuiltInCatalogueAndChangesRaiseTheEvent) {
    ASSERT_TRUE(CharacterAsset::CurrentCharacter());
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c001");

    std::vector<std::string> seen;
    // Notes what the current and the stored character are at the moment of the event, not only the
    // two ids passed in.
    CharacterAsset::onCharacterChanged().Subscribe([&](const CharacterAsset& from, const CharacterAsset& to) {
        seen.push_back(from.characterID + ">" + to.characterID + " current " +
                       CharacterAsset::CurrentCharacter()->characterID + " stored " +
                       prefs.GetString(CharacterAsset::CURRENT_CHARACTER_KEY, "none"));
    });
    // Choosing the character already current, or an id the catalogue lacks, raises no event and
    // stores nothing.
    CharacterAsset::SetCharacter("c001");
    CharacterAsset::SetCharacter("c404");
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(prefs.HasKey(CharacterAsset::CURRENT_CHARACTER_KEY));

    CharacterAsset::SetCharacter("c002");
    ASSERT_EQ(seen.size(), 1u);
    // The event comes before the switch: a listener still finds c001 as current and no stored id.
    // Code that needs the new character must use the second argument.
    EXPECT_EQ(seen[0], "c001>c002 current c001 stored none");
    EXPECT_EQ(prefs.GetString(CharacterAsset::CURRENT_CHARACTER_KEY), "c002");
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c002");
}

TEST_F(Catalogue, AStoredCatalogueWinsUnlessItDoesNotReadAndAnUnknownCurrentIdFallsBack) {
    CharacterAssetList stored;
    stored.CharacterList = {Character("c003")};
    int saves = 0;
    CharacterAssetList::OnCharacterAssetListJsonSaved().Subscribe([&saves] { ++saves; });
    CharacterAssetList::Save(stored);
    CharacterAssetList::Save(stored);
    // The second save holds the same list, yet it raises the event as well; saving does not
    // compare with what is stored.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(CharacterAssetList::Load().CharacterList.size(), 1u);
    // c001 is stored nowhere now: the current character falls back to the first of the catalogue.
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c003");

    // A stored text that cannot be read counts as none, so the two built-in characters are back.
    prefs.SetString(CharacterAssetList::KEY, "{broken");
    EXPECT_EQ(CharacterAssetList::Load().CharacterList.size(), 2u);
}

TEST_F(Catalogue, ACharacterDerivesItsNamesAddressesAndDownloadList) {
    ServeItems(Items());
    // The monthly set and the alarms in the download list are found among the items, so the
    // catalogue has to be ready before the character is asked.
    LoadedCatalog();
    const CharacterAsset c = *CharacterAssetList::Find("c001");
    EXPECT_EQ(c.DefaultLive2DBundleName(), "c001_f_costume_Robe");
    EXPECT_EQ(c.FunctionBundleScriptName(), "c001_f_voice_script");
    // No field of the character holds this name; it is the id of the Getsugaku item that belongs
    // to c001.
    EXPECT_EQ(c.PaidScenarioVoiceName(), "c001_id3_getsugaku_monthly");
    EXPECT_EQ(c.DefaultBackgroundFileName(), "all_f_bg_basic.jpg");
    EXPECT_EQ(c.TTSDataVoiceFileName(), "c001_ttsdata_little_star.voiceL");
    EXPECT_EQ(c.TTSDataDicFileName(), "jaJP_langDicGx_n40c_R2.dicL");
    EXPECT_EQ(c.OnSelectAudioFileName(), "c001_onselect.wav");
    // Resource paths carry no file extension, so ".png" is cut off.
    EXPECT_EQ(CharacterAsset::IconResourcePath(c), "Character/c001/c001_icon");
    const auto list = c.AllAssetsURL();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[6].adress, S3::Address::Haikei);
    // Positions matter here: the voices of both alarms stand together and the scripts follow, the
    // last one closing the list at index 12.
    EXPECT_EQ(list[9].url, S3::GetVoiceData("c001_f_alarm_basic", "c001"));
    EXPECT_EQ(list[10].url, S3::GetVoiceData("c001_f_alarm_extra", "c001"));
    EXPECT_EQ(list[12].url, S3::GetScriptData("c001_f_alarm_extra_script", "c001"));

    // Without a monthly set or a default background the list simply lacks them.
    const CharacterAsset other = *CharacterAssetList::Find("c002");
    EXPECT_EQ(other.PaidScenarioScriptURL(), "");
    // c002 has one alarm where c001 has two, and no monthly set, which leaves 10 entries instead
    // of 13.
    EXPECT_EQ(other.AllAssetsURL().size(), 10u);
}

TEST_F(Catalogue, TheDefaultBackgroundIsFetchedFromWhereTheBackgroundScreenLooks) {
    // Every-character items may name their owner in other words than "all"; the bundle name decides.
    ItemMasterList list;
    // The owner says c001 while the bundle name starts with "all", so the two possible rules give
    // different folders.
    list.itemMasters =
        std::vector<ItemMaster>{Item("all_f_bg.basic", ItemMaster::ItemType::Haikei, "c001", true)};
    ServeItems(list);
    LoadedCatalog();
    const auto background = std::dynamic_pointer_cast<Haikei>(ItemCatalog::GetItemData("all_f_bg.basic"));
    ASSERT_TRUE(background);
    const CharacterAsset c = *CharacterAssetList::Find("c001");
    // The downloader and the background screen work out this address separately. If they
    // disagreed, the picture would be fetched from one place and looked for in another.
    EXPECT_EQ(c.DefaultBackgroundURL(), stage::HaikeiUrl(*background));
    EXPECT_EQ(c.DefaultBackgroundURL(),
              std::string(kServer) + "/ImageContents/ItemImages/Shared/all_f_bg_basic.jpg");
}

TEST(ItemRecords, BecomeItemsOfTheirKind) {
    using T = ItemMaster::ItemType;
    const auto frame = ItemData::FromItemMaster(Item("all_id2_alarm_frame4", T::Waku, "all", true));
    ASSERT_TRUE(std::dynamic_pointer_cast<AlarmVoice>(frame));
    // The slot is read from the number in the id: frame4 gives Slot4. An id without one, as in
    // all_frame below, gets Slot3.
    EXPECT_EQ(std::dynamic_pointer_cast<AlarmVoice>(frame)->slot, AlarmVoice::AlarmVoiceSlot::Slot4);
    const auto other = ItemData::FromItemMaster(Item("all_frame", T::Waku, "all", true));
    EXPECT_EQ(std::dynamic_pointer_cast<AlarmVoice>(other)->slot, AlarmVoice::AlarmVoiceSlot::Slot3);
    const auto monthly = ItemData::FromItemMaster(Item("c001_m", T::Getsugaku, "c001", true));
    ASSERT_TRUE(std::dynamic_pointer_cast<VoiceSet>(monthly));
    // Monthly sets and alarms share the class VoiceSet, so the kind has to be kept to tell them
    // apart.
    EXPECT_EQ(monthly->ItemType(), T::Getsugaku);
    EXPECT_EQ(ItemData::FromItemMaster(Item("x", T::Error, "c001", true)), nullptr);
    // A kind number cast in from outside, here 9, gives null just like Error, so callers must
    // check the result.
    EXPECT_EQ(ItemData::FromItemMaster(Item("x", static_cast<T>(9), "c001", true)), nullptr);
    EXPECT_EQ(ItemMaster(Item("all_f_bg.basic", T::Haikei, "all", true)).BundleName(), "all_f_bg_basic");
}

TEST(ItemRecords, CatalogueEqualityFollowsTheComparedFields) {
    const ItemMasterList base = Items();
    // Edits a copy of the base list and tells whether the comparison notices. False means the
    // field is ignored, and a reload with only that difference would not count as a change.
    auto changed = [&base](auto edit) {
        ItemMasterList copy = base;
        edit(copy);
        return !ItemMasterList::CheckEquality(base, copy);
    };
    EXPECT_FALSE(changed([](ItemMasterList& l) { (*l.itemMasters)[0].iosID = "other"; }));
    EXPECT_FALSE(changed([](ItemMasterList& l) { (*l.itemMasters)[0].localizeName.reset(); }));
    // The same field is ignored on an alarm but compared on record 7, which is of kind Live2D.
    EXPECT_FALSE(changed([](ItemMasterList& l) { (*l.itemMasters)[1].live2dImgName = "x"; }));
    EXPECT_TRUE(changed([](ItemMasterList& l) { (*l.itemMasters)[7].live2dImgName = "x"; }));
    // Order counts: the same records in another sequence are a change.
    EXPECT_TRUE(changed([](ItemMasterList& l) { std::swap((*l.itemMasters)[0], (*l.itemMasters)[1]); }));
    EXPECT_TRUE(changed([](ItemMasterList& l) { (*l.itemMasters)[0].localizeDesc = {"x"}; }));
    // An empty list of additional descriptions is not the same as having none.
    EXPECT_TRUE(
        changed([](ItemMasterList& l) { l.additionalDescriptions = std::vector<AdditionalDescription>{}; }));
    EXPECT_FALSE(base.GetAdditionalDescription("all_f_bg.basic"));
}

TEST_F(Catalogue, IsBuiltFromTheServerAndAnsweredByKindCharacterAndId) {
    ServeItems(Items());
    ItemCatalog& catalog = LoadedCatalog();
    const auto all = ItemCatalog::GetAllItemData();
    ASSERT_EQ(all.size(), 7u);
    // Two records share this id, an alarm and a costume. The earlier one wins, so the result is a
    // VoiceSet.
    EXPECT_TRUE(std::dynamic_pointer_cast<VoiceSet>(ItemCatalog::GetItemData("c001_f_alarm_basic")));
    // Left out of the build, still found through the stored copy.
    EXPECT_TRUE(ItemCatalog::GetItemData("c001_paid_costume"));
    EXPECT_FALSE(ItemCatalog::GetItemData(""));
    EXPECT_EQ(ItemCatalog::GetAllItemDataByType<AlarmVoice>()->size(), 2u);
    const auto forCurrent = ItemCatalog::GetAllItemDataByTypeForCurrentCharacter<VoiceSet>();
    // The two alarms and the monthly set of c001; the alarm of c002 is left out.
    EXPECT_EQ(forCurrent->size(), 3u);
    // The background belongs to "all", which matches whichever character is current.
    EXPECT_EQ(ItemCatalog::GetAllItemDataByTypeForCurrentCharacter<Haikei>()->size(), 1u);
    EXPECT_EQ(catalog.State(), ItemCatalog::CatalogState::Succeeded);

    auto item = ItemCatalog::GetItemData("all_f_bg.basic");
    EXPECT_TRUE(item->IsNew());
    item->SetIsNew(false);
    EXPECT_FALSE(item->IsNew());
    item->SetIsNew(true);
    EXPECT_TRUE(item->IsNew());
}

TEST_F(Catalogue, ReturningHomeReloadsAndOnlyAChangedCatalogueRebuilds) {
    // The last check of this test means something only if the start-up event has not been sent
    // yet.
    ASSERT_FALSE(foundation::Firebase_StartupData::isInitialized());
    ServeItems(Items());
    ItemCatalog& catalog = LoadedCatalog();
    int ready = 0;
    // Subscribed after the first build, so the counter sees rebuilds alone.
    catalog.OnCatalogReady().Subscribe([&ready] { ++ready; });
    web.ClearCalls();
    app->Engine().LoadScene("HomeScene");
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    // The state is Succeeded before the reload begins, so it proves nothing alone; the call count
    // shows that the server was really asked again.
    ASSERT_TRUE(app->RunUntil([&] {
        return catalog.State() == ItemCatalog::CatalogState::Succeeded && CallsTo(S3::ItemMaster()) == 1;
    }));
    // Gives a wrongly raised event a few frames to arrive before its absence is checked.
    app->Frames(3);
    EXPECT_EQ(ready, 0);

    ItemMasterList more = Items();
    // One valid item more than before, so the rebuilt catalogue holds 8 instead of 7.
    more.itemMasters->push_back(Item("c002_f_alarm_more", ItemMaster::ItemType::Alarm, "c002", true));
    ServeItems(more);
    catalog.ReloadCatalog();
    ASSERT_TRUE(app->RunUntil([&] { return ready == 1; }));
    EXPECT_EQ(ItemCatalog::GetAllItemData().size(), 8u);
    // The first build of the run sends the start-up event.
    EXPECT_TRUE(foundation::Firebase_StartupData::isInitialized());
}

TEST_F(Catalogue, DownloadsAreRetriedAndGarbageNeverReplacesTheStoredCopy) {
    // Fills the stored copy directly, before the catalogue object exists and without any download.
    ItemCatalog::SetItemMasterListFromShelf(Items());
    ServeText(S3::ItemMaster(), "<html>captive portal</html>");
    ItemCatalog& catalog = ItemCatalog::singleton();
    app->RunFor(2);
    EXPECT_FALSE(catalog.IsCatalogReady());
    // Unusable answers do not end in a failed state: the catalogue keeps trying, at least three
    // times within these two seconds.
    EXPECT_EQ(catalog.State(), ItemCatalog::CatalogState::Initializing);
    EXPECT_GE(CallsTo(S3::ItemMaster()), 3u);
    // Meanwhile lookups come from the stored copy.
    EXPECT_EQ(ItemCatalog::GetAllItemData().size(), 9u);
    EXPECT_TRUE(ItemMasterList::CheckEquality(*ItemCatalog::itemMasterListFromShelf(), Items()));

    // Takes the address away altogether for a second. The retries must outlast this kind of
    // failure too, so that the valid answer served next is picked up.
    web.Remove(S3::ItemMaster());
    app->RunFor(1);
    ServeItems(Items());
    ASSERT_TRUE(app->RunUntil([&] { return catalog.IsCatalogReady(); }));
}

TEST_F(Catalogue, WithoutAnyCopyEveryLookupGivesNothing) {
    // Nothing is served or stored here, so neither the build nor the fallback has data.
    ItemCatalog::singleton();
    app->Frames(3);
    EXPECT_TRUE(ItemCatalog::GetAllItemData().empty());
    // Asked by type, the answer is no list at all rather than an empty one, so callers must test
    // it before using it.
    EXPECT_FALSE(ItemCatalog::GetAllItemDataByType<VoiceSet>());
    EXPECT_FALSE(ItemCatalog::GetItemData("all_f_bg.basic"));
}

TEST_F(Catalogue, TheCharacterCatalogueRefreshKeepsTheStoredOneOnFailureAndFetchesEveryPicture) {
    CharacterAssetList fresh;
    fresh.CharacterList = {Character("c001"), Character("c002"), Character("c003")};
    // The date is sent along with the body; the refresh stores it and compares it next time.
    ServeText(S3::CharacterMaster(), ToJsonText(fresh), kDate);
    for (const CharacterAsset& c : fresh.CharacterList) {
        ServeText(c.OnSelectAudioUrl(), "wav");
        ServeText(c.IconImageURL(), "icon");
    }
    bool done = false;
    DownloadManager::Instance().StartRoutine(
        DownloadManager::Instance().DownloadAndGetCharacterAssetList([&] { done = true; }));
    ASSERT_TRUE(RunUntilSet(done));
    EXPECT_EQ(CharacterAssetList::Load().CharacterList.size(), 3u);
    EXPECT_EQ(prefs.GetString(DownloadManager::CHARACTER_ASSET_LIST_LAST_MODIFIED_KEY), kDate);
    // Voices and icons land in separate folders under the data folder. c003 is not in the built-in
    // list, so its file must stem from the new catalogue.
    EXPECT_TRUE(fs::exists(fs::path(device.system.dataFolder) / "sounds" / "c003_onselect.wav"));
    EXPECT_TRUE(fs::exists(fs::path(device.system.dataFolder) / "imgs" / "c002_icon.png"));

    // Same date: the catalogue body is not fetched again. Garbage under a new date changes nothing.
    web.ClearCalls();
    // Cleared before each further run, as otherwise the wait would end on the previous one.
    done = false;
    DownloadManager::Instance().StartRoutine(
        DownloadManager::Instance().DownloadAndGetCharacterAssetList([&] { done = true; }));
    ASSERT_TRUE(RunUntilSet(done));
    // Asking for the date with another method is allowed; only a GET would fetch the body again.
    for (const auto& call : web.Calls()) {
        EXPECT_FALSE(call.url == S3::CharacterMaster() && call.method == device::WebMethod::Get);
    }
    // Readable JSON, but CharacterList is a number, so the shape has to be checked as well as the
    // syntax.
    ServeText(S3::CharacterMaster(), "{\"CharacterList\": 5}", kLaterDate);
    done = false;
    DownloadManager::Instance().StartRoutine(
        DownloadManager::Instance().DownloadAndGetCharacterAssetList([&] { done = true; }));
    ASSERT_TRUE(RunUntilSet(done));
    EXPECT_EQ(CharacterAssetList::Load().CharacterList.size(), 3u);
    // The later date must not be kept either. If it were, the next refresh would see the date
    // unchanged and skip the body although no good one had arrived.
    EXPECT_EQ(prefs.GetString(DownloadManager::CHARACTER_ASSET_LIST_LAST_MODIFIED_KEY), kDate);
}

}  // namespace
}  // namespace lark::content::testing

#include "content/items/closet_entry.h"
#include "foundation/navigation/back_button.h"
#include "foundation/widgets/lark_button.h"

namespace lark::content::testing {
namespace {

// Runs the closet's wait routine on a host object and collects its answer, along with the state of
// the input blocks.
class ClosetEntryWait : public ContentTest {
protected:
    // Gives nothing if the routine has not answered in time, which the tests can thus tell apart
    // from an answer of false.
    std::optional<bool> Wait(double timeout = 30) {
        auto& object = app->Engine().CreateObject("Menu");
        // An empty component, needed only because a routine has to be started on one.
        struct Host : Component {};
        auto& host = object.AddComponent<Host>();
        // Drops the answer of an earlier call, which would otherwise end the wait at once.
        result.reset();
        host.StartRoutine(ClosetEntry::WaitForCatalog([this](bool ok) { result = ok; }));
        app->RunUntil([this] { return result.has_value(); }, timeout);
        return result;
    }
    // True if either touch input or the back button is still held. Each way out of the wait has to
    // release both.
    bool Blocked() {
        return foundation::RaycastBlocker::Instance().IsRaycastBlock() ||
               foundation::BackButton::Instance().isBlockingBackButton;
    }
    // A member rather than a local, so that an answer arriving after the time limit still has a
    // valid place to go.
    std::optional<bool> result;
};

TEST_F(ClosetEntryWait, OfflineItTellsTheClosetNeedsAConnectionAndFreesInput) {
    const double start = app->Engine().Time().unscaledTime;
    // No address is served, so the connection probe fails on each try and the routine gives up.
    EXPECT_EQ(Wait(), false);
    // Three tries two seconds apart, under the loading dialog, which is gone again.
    EXPECT_EQ(CallsTo(S3::DUMMY()), 3u);
    // Three tries have two gaps of two seconds between them, hence at least 4 s.
    EXPECT_GE(app->Engine().Time().unscaledTime - start, 4.0);
    EXPECT_NE(ItemInformationLoading::instance(), nullptr);
    EXPECT_FALSE(ItemInformationLoading::Instance().IsOpen());
    EXPECT_TRUE(Home_ErrorNoAccessToItemMenu::Instance().IsOpen());
    EXPECT_FALSE(Blocked());
}

TEST_F(ClosetEntryWait, ALateCatalogueEndsInTheErrorAfterTheLimit) {
    // The probe succeeds but the item list is not served, so there is a connection and yet the
    // catalogue never becomes ready.
    ServeText(S3::DUMMY(), "ok");
    ItemCatalog::singleton();
    const double start = app->Engine().Time().unscaledTime;
    EXPECT_EQ(Wait(), false);
    const double took = app->Engine().Time().unscaledTime - start;
    // The loading dialog opened after 700 ms, which raises the limit to 6 s (plus its 1 s).
    EXPECT_GT(took, 6.0);
    // The limit and the extra second add up to about 7 s, so 8 leaves some room and still catches
    // a wait that starts over.
    EXPECT_LT(took, 8.0);
    // Not the dialog of the offline case: here the connection was there and the catalogue was what
    // failed.
    EXPECT_TRUE(ErrorItemInformationInitialize::Instance().IsOpen());
    EXPECT_FALSE(ItemInformationLoading::Instance().IsOpen());
    EXPECT_FALSE(Blocked());
}

TEST_F(ClosetEntryWait, AReadyCatalogueOpensTheClosetWithoutTheLoadingDialog) {
    ServeText(S3::DUMMY(), "ok");
    ItemMasterList list;
    list.itemMasters = std::vector<ItemMaster>{
        ItemMaster("all_f_bg.basic", "", "", ItemMaster::ItemType::Haikei, "all", true, "icon", "")};
    ServeText(S3::ItemMaster(), ToJsonText(list));
    ItemCatalog& catalog = ItemCatalog::singleton();
    // The catalogue has to be ready before the wait starts, otherwise the loading dialog might
    // open after all.
    ASSERT_TRUE(app->RunUntil([&] { return catalog.IsCatalogReady(); }));
    EXPECT_EQ(Wait(), true);
    // Null means the dialog was never created, which is stronger than finding it closed.
    EXPECT_EQ(ItemInformationLoading::instance(), nullptr);
    EXPECT_FALSE(Blocked());
}

}  // namespace
}  // namespace lark::content::testing
