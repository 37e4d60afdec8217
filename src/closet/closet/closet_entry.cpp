/*
 * Connects the closet to the rest of the program: it registers the closet scene, builds gallery
 * pages that each show one panel with sample data, and installs the callbacks through which other
 * screens open the closet. The gallery pages go through ClosetPage, most of them by way of Page,
 * which sets the language, builds a closet and runs the page's own function later. The panels take
 * their content from static selections or from calls on the panel, so a page fills in the
 * selection before it switches to the panel.
 */
#include "closet/closet/closet_entry.h"

#include "closet/closet/change_costume.h"
#include "closet/closet/closet_layout.h"
#include "closet/closet/closet_manager.h"
#include "closet/closet/getsugaku_information.h"
#include "closet/closet/previews.h"
#include "closet/closet/selection.h"
#include "content/dialogs/download_dialogs.h"
#include "content/items/item_catalog.h"
#include "content/items/open_with_catalogue.h"
#include "foundation/commands/app_interface.h"
#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"
#include "voice/lines/speak_part.h"

namespace lark::closet::wardrobe {

namespace {

// Prefers the catalogue's item, and then ignores the names and descriptions given here. A new item
// is made when the id is unknown or its item is not a T, since the cast gives null in both cases.
template <class T>
std::shared_ptr<T> Sample(content::ItemMaster::ItemType type, std::string id, std::string character,
                          std::vector<std::string> name, std::vector<std::string> description) {
    if (auto known = std::dynamic_pointer_cast<T>(content::ItemCatalog::GetItemData(id))) {
        return known;
    }
    auto item = std::make_shared<T>();
    item->SetItemType(type);
    item->itemID = id;
    item->characterID = std::move(character);
    // Derives the bundle name from the id with a temporary ItemMaster. This is why id is copied
    // into itemID above and not moved.
    item->bundleName = content::ItemMaster{id, "", "", type, "", false, "", ""}.BundleName();
    item->localizeName = std::move(name);
    item->localizeDesc = std::move(description);
    return item;
}

// Makes a line with a single phrase that repeats its text in both languages. No clip is attached,
// so the line is there to be read.
voice::SpeakPartPtr SampleLine(const std::string& id, const std::string& text, const std::string& english,
                               const std::string& situation) {
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = id;
    line->text = text;
    line->localizeText = english;
    line->SetUseDescription(situation);
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->text = text;
    phrase->localizetext = english;
    line->phrazeList.push_back(phrase);
    return line;
}

// Looks for the open question for up to eight frames, because it may appear some frames after its
// panel. It closes the first one it finds and ends quietly if none comes.
Routine CloseDownloadQuestion() {
    constexpr int kFrames = 8;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (auto* question = content::DownloadDialog::instance(); question && question->IsOpen()) {
            question->Close();
            co_return;
        }
        co_await NextFrame();
    }
}

// Sets the language in the saved user settings as well as in the running localization, so building
// a page also changes the stored menu setting.
void UseLanguage(bool english) {
    foundation::LocalizationMain::UseShippedTables();
    foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(english ? 1 : 0);
    foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                             : foundation::LanguageType::Japanese);
}

// The closet in the page's language; once it stands, open shows what the page is about.
SceneBuilder ClosetPage(bool english, std::function<void(ClosetManager&)> open) {
    // The builder runs after ClosetPage has returned, so it captures the language and the open
    // function by value.
    return [english, open](Scene&) {
        UseLanguage(english);
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        ClosetManager& manager = BuildCloset(canvas);
        manager.isTeleportedFromOtherScene = true;
        // The open function runs later than this builder, when the manager may already be gone;
        // the Ref lets it check.
        Ref<ClosetManager> ref(&manager);
        auto& page = canvas.AddComponent<content::OpenWithCatalogue>();
        page.open = [ref, open] {
            if (ref) {
                open(*ref);
            }
        };
    };
}

