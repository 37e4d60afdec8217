// The voice slots of the editor: the voice sets the screen registers, the defaults of a new alarm,
// choosing a line for a slot, and what leaving the screen releases.
#include "alarm_screen_fixture.h"
#include "content/content_settings.h"
#include "content/dialogs/download_dialogs.h"
#include "content/items/item_catalog.h"
#include "content/s3.h"
#include "platform/assets/bundle_archive.h"

namespace lark::alarms::testing {
namespace {

// Drives the voice slots as a user would: bundles are put in memory, the catalogue is built from
// three voice sets, the screen is opened, and taps lead from the editor to the list of sets and on
// to its lines. Results are read from the editor, the selection panel, the registries of
// Alarm_List and Store. Normally the catalogue is published just before the screen starts; two
// tests open the screen without its list to cover the late or absent case. Object names and labels
// count from 1 while stored indices count from 0, so "Slot3" is index 2 and "Line-4" is line index
// 3.
constexpr const char* kBasic = "all_f_voice.basic";
constexpr const char* kMorning = "all_id2_voice.morning";
constexpr const char* kMonthly = "all_id3_getsugaku.monthly";

// A script bundle holding the line list of a voice set: six lines, "<set> line n".
std::string ScriptBundle(const std::string& itemID) {
    // Bundle names use underscores where item IDs have dots: "all_f_voice.basic" gives
    // "all_f_voice_basic_script", the name the tests look up later.
    std::string name = itemID;
    std::ranges::replace(name, '.', '_');
    assets::BundleWriter writer(name + "_script");
    Json lines = Json::array();
    for (int n = 1; n <= 6; ++n) {
        lines.push_back({{"id", fmt::format("{}-{}", itemID, n)},
                         {"inAppID", itemID},
                         {"text", fmt::format("{} line {}", itemID, n)},
                         {"phrazeList", Json::array({{{"type", 0}, {"text", "おはよう"}}})}});
    }
    // Inside the bundle the asset keeps the item ID with its dot; only the bundle's own name is
    // changed.
    writer.Add(assets::AssetType::LineList, itemID, Json{{"speakParts", lines}}.dump());
    return writer.Build();
}

// Has the name of the script bundle without "_script". Its content is a mere placeholder, since
// the tests depend on whether the bundle is loaded: with it a tapped line is chosen, without it
// the download starts.
std::string VoiceBundle(const std::string& itemID) {
    std::string name = itemID;
    std::ranges::replace(name, '.', '_');
    assets::BundleWriter writer(name);
    writer.Add(assets::AssetType::Text, "placeholder", "x");
    return writer.Build();
}

// Parses the bytes and adds the archive directly to the loaded bundles, so neither the cache
// folder nor the server takes part.
void Load(const std::string& bytes) {
    content::AssetBundleManager::AddLoadedBundle(
        std::make_shared<const assets::BundleArchive>(assets::BundleArchive::Parse(bytes)));
}

class VoiceSlots : public AlarmScreenTest {
protected:
    // Both content folders are placed under the fixture's folder before a test opens the screen,
    // so bundle files are looked for there and not in a real installation.
    void SetUp() override {
        AlarmScreenTest::SetUp();
        content::ContentSettings settings;
        settings.shippedFolder = folder / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
    }

    // The screen with a catalogue of three voice sets; the two alarm sets' script bundles are in memory
    // before the catalogue comes.
    void OpenWithCatalogue(bool morningVoiceLoaded = true) {
        // The flag is captured by value because beforeScreen is a member and outlives this call.
        beforeScreen = [morningVoiceLoaded] { Publish(morningVoiceLoaded); };
        OpenScreen();
    }
    // Loads the bundles first and builds the catalogue last. Morning is listed before basic, so
    // the tests can tell the two orders apart: the registry keeps this order, while the selection
    // panel shows the default set, basic, first. The monthly set gets no bundle at all.
    static void Publish(bool morningVoiceLoaded) {
        content::ItemMasterList list;
        list.itemMasters = std::vector<content::ItemMaster>{{kMorning,
                                                             "morning",
                                                             "",
                                                             content::ItemMaster::ItemType::Alarm,
                                                             "all",
                                                             false,
                                                             "",
                                                             "",
                                                             {"あさ", "Morning"},
                                                             {},
                                                             false},
                                                            {kBasic,
                                                             "basic",
                                                             "",
                                                             content::ItemMaster::ItemType::Alarm,
                                                             "all",
                                                             true,
                                                             "",
                                                             "",
                                                             {"きほん", "Basic"},
                                                             {},
                                                             false},
                                                            {kMonthly,
                                                             "monthly",
                                                             "",
                                                             content::ItemMaster::ItemType::Getsugaku,
                                                             "all",
                                                             false,
                                                             "",
                                                             "",
                                                             {"月", "Month"},
                                                             {},
                                                             false}};
        Load(ScriptBundle(kBasic));
        Load(ScriptBundle(kMorning));
        // Basic has no voice bundle in either case; this flag decides whether a line of the
        // morning set can be chosen at once.
        if (morningVoiceLoaded) {
            Load(VoiceBundle(kMorning));
        }
        content::ItemCatalog::singleton().Build(list, ToJsonText(list));
    }

