/*
 * Opens the item behind a tapped closet tile in the panel for its kind, and fills the panel that
 * lists a voice set's lines. A tap goes through a connection check to OpenItem, which acts only
 * while the shared place is Home and then picks an opener by the item's type. The place, the
 * selected tile and the back action are static, so a path that leaves Home must return there
 * before another item can open. Costume, background and voice set openers store the chosen item
 * statically before they switch panels. A voice set first waits for its script bundle, and its
 * panel is shown only once lines have been parsed from it.
 */
#include "closet/closet/selection.h"

#include <algorithm>

#include "closet/closet/change_costume.h"
#include "closet/closet/closet_manager.h"
#include "closet/closet/getsugaku_information.h"
#include "closet/closet/previews.h"
#include "content/content_settings.h"
#include "content/download/download_manager.h"
#include "content/s3.h"
#include "foundation/commands/app_interface.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/reachability.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/scene/runtime.h"
#include "stage/background/background_image.h"
#include "stage/live2d/live2d_main.h"
#include "stage/serifu/serifu.h"
#include "voice/lines/use_description_set.h"

namespace lark::closet::wardrobe {

namespace {

using foundation::BackButton;
using foundation::Debug;

constexpr const char* kDefaultHaikeiBundle = stage::BackgroundImage::DEFAULT_HAIKEI;

}  // namespace

// Gives default items the smaller key, so an ascending sort puts them ahead of the rest; items of
// the same group compare equal.
int ForOrder(const content::ItemData& item) {
    return item.isDefaultItem ? 0 : 1;
}

// Setting the place it already has is silent, so listeners hear real changes only.
void Selection::SetWhereAmI(ItemClosetWhereAmI value) {
    if (whereAmI_.Get() == value) {
        return;
    }
    // Stored before the call, so a listener that asks WhereAmI() gets the new place.
    whereAmI_ = value;
    // The listener is copied out first because it may clear onSelectionChanged while it runs, as
    // the one from OpenItemFromTeleporter does.
    if (auto listener = onSelectionChanged.Get()) {
        listener(value);
    }
}

// Drops the overrides of the five panels but leaves backButtonEvent as it is;
// OpenItemFromTeleporter pairs this with BackButtonReset.
void Selection::AllItemBackEventReset() {
    CostumeDownloadConfirmation::overrideBackButtonAction = nullptr;
    ChangeCostume::overrideBackButtonAction = nullptr;
    ClosetManager::overrideBackButtonAction = nullptr;
    HaikeiChangeConfirmation::overrideBackButtonAction = nullptr;
    VoiceSetInformation::overrideBackButtonAction = nullptr;
}

// Adds the pending back action to a panel's own override. With an override A and a pending action
// B, the new override runs A, then B, then BackButtonReset. With no pending action the override
// stays untouched, and an empty A is skipped.
void ChainBackButtonEvent(std::function<void()>& overrideBackButtonAction) {
    if (!Selection::backButtonEvent.Get()) {
        return;
    }
    // Copied by value into the closure, so the action survives when the static it came from is
    // replaced below or reset while it runs.
    std::function<void()> back = Selection::backButtonEvent.Get();
    std::function<void()> chained = [back] {
        back();
        Selection::BackButtonReset();
    };
    // The shared event becomes the wrapped form too, so whoever runs it directly also gets the
    // reset afterwards.
    Selection::backButtonEvent = chained;
    std::function<void()> before = overrideBackButtonAction;
    overrideBackButtonAction = [before, chained] {
        if (before) {
            before();
        }
        chained();
    };
}

void Selection::OnClick() {
    // The check answers on a worker; the tile is touched on the main thread only, and only while
    // it still exists.
    Ref<Selection> self(this);
    auto onMain = [self](bool online) {
        foundation::MainThreadHelper::Post([self, online] {
            if (!self) {
                return;
            }
            if (online) {
                self->OpenItem();
            } else {
                Closet_ErrorNoNetwork::Instance().Open();
            }
        });
    };
    foundation::SaveData::AppData::IsConnectedToInternetAsyncTaskWithCallback([onMain] { onMain(true); },
                                                                              [onMain] { onMain(false); });
}

// Does nothing unless the place is Home, which keeps a second tap from opening another item over a
// costume, background or voice set panel. A voice set leaves the place at Home until its bundle
// arrives, so LoadScriptDataFromBundle checks again.
void Selection::OpenItem() {
    if (WhereAmI() != ItemClosetWhereAmI::Home) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    if (itemData) {
        // The item is marked as seen before the tabs are checked again, and the tile's mark is
        // read back from the item instead of being assumed off.
        itemData->SetIsNew(false);
        if (NewMark) {
            NewMark->SetActive(itemData->IsNew());
        }
        if (auto* manager = ClosetManager::singleton(); manager && manager->itemList) {
            manager->itemList->NewItemCheck_Tab();
        }
    }
    // Must be set before an opener runs: VoiceSetInformation takes the title it shows from this
    // tile.
    selectedSelection = Ref<Selection>(this);
    if (!itemData) {
        return;
    }
    if (auto costume = std::dynamic_pointer_cast<content::Costume>(itemData)) {
        OpenCostume(costume);
    } else if (std::dynamic_pointer_cast<content::VoiceSet>(itemData)) {
        OpenVoiceSet();
    } else if (std::dynamic_pointer_cast<content::AlarmVoice>(itemData)) {
        OpenComplete(false);
    } else if (std::dynamic_pointer_cast<content::EnglishPackage>(itemData)) {
        OpenComplete(true);
    } else if (std::dynamic_pointer_cast<content::Haikei>(itemData)) {
        OpenHaikei();
    }
}

// Takes one of two ways: a costume already cached or shipped in the streaming assets goes straight
// to the change panel, any other goes to the download question. Either way the item is stored
// first, then the panel is switched, then its No handler becomes the back button's action.
void Selection::OpenCostume(const std::shared_ptr<content::Costume>& costume) {
    SetWhereAmI(ItemClosetWhereAmI::Costume);
    if (content::AssetBundleManager::IsBundleCached(costume->bundleName) ||
        content::AssetBundleManager::IsBundleExistOnStreamingAssetsFolder(costume->bundleName)) {
        ChangeCostume::selectedItemData = costume;
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::ChangeCostume);
        // Looked up after SetPanel and checked for null, so a missing panel costs the back entry
        // but the rest still runs.
        if (auto* panel = ChangeCostume::singleton()) {
            BackButton::Instance().Push(LARK_METHOD(panel, ChangeCostume, OnClick_No));
        }
        ChainBackButtonEvent(ChangeCostume::overrideBackButtonAction.Get());
        ChangeCostume::PlayKigaemasuka();
        return;
    }
    CostumeDownloadConfirmation::selectedItemData = costume;
    ClosetManager::SetPanel(ClosetManager::PanelSwitch::CostumeDownloadConfirmation);
    if (auto* panel = CostumeDownloadConfirmation::singleton()) {
        panel->ShowDownloadDataConfirmation();
        BackButton::Instance().Push(
            LARK_METHOD(panel, CostumeDownloadConfirmation, OnClick_ButtonNo_DataDownloadConfirmation));
    }
    ChainBackButtonEvent(CostumeDownloadConfirmation::overrideBackButtonAction.Get());
}