// The page's panel opens over a list that is left empty; the open panel is what the page shows.
SceneBuilder Page(bool english, std::function<void(ClosetManager&, bool)> open) {
    // Unlike the plain closet page, this never asks for the tiles. It reports loading as finished
    // first, so the page's panel opens on a closet that is no longer waiting for them.
    return ClosetPage(english, [open, english](ClosetManager& manager) {
        manager.onFinishLoading();
        open(manager, english);
    });
}

}  // namespace

// Plain assignment replaces an entry of the same name, so if AddGalleryScenes later fills the same
// map, its closet page takes the place of this scene.
void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes[kClosetScene] = BuildClosetScene;
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    using Type = content::ItemMaster::ItemType;
    // The closet as it opens, with its tiles in at once.
    scenes[kClosetScene] = ClosetPage(english, [](ClosetManager& manager) { manager.InstantiateAllNow(); });
    scenes["ClosetChangeCostume"] = Page(english, [](ClosetManager& manager, bool) {
        // The selection comes before SetPanel because ChangeCostume::Activate stops early when
        // there is none.
        ChangeCostume::selectedItemData = Sample<content::Costume>(
            Type::Live2D, "c001_id2_costume.pajama", "c001", {"ふわふわパジャマ", "Cosy pajamas"}, {"", ""});
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::ChangeCostume);
        (void)manager;
    });
    scenes["ClosetCostumeDownload"] = Page(english, [](ClosetManager& manager, bool) {
        CostumeDownloadConfirmation::selectedItemData =
            Sample<content::Costume>(Type::Live2D, "c002_id2_costume.pajama", "c002",
                                     {"しましまパジャマ", "Striped pajamas"}, {"", ""});
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::CostumeDownloadConfirmation);
        if (manager.costumeDownloadConfirmation) {
            // The amount comes to 3407872, or 3.25 times 1048576. Being fixed, it gives the same
            // page on each run.
            manager.costumeDownloadConfirmation->SetUI2DownloadFileConfirmation(3 * 1048576 + 262144);
        }
    });
    scenes["ClosetHaikeiChange"] = Page(english, [](ClosetManager& manager, bool) {
        HaikeiChangeConfirmation::selectedItemData = Sample<content::Haikei>(
            Type::Haikei, "all_bg.meadow", "all", {"夜明けの草原", "Meadow at dawn"}, {"", ""});
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::HaikeiChangeConfirmation);
        // The name tag stands for the whole step: without it, the two calls that prepare the panel
        // are skipped as well.
        if (manager.haikeiChangeConfirmation && manager.haikeiChangeConfirmation->nameTag) {
            manager.haikeiChangeConfirmation->nameTag->text =
                HaikeiChangeConfirmation::selectedItemData.Get()->ItemName();
            manager.haikeiChangeConfirmation->SetPanelToChangeHaikei();
            manager.haikeiChangeConfirmation->InitHaikei();
        }
    });
    scenes["ClosetVoiceSet"] = Page(english, [](ClosetManager& manager, bool) {
        auto set = Sample<content::VoiceSet>(
            Type::Alarm, "c001_id2_alarm.morning", "c001", {"ひのこの元気な朝", "Ember's bright mornings"},
            {"朝が楽しみになる、明るい目覚ましボイス。", "Bright wake-up lines that make mornings fun."});
        // Replaces whatever list the item carried, so the page shows these three lines even when
        // Sample returned an item from the catalogue.
        set->serifuList = {
            SampleLine("m1", "おはよう！今日もいい天気よ！", "Morning! It's a lovely day again!", "a"),
            SampleLine("m2", "ほら、起きて。朝ごはんが冷めちゃうわよ。",
                       "Come on, up you get. Breakfast is getting cold.", "a"),
            SampleLine("m3", "あと五分だけ……なんて言わせないんだから！",
                       "Just five more minutes? Not on my watch!", "a")};
        VoiceSetInformation::SetSelectedItemData(set);
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::VoiceSetInformation);
        // The page shows the lines, not the voices' download question over them.
        manager.StartRoutine(CloseDownloadQuestion());
    });
    scenes["ClosetMonthly"] = Page(english, [](ClosetManager&, bool) {
        auto set =
            Sample<content::VoiceSet>(Type::Getsugaku, "c001_id3_getsugaku.monthly", "c001",
                                      {"ひのこの今月のボイス", "Ember's voices of the month"}, {"", ""});
        std::vector<voice::SpeakPartPtr> lines;
        // Makes the ids "mo1" to "mo60". The categories below name only "mo1" to "mo4", so these
        // four must keep their form for the lookup by id to match.
        for (int i = 1; i <= 60; ++i) {
            lines.push_back(SampleLine("mo" + std::to_string(i), "今月のことば " + std::to_string(i),
                                       "Word of the month " + std::to_string(i), "月額"));
        }
        set->serifuList = lines;
        auto categories = voice::GetsugakuCategoryInformation::CreateInstance(
            {{1, "冬のあいさつ", {"mo1", "mo2"}}, {2, "朝のひとこと", {"mo3", "mo4"}}});
        // Without the panel the page stays on the bare closet, as both the data and the panel
        // switch depend on it.
        if (auto* panel = Closet_GetsugakuInformation::Instance()) {
            panel->SetValue(set, categories);
            if (panel->itemDescription) {
                panel->itemDescription->text = ui::ResolveText("closet.monthly.sample");
            }
            ClosetManager::SetPanel(ClosetManager::PanelSwitch::GetsugakuInformation);
            panel->StartRoutine(CloseDownloadQuestion());
            // Clicks the first header in code, so its category is opened without any input. An
            // empty list or a null first entry leaves the page as it is.
            if (!panel->contentHeaderList.empty() && panel->contentHeaderList.front()) {
                panel->contentHeaderList.front()->OnClick();
            }
        }
    });
    scenes["ClosetCompleteAlarmSlot"] = Page(english, [](ClosetManager& manager, bool) {
        // The texts are set before the panel is shown. If the panel is missing, only they are
        // skipped, and SetPanel is still called.
        if (manager.completeAlarmSlot) {
            manager.completeAlarmSlot->Init(ui::ResolveText("closet.sample.slot"),
                                            ui::ResolveText("closet.sample.slot.description"));
        }
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::CompleteAlarmSlot);
    });
    scenes["ClosetCompleteEnglish"] = Page(english, [](ClosetManager& manager, bool) {
        if (manager.completeEnglish) {
            manager.completeEnglish->Init(ui::ResolveText("closet.sample.english"),
                                          ui::ResolveText("closet.sample.english.description"));
        }
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::CompleteEnglish);
    });
    scenes["ClosetNoNetwork"] =
        Page(english, [](ClosetManager&, bool) { Closet_ErrorNoNetwork::Instance().Open(); });
    scenes["ClosetContentAvailable"] = Page(english, [](ClosetManager&, bool) {
        Closet_ErrorDownloadableContentAvailable::Instance().Open({}, {});
    });
}