    // Gives the object names of the rows in the order the panel holds them, each "VoiceSet-" plus
    // the item ID. The panel's singleton is dereferenced unchecked, so the alarm screen must be
    // open.
    std::vector<std::string> VoiceSetRows() {
        std::vector<std::string> names;
        for (const auto& row : Alarm_VoiceSetSelection::singleton.Get()->alarmSelectionInstances) {
            names.push_back(row->Object().Name());
        }
        return names;
    }
    Alarm_VoiceSetSelection& Selection() { return *Alarm_VoiceSetSelection::singleton.Get(); }
    static constexpr const char* kLines = "Canvas/AlarmScreen/Editor/VoicePanel/Lines/Content";
};

TEST_F(VoiceSlots, TheScreenRegistersTheAlarmVoiceSetsWithTheirLinesAndNoMonthlySet) {
    OpenWithCatalogue();
    const auto& registry = *Alarm_List::LoadedVoiceSetsFromBundles;
    // Three sets were published and two are registered: the one of type Getsugaku is left out.
    ASSERT_EQ(registry.Count(), 2u);
    EXPECT_EQ(registry.Entries()[0].first, kMorning);
    EXPECT_EQ(registry.Entries()[1].first, kBasic);
    EXPECT_EQ((*registry.Find(kBasic))->serifuList.size(), 6u);
    EXPECT_FALSE(registry.ContainsKey(kMonthly));
    EXPECT_TRUE(Alarm_List::LoadedAlarmBundles->ContainsKey("all_f_voice_basic_script"));
}

TEST_F(VoiceSlots, ANewAlarmTakesTheFirstFiveLinesOfTheDefaultSet) {
    OpenWithCatalogue();
    TapAdd();
    for (int slot = 1; slot <= 5; ++slot) {
        // A label is the set's Japanese name and the line number from 1; the stored index checked
        // below is one lower.
        EXPECT_EQ(Editor().alarmTxt[slot - 1]->text, fmt::format("きほん・{}", slot));
    }
    SetWheels(6, 0);
    TapSave();
    const auto stored = Store::Load(0);
    ASSERT_TRUE(stored);
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(stored->SlotItemId(slot), kBasic);
        EXPECT_EQ(stored->SlotSerifuIndex(slot), slot - 1);
    }
}

TEST_F(VoiceSlots, ChoosingTheFourthLineOfASetFillsTheSlotAndLeavesTheEditorOnTheBackKey) {
    OpenWithCatalogue();
    TapAdd();
    Tap(std::string(kEditor) + "/Area/Content/Slot3");
    ASSERT_TRUE(Selection().IsOpen());
    EXPECT_EQ(Selection().alarmSlotTxt->text, "アラーム音 3");
    // The panel's title counts from 1, but the shared index counts from 0, so slot 3 is 2 here.
    EXPECT_EQ(*Alarm_Settings::selectedVoiceSlotIndex, 2);
    EXPECT_EQ(VoiceSetRows(), (std::vector<std::string>{std::string("VoiceSet-") + kBasic,
                                                        std::string("VoiceSet-") + kMorning}))
        << "the default set first, no monthly set";
    Tap(std::string("VoiceSet-") + kMorning);
    EXPECT_EQ(Selection().voiceSetNameTxt->text, "あさ");
    EXPECT_EQ(Selection().serifuInstances.size(), 6u);
    // One tap does two things: it writes the line into the slot and closes the panel.
    Tap(std::string(kLines) + "/Line-4");
    EXPECT_FALSE(Selection().IsOpen());
    EXPECT_EQ(Editor().alarmTxt[2]->text, "あさ・4");
    EXPECT_EQ(Editor().keyValueSlots[2], (VoiceSlot{kMorning, 3}));
    // Only the editor's own entry is left: the back key closes it.
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Editor().IsOpen());
}

TEST_F(VoiceSlots, AListOfSetsOpenedBeforeTheCatalogueShowsTheSetsWhenItArrives) {
    // The catalogue object is there, but its list has not come yet.
    beforeScreen = [] { content::ItemCatalog::singleton(); };
    OpenScreen();
    TapAdd();
    Tap(std::string(kEditor) + "/Area/Content/Slot3");
    ASSERT_TRUE(Selection().IsOpen());
    EXPECT_TRUE(VoiceSetRows().empty());
    Publish(true);
    // The open panel has to notice the new catalogue by itself: nothing is tapped between Publish
    // and the check of its rows.
    app->Frames(2);
    EXPECT_EQ(VoiceSetRows(), (std::vector<std::string>{std::string("VoiceSet-") + kBasic,
                                                        std::string("VoiceSet-") + kMorning}));
    Tap(std::string("VoiceSet-") + kMorning);
    EXPECT_EQ(Selection().serifuInstances.size(), 6u);
}