// Can be called repeatedly: once the bundle is released the pointer is empty and later calls do
// nothing. The name has to be read before the reset.
void Selection::UnloadVoiceSetBundle() {
    if (voiceSetAssetBundle) {
        content::AssetBundleManager::Unload(voiceSetAssetBundle->Name(), true, false);
        voiceSetAssetBundle.reset();
    }
}

void Selection::OpenVoiceSet() {
    // The cast is not checked because OpenItem calls this only after the same cast has succeeded.
    auto set = std::dynamic_pointer_cast<content::VoiceSet>(itemData);
    const std::string scriptName = content::AssetBundleManager::GetBundleNameScript(set->bundleName);
    const std::string address = content::S3::GetScriptData(scriptName, set->characterID);
    // The tile holds one bundle at a time, so the earlier one is unloaded before its pointer is
    // overwritten by the answer.
    UnloadVoiceSetBundle();
    // The answer holds the item and the bundle, not the tile: a tile removed meanwhile (an item
    // brought by command) still has its lines opened, and a closet that has gone opens nothing.
    Ref<Selection> self(this);
    content::AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(
        scriptName, address, [self, set](content::AssetBundle bundle) {
            if (!ClosetManager::singleton()) {
                return;
            }
            if (self && bundle) {
                // Kept on the tile so that OnDestroy, or the next opening, can unload it.
                self->voiceSetAssetBundle = bundle;
            }
            LoadScriptDataFromBundle(set, bundle);
        });
}