// Fills in all three callbacks before handing the set to AppInterface, through which other screens
// reach the closet without including its headers.
void Install() {
    foundation::AppInterface::Screens screens;
    screens.addClosetBackOverride = [](std::function<void()> back) {
        ClosetManager::overrideBackButtonAction = std::move(back);
    };
    screens.openClosetOnItem = [](const std::string& itemID, std::function<void()> back) {
        // An unknown id still opens the closet, but on no particular item; the back action passed
        // along is then dropped.
        auto item = content::ItemCatalog::GetItemData(itemID);
        if (!item) {
            foundation::Debug::LogWarning("Closet.openClosetOnItem - no such item | itemID : " + itemID);
            foundation::StackSceneManager::SceneChange(kClosetScene);
            return;
        }
        // The back action is stored before the teleporter is created, so it is already in place
        // when the closet opens on the item.
        Selection::backButtonEvent = std::move(back);
        ClosetMenuTeleporter::InstantiateTeleporter(item);
    };
    // Builds a new list on each call, in the catalogue's order, and leaves out null entries.
    screens.allItemIds = [] {
        std::vector<std::string> ids;
        for (const auto& item : content::ItemCatalog::GetAllItemData()) {
            if (item) {
                ids.push_back(item->itemID);
            }
        }
        return ids;
    };
    foundation::AppInterface::InstallScreens(screens);
}

}  // namespace lark::closet::wardrobe