TEST_F(VoiceSlots, ALineWhoseVoicesAreNotOnTheDeviceStartsTheDownloadAndChoosesNothing) {
    // The address the flow asks first answers normally, so the failure further down comes from the
    // bundle and not from this step.
    device.web.Serve(content::S3::DUMMY(), {200, "ok", {}});
    OpenWithCatalogue(false);
    TapAdd();
    Tap(std::string(kEditor) + "/Area/Content/Slot2");
    Tap(std::string("VoiceSet-") + kMorning);
    Tap(std::string(kLines) + "/Line-2");
    EXPECT_TRUE(Selection().IsOpen());
    // Slot 2 still has what a new alarm gave it, the second line of the default set, index 1.
    EXPECT_EQ(Editor().keyValueSlots[1], (VoiceSlot{kBasic, 1}));
    // The server has no such bundle, so its size is unknown: the download flow offers a retry
    // instead of a download, and closing that notice chooses nothing.
    ASSERT_TRUE(app->RunUntil(
        [] { return content::DownloadFailed::instance() && content::DownloadFailed::instance()->IsOpen(); },
        10))
        << "the download flow reaches the server first";
    // The dialog may never have been created, so a null instance counts as not open.
    EXPECT_FALSE(content::DownloadDialog::instance() && content::DownloadDialog::instance()->IsOpen());
    Tap("DownloadFailed/Shade/Panel/Close");
    // Back from the lines shows the sets again; back again closes the panel.
    app->Back();
    app->RunFor(1);
    // The first back step leaves the lines but not the panel, which is why its rows can still be
    // read.
    EXPECT_EQ(VoiceSetRows().size(), 2u);
    app->Back();
    app->RunFor(1);
    EXPECT_FALSE(Selection().IsOpen());
    EXPECT_TRUE(Editor().IsOpen());
}

TEST_F(VoiceSlots, LeavingTheScreenReleasesItsBundlesAndEmptiesTheRegistries) {
    OpenWithCatalogue();
    ASSERT_TRUE(content::AssetBundleManager::IsBundleLoaded("all_f_voice_basic_script"));
    // Replacing the scene destroys the alarm screen, and the release is expected to follow from
    // that without any further call.
    app->Engine().LoadScene("HomeScene");
    app->Frames(2);
    EXPECT_FALSE(content::AssetBundleManager::IsBundleLoaded("all_f_voice_basic_script"));
    EXPECT_EQ(Alarm_List::LoadedVoiceSetsFromBundles->Count(), 0u);
    EXPECT_EQ(Alarm_List::LoadedAlarmBundles->Count(), 0u);
    // The catalogue outlives the screen, and its voice set must still have the six lines read from
    // the bundle that was just released. A missing entry counts as 0 lines and fails the
    // comparison.
    EXPECT_EQ(content::ItemCatalog::GetItemData(kBasic)
                  ? std::dynamic_pointer_cast<content::VoiceSet>(content::ItemCatalog::GetItemData(kBasic))
                        ->serifuList.size()
                  : 0u,
              6u)
        << "the set keeps its lines";
}

TEST_F(VoiceSlots, BeforeTheCatalogueArrivesTheEditorStillSavesAndShowsUsualVoices) {
    // With beforeScreen left unset nothing is published, so the editor has to fall back on a
    // general label for its slots.
    OpenScreen();
    TapAdd();
    EXPECT_EQ(Editor().alarmTxt[0]->text, "いつものボイス・1");
    SetWheels(6, 0);
    TapSave();
    ASSERT_TRUE(Store::Load(0));
    // The next 06:00 falls on the 29th: saving registered the ring even though no voice set was
    // known.
    EXPECT_EQ(NextRing(), "2026-12-29 06:00:00");
}

}  // namespace
}  // namespace lark::alarms::testing

namespace lark::alarms::testing {
namespace {

TEST_F(VoiceSlots, ARingThatEndsTheScreenKeepsTheBundlesItMaySay) {
    OpenWithCatalogue();
    ASSERT_TRUE(Alarm_List::LoadedAlarmBundles->ContainsKey("all_f_voice_basic_script"));
    // Set before the scene changes, this flag is what separates the case from an ordinary
    // departure: the bundles stay loaded for the ringing screen, while the screen's own registry
    // is emptied all the same.
    LarkAlarmReceiver::alarmReceived = true;
    app->Engine().LoadScene("AlarmJikan");
    app->Frames(2);
    EXPECT_TRUE(content::AssetBundleManager::IsBundleLoaded("all_f_voice_basic_script"));
    EXPECT_EQ(Alarm_List::LoadedAlarmBundles->Count(), 0u);
}

}  // namespace
}  // namespace lark::alarms::testing