// Turns a loaded script bundle into an open lines panel. The place moves to VoiceSet before
// parsing and goes back to Home if no lines come out, since OpenItem would otherwise refuse
// further taps.
void LoadScriptDataFromBundle(const std::shared_ptr<content::VoiceSet>& set,
                              const content::AssetBundle& bundle) {
    if (!bundle) {
        Debug::Log("Selection.LoadScriptDataFromBundle(" + set->itemID +
                   ") - parameter AssetBundle 'ab' is null.");
        Closet_ErrorNoNetwork::Instance().Open();
        Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::Home);
        return;
    }
    // A second answer for a set whose lines are already open changes nothing.
    if (Selection::WhereAmI() != Selection::ItemClosetWhereAmI::Home) {
        return;
    }
    Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::VoiceSet);
    // Emptied up front so that lines from an earlier opening don't survive a missing or unreadable
    // asset and pass the empty check below.
    set->serifuList.clear();
    const std::string name = bundle->Name();
    // The asset named after the item is tried first; the one named KakinFlag is the fallback when
    // the bundle has no such asset.
    std::optional<std::string> list =
        content::AssetBundleManager::GetAsset(name, set->itemID, assets::AssetType::LineList);
    if (!list) {
        list = content::AssetBundleManager::GetAsset(name, "KakinFlag", assets::AssetType::LineList);
    }
    if (list) {
        // A parse error is only logged here. It leaves the list empty, and the empty check that
        // follows does the backing out.
        try {
            if (auto lines = voice::KakinFlag::FromJson(ParseJson(*list))) {
                set->serifuList = lines->speakParts;
            }
        } catch (const std::exception& error) {
            Debug::LogWarning("Selection.LoadScriptDataFromBundle - " + std::string(error.what()));
        }
    }
    if (set->serifuList.empty()) {
        Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::Home);
        Debug::LogWarning(
            "選択したアイテムはボイスセットですが、「serifuList」に何も入っていないので、リターンをせざる得な"
            "い。ごめんなさい！");
        return;
    }
    ChainBackButtonEvent(VoiceSetInformation::overrideBackButtonAction.Get());
    // Comes before SetPanel because the panel's OpenPanel reads the item from the static, and its
    // row routine takes the lines from there.
    VoiceSetInformation::SetSelectedItemData(set);
    // Getsugaku sets get a panel of their own with category data. The categories are optional: if
    // the asset is missing or fails to parse, the panel receives a null pointer and is still
    // opened.
    if (set->ItemType() == content::ItemMaster::ItemType::Getsugaku) {
        std::shared_ptr<voice::GetsugakuCategoryInformation> categories;
        if (auto info = content::AssetBundleManager::GetAsset(
                name, voice::GetsugakuCategoryInformation::BUNDLE_NAME, assets::AssetType::Json)) {
            try {
                categories = voice::GetsugakuCategoryInformation::FromJson(ParseJson(*info));
            } catch (const std::exception& error) {
                Debug::LogWarning("Selection.LoadScriptDataFromBundle - " + std::string(error.what()));
            }
        }
        if (auto* panel = Closet_GetsugakuInformation::Instance()) {
            panel->SetValue(set, categories);
        }
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::GetsugakuInformation);
    } else {
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::VoiceSetInformation);
    }
}

// Shows one of two panels, chosen by the flag, with the tile's name and description. Unlike the
// costume and background openers it leaves the place at Home.
void Selection::OpenComplete(bool english) {
    ClosetManager* manager = ClosetManager::singleton();
    if (!manager) {
        return;
    }
    CompletePanel* panel = english ? manager->completeEnglish.Get() : manager->completeAlarmSlot.Get();
    if (!panel) {
        return;
    }
    // With a teleporter present, its object is destroyed and its back behaviour moves to this
    // panel. The pending back event wins over the app's own back event when both exist.
    if (auto* teleporter = ClosetMenuTeleporter::Existing()) {
        OwnerRuntime().Destroy(teleporter->Object());
        BackButton::Instance().PoppinParty();
        auto back = foundation::AppInterface::Instance().GetBackEvent();
        if (backButtonEvent.Get()) {
            back = backButtonEvent.Get();
        }
        BackButton::Instance().Push(Inline<>(back));
        std::function<void()> before = panel->overrideBackButtonAction;
        // Both actions are captured by value, so clearing backButtonEvent below does not affect
        // them.
        panel->overrideBackButtonAction = [before, back] {
            if (before) {
                before();
            }
            back();
        };
        // The action now lives in the panel's override; left here as well, a later opener would
        // chain it a second time.
        backButtonEvent = nullptr;
    }
    panel->Init(itemName, itemDescription);
    ClosetManager::SetPanel(english ? ClosetManager::PanelSwitch::CompleteEnglish
                                    : ClosetManager::PanelSwitch::CompleteAlarmSlot);
}

// The panel is switched first, then given this tile and told to prepare the picture. The selected
// item is already in its static by then. The back action is chained even if the manager or panel
// is absent.
void Selection::OpenHaikei() {
    ClosetManager* manager = ClosetManager::singleton();
    SetWhereAmI(ItemClosetWhereAmI::Haikei);
    HaikeiChangeConfirmation::selectedItemData = std::dynamic_pointer_cast<content::Haikei>(itemData);
    ClosetManager::SetPanel(ClosetManager::PanelSwitch::HaikeiChangeConfirmation);
    if (manager && manager->haikeiChangeConfirmation) {
        manager->haikeiChangeConfirmation->OpenPanel(*this);
        manager->haikeiChangeConfirmation->SetPanelToChangeHaikei();
    }
    ChainBackButtonEvent(HaikeiChangeConfirmation::overrideBackButtonAction.Get());
}

// Opens the item with an extra listener that tidies up when the place returns to Home outside the
// closet scene.
void Selection::OpenItemFromTeleporter() {
    auto previous = onSelectionChanged.Get();
    // Installed before OpenItem, which may change the place during the call. An earlier listener
    // is kept and runs first.
    onSelectionChanged = [previous](ItemClosetWhereAmI where) {
        if (previous) {
            previous(where);
        }
        // In the closet scene the listener stays in place. Elsewhere it clears the back actions
        // and then removes itself, along with the earlier listener it wraps.
        if (where == ItemClosetWhereAmI::Home && Runtime::Current().ActiveScene().Name() != kClosetScene) {
            BackButtonReset();
            AllItemBackEventReset();
            onSelectionChanged = nullptr;
        }
    };
    OpenItem();
    Runtime& runtime = OwnerRuntime();
    if (auto* loader = foundation::SceneLoader::instance()) {
        // Captures nothing, so it can run after the tile is gone.
        loader->ListenLoadEvent([](bool) { OnSceneChanged(); });
    } else {
        (void)runtime;
    }
}

// Goes through SetWhereAmI so that the listener from OpenItemFromTeleporter does its tidying; if
// the place is Home already, no listener is called.
void Selection::OnSceneChanged() {
    SetWhereAmI(ItemClosetWhereAmI::Home);
}

// A null item is stored, but the labels and texts keep what they showed before.
void Selection::LoadItemData(std::shared_ptr<content::ItemData> item) {
    itemData = std::move(item);
    if (!itemData) {
        return;
    }
    DownloadOrLoadIconSprite();
    if (IconBackground) {
        IconBackground->colour =
            std::dynamic_pointer_cast<content::Costume>(itemData) ? costumeColor : defaultColor;
    }
    const auto metadata = itemData->GetMetadata();
    itemName = metadata.name;
    itemDescription = metadata.description;
    if (ItemName) {
        ItemName->text = itemName;
    }
    if (ItemDescription) {
        // Works on a copy: line breaks become spaces for the tile, so "a\nb" shows as "a b", while
        // itemDescription keeps them for OpenComplete.
        std::string line = itemDescription;
        std::replace(line.begin(), line.end(), '\n', ' ');
        ItemDescription->text = line;
    }
    ShowLabels();
    OwnerRuntime().MarkChanged();
}

// Sets the labels from the item and the current state, so it needs a non-null itemData. Later
// steps override earlier ones: a default costume that is being worn first has its owned label
// hidden, then shown again together with the worn label.
void Selection::ShowLabels() {
    auto show = [](const Ref<SceneObject>& label, bool shown) {
        if (label) {
            label->SetActive(shown);
        }
    };
    show(MessageOnSuit, false);
    show(NewMark, itemData->IsNew());
    const bool haikei = std::dynamic_pointer_cast<content::Haikei>(itemData) != nullptr;
    show(MessageOwned, !itemData->isDefaultItem || haikei);
    if (std::dynamic_pointer_cast<content::Costume>(itemData)) {
        const bool worn = stage::Live2DMain::ActiveLive2DCostume() == itemData->bundleName;
        show(MessageOnSuit, worn);
        if (worn) {
            show(MessageOwned, true);
        }
    }
    show(MessageHaikeiSetting, false);
    if (haikei) {
        const content::HaikeiInfo info =
            stage::BackgroundImage::GetCurrentHaikeiInfo(stage::BackgroundImage::CURRENT_CHARACTER_ID());
        // When no background information is available, the default background counts as the one in
        // use. Otherwise the item is in use if its bundle name occurs anywhere in the current
        // bundle ID, so the two need not be equal.
        const bool inUse = info.isFailed() ? itemData->bundleName == kDefaultHaikeiBundle
                                           : info.bundleID().find(itemData->bundleName) != std::string::npos;
        show(MessageHaikeiSetting, inUse);
        // Asks whether the label is active with its parents, not merely switched on; under an
        // inactive parent the owned label is left as it was.
        if (MessageHaikeiSetting && MessageHaikeiSetting->ActiveInHierarchy()) {
            show(MessageOwned, false);
        }
    }
}

// Starts at most one load at a time and none while an icon is held, so LoadItemData and OnEnable
// can both call it without a double request.
void Selection::DownloadOrLoadIconSprite() {
    if (!itemData || isLoadingIcon || icon_) {
        return;
    }
    isLoadingIcon = true;
    Ref<Selection> self(this);
    const std::string url = itemData->iconURL;
    content::DownloadManager::Instance().DownloadSprite(
        url,
        [self, url](content::Texture texture) {
            Debug::Log("Selection.DownloadOrLoadIconSprite - Load Completed. | URL : " + url);
            if (!self) {
                return;
            }
            // Cleared before the checks below, so a failed or unwanted answer still lets the next
            // OnEnable try again.
            self->isLoadingIcon = false;
            // An inactive tile drops the picture, because OnDisable has already released its icon;
            // OnEnable asks for it anew.
            if (!self->Object().ActiveInHierarchy() || !texture) {
                return;
            }
            // icon_ holds the texture while the sprite merely refers to it, which is why
            // ReleaseIcon detaches the sprite before letting go.
            self->icon_ = texture;
            if (self->IconSprite) {
                self->IconSprite->picture = Ref<Picture>(texture.get());
            }
            self->OwnerRuntime().MarkChanged();
        },
        false, false);
}

void Selection::ReleaseIcon() {
    if (IconSprite) {
        IconSprite->picture = nullptr;
    }
    icon_.reset();
}

// Brings back the icon that OnDisable released. A tile enabled before it has an item waits for
// LoadItemData to start the load.
void Selection::OnEnable() {
    if (itemData) {
        DownloadOrLoadIconSprite();
    }
}

void Selection::OnDisable() {
    ReleaseIcon();
}

void Selection::OnDestroy() {
    UnloadVoiceSetBundle();
    ReleaseIcon();
}

// ---- The lines panel.

void VoiceSetInformation::OnCreate() {
    instance_ = Ref<VoiceSetInformation>(this);
}

void VoiceSetInformation::OnDestroy() {
    // Clears the shared pointer only if it still names this panel, so destroying an old panel
    // doesn't unregister a newer one.
    if (instance_.Get().Get() == this) {
        instance_ = nullptr;
    }
    instantiatedSerifus.Get().clear();
}

// Stores the item even when no panel exists yet; OpenPanel passes it in again to fill the title.
// The selected tile's name is preferred, with the item's own name used when no tile is left.
void VoiceSetInformation::SetSelectedItemData(std::shared_ptr<content::VoiceSet> item) {
    selectedItemData_ = std::move(item);
    if (selectedItemData_.Get() && instance()) {
        if (auto* tile = Selection::selectedSelection.Get().Get(); tile && instance()->itemName) {
            instance()->itemName->text = tile->itemName;
        } else if (instance()->itemName) {
            instance()->itemName->text = selectedItemData_.Get()->ItemName();
        }
    }
}

void VoiceSetInformation::OpenPanel() {
    if (Title) {
        Title->SetActive(true);
    }
    // The panel may have been made only now, after its item was chosen.
    SetSelectedItemData(selectedItemData());
    if (Content) {
        Content->anchoredPosition = {};
    }
    // Rows are built over several frames, so the rest of the opening goes on before the list is
    // complete.
    StartRoutine(InstantiateSerifuPerFrame([](const std::vector<Ref<SceneObject>>&) {}));
    BackButton::Instance().Push(LARK_METHOD(this, VoiceSetInformation, OnClick_ButtonNo));
    // Used only when no override is set. One made by ChainBackButtonEvent already contains the
    // pending action, and replacing it would lose the panel's earlier action.
    if (Selection::backButtonEvent.Get() && !overrideBackButtonAction.Get()) {
        overrideBackButtonAction = Selection::backButtonEvent.Get();
    }
    auto set = selectedItemData();
    // The script bundle gave the lines' data; the voices are a separate bundle, offered for
    // download here while the rows are being built.
    if (set && !content::AssetBundleManager::IsBundleCached(set->bundleName)) {
        StartRoutine(DownloadVoices(set));
    }
}

// The set is taken by value so that the routine keeps it alive while suspended. The panel is held
// by a Ref and checked, as it may be gone when the callback runs.
Routine VoiceSetInformation::DownloadVoices(std::shared_ptr<content::VoiceSet> set) {
    const std::string url = content::S3::GetVoiceData(
        set->bundleName, content::AssetBundleManager::GetCharaterIDFromBundleName(set->bundleName));
    Ref<VoiceSetInformation> self(this);
    co_await content::DownloadManager::Instance().ShowDownloadDialogRoutine(set, url, [self] {
        if (self) {
            self->DownloadAlarmScript();
        }
    });
}

// Builds the rows in batches so that a long list doesn't stall one frame. The item is read after
// the first wait, and the local pointer then keeps its list alive across later ones.
Routine VoiceSetInformation::InstantiateSerifuPerFrame(
    std::function<void(const std::vector<Ref<SceneObject>>&)> onFinished) {
    co_await NextFrame();
    auto set = selectedItemData();
    if (!set || !serifuTemplate || !Content) {
        co_return;
    }
    for (std::size_t i = 0; i < set->serifuList.size(); ++i) {
        Ref<SceneObject> row = OwnerRuntime().Instantiate(*serifuTemplate, &Content->Object());
        if (auto* serifu = row->GetComponent<stage::Serifu>()) {
            // Rows are numbered from one, so index 0 becomes 1.
            serifu->LoadItemData(*set->serifuList[i], static_cast<int>(i) + 1);
            serifu->SetIsClickable(true);
        }
        ui::RectTransform& rect = ui::RectOf(*row);
        const Vec2 size = rect.sizeDelta;
        // Places the row by its centre, below a top margin of kRowDrop. With a height of 100, rows
        // 0, 1 and 2 sit at -50, -150 and -250, each lowered further by kRowDrop.
        rect.anchoredPosition = {0, -size.y / 2 - size.y * static_cast<float>(i) - kRowDrop};
        rect.scale = {1, 1};
        instantiatedSerifus.Get().push_back(row);
        // True for index 0 as well, so the full height, with a margin at both ends, is set after
        // the first row. With a batch size of 4, the pauses would come after rows 0, 4 and 8.
        if (i % kRowsPerFrame == 0) {
            Content->SetSize(ui::Axis::Vertical,
                             size.y * static_cast<float>(set->serifuList.size()) + 2 * kRowDrop);
            co_await NextFrame();
        }
    }
    if (!instantiatedSerifus.Get().empty()) {
        const float height = ui::RectOf(*instantiatedSerifus.Get().front()).sizeDelta.y;
        Content->SetSize(ui::Axis::Vertical,
                         height * static_cast<float>(set->serifuList.size()) + 2 * kRowDrop);
    }
    OwnerRuntime().MarkChanged();
    if (onFinished) {
        onFinished(instantiatedSerifus.Get());
    }
}

// The routines must stop first: a suspended row builder would otherwise resume and add rows after
// the list was cleared. Clearing the item also makes a late DownloadAlarmScript return early.
void VoiceSetInformation::DestroyInstantiateSerifu() {
    StopAllRoutines();
    for (auto& row : instantiatedSerifus.Get()) {
        if (row) {
            OwnerRuntime().Destroy(*row);
        }
    }
    instantiatedSerifus.Get().clear();
    selectedItemData_ = nullptr;
}

void VoiceSetInformation::OnClick_ButtonNo() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    StopAllRoutines();
    DestroyInstantiateSerifu();
    // The action is copied and the override cleared before the call, so it runs once and an
    // override it sets for a later opening is kept. Without one, the closet's base panel is shown.
    if (auto action = overrideBackButtonAction.Get()) {
        overrideBackButtonAction = nullptr;
        action();
    } else {
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::Base);
    }
    BackButton::Instance().PoppinParty(LARK_METHOD(this, VoiceSetInformation, OnClick_ButtonNo));
}

// Fetches the script bundle of the current set and registers its lines with UseDescriptionSet. The
// set is read at call time, so nothing happens once the panel has been closed, and a failed load
// is ignored.
void VoiceSetInformation::DownloadAlarmScript() {
    auto set = selectedItemData();
    if (!set) {
        return;
    }
    const std::string name = content::AssetBundleManager::GetBundleNameScript(set->bundleName);
    const std::string address =
        content::S3::GetScriptData(name, content::AssetBundleManager::GetCharaterIDFromBundleName(name));
    content::AssetBundleManager::LoadAssetBundle(name, address, [](content::AssetBundle bundle) {
        if (bundle) {
            voice::UseDescriptionSet::AddSpeakPartToUseDescDic(bundle);
        }
    });
}

}  // namespace lark::closet::wardrobe
