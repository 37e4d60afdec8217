/*
 * Runs the closet screen: it turns the item catalog into tiles, filters them by tab, switches
 * between panels and opens an item carried over from another scene. On start the tab row loads
 * first, then itemDatas is filled from the catalog and a tile is built per item into selections.
 * The two lists are matched by itemID, and a tab shows or hides tiles and resizes the scroll
 * content rather than rebuilding anything. Panels find the manager through its singleton and
 * return through SetPanel, whose Base case reloads and reorders the tiles. An item from another
 * screen travels on a ClosetMenuTeleporter, which loads the closet scene and then hands the item
 * to the manager.
 */
#include "closet/closet/closet_manager.h"

#include <algorithm>

#include "closet/closet/change_costume.h"
#include "closet/closet/getsugaku_information.h"
#include "closet/closet/previews.h"
#include "closet/closet/selection.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/activity.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"

namespace lark::closet::wardrobe {

namespace {

using foundation::BackButton;
using foundation::Debug;
using Panel = ClosetManager::PanelSwitch;

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

template <class T>
void SetComponentEnabled(const Ref<T>& component, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    }
}

// The marker may stand anywhere in the bundle name, not just at its start. This one test decides
// what the common tab lists and which new items light its mark.
bool IsGeneral(const content::ItemData& item) {
    return item.bundleName.find(content::ItemData::GENERAL_ITEM) != std::string::npos;
}

// True for T and for types derived from it; a null item gives false.
template <class T>
bool Is(const std::shared_ptr<content::ItemData>& item) {
    return std::dynamic_pointer_cast<T>(item) != nullptr;
}

// Each reference is emptied by its object's OnDestroy, and only while it still points at that
// object, so a late destroy can't wipe out a newer instance.
PerRun<Ref<Closet_ErrorNoNetwork>> noNetwork{};
PerRun<Ref<Closet_ErrorDownloadableContentAvailable>> contentAvailable{};
PerRun<Ref<ClosetMenuTeleporter>> teleporter{};

}  // namespace

// ---- The manager.

void ClosetManager::OnCreate() {
    // The newest closet takes over without asking, which is why OnDestroy compares before it
    // clears.
    singleton_ = Ref<ClosetManager>(this);
}

void ClosetManager::OnStart() {
    Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::Home);
    StartRoutine(LoadClosetItem());
}

void ClosetManager::OnDestroy() {
    // If another closet has already registered itself, its reference must survive the end of this
    // one.
    if (singleton_.Get().Get() == this) {
        singleton_ = nullptr;
    }
    // Input is never left blocked by a closet that has gone.
    BackButton* back = BackButton::Existing();
    // The image's raycastTarget doubles as the record that RaycastBlock(true) is still in force. A
    // closet that isn't blocking leaves the flag alone, since something else may have set it.
    if (back && raycastBlockimage && raycastBlockimage->raycastTarget) {
        back->isBlockingBackButton = false;
    }
}

// The cover goes up and a frame passes before the heavy work begins. On a first load the tab row
// picks its tab while itemDatas is still empty, so the filter has to run again once the tiles
// exist; InstantiateItemPerFrame does that at its end.
Routine ClosetManager::LoadClosetItem() {
    onLoading();
    co_await EndOfFrame();
    if (itemList) {
        co_await itemList->Init();
    }
    InitializeItemDatas();
    // The teleport flag is read only after the tab row's wait, so an item handed over during that
    // wait still stops the full list from being built. The stored routine keeps a second pass from
    // starting another builder.
    if (!isTeleportedFromOtherScene && !instantiateSelectionRoutine_) {
        instantiateSelectionRoutine_ = StartRoutine(InstantiateItemPerFrame());
        co_await While([this] { return IsRoutineRunning(*instantiateSelectionRoutine_); });
    }
    onFinishLoading();
}

// Builds one tile per frame to spread the cost. Items that already have a tile, or whose tile
// fails, use up no frame.
Routine ClosetManager::InstantiateItemPerFrame() {
    co_await NextFrame();
    // The loop goes by index and copies the shared pointer because other code runs between frames:
    // SortItem may clear and refill itemDatas meanwhile, which would break an iterator or a
    // reference held across the wait.
    for (std::size_t i = 0; i < itemDatas.size(); ++i) {
        const auto item = itemDatas[i];
        const bool exists =
            std::any_of(selections.begin(), selections.end(),
                        [&item](const Ref<Selection>& tile) { return tile && tile->itemData == item; });
        if (!exists && InstantiateSelection(item)) {
            co_await NextFrame();
        }
    }
    if (!itemList) {
        co_return;
    }
    // This is a reference into the tab row, so filling it in here also changes the row's own
    // starting id. New tiles are inactive until one of the filters below turns them on.
    std::string& first = itemList->initializeCharacterID;
    if (first.empty()) {
        const auto current = content::CharacterAsset::CurrentCharacter();
        first = current ? current->characterID : std::string();
    } else if (first == kCommonTab) {
        SetContentItemToGeneralItem();
    } else {
        SetContentItemToCharacterItem(first);
    }
}

// Builds the whole list within one call, with no tab row and no waiting. The empty check matters
// because InitializeItemDatas appends, and items that already have a tile are skipped by id. With
// no current character the list shows that of "c001".
void ClosetManager::InstantiateAllNow() {
    if (itemDatas.empty()) {
        InitializeItemDatas();
    }
    for (const auto& item : itemDatas) {
        if (!TileOf(item->itemID)) {
            InstantiateSelection(item);
        }
    }
    const auto current = content::CharacterAsset::CurrentCharacter();
    SetContentItemToCharacterItem(current ? current->characterID : std::string("c001"));
    onFinishLoading();
}

// The item must not be null. Returns null if the template or the content is absent, or if loading
// the item throws; selections therefore gains only tiles that loaded. The tile comes back
// inactive, and the caller or a filter decides whether it shows.
Selection* ClosetManager::InstantiateSelection(const std::shared_ptr<content::ItemData>& item) {
    if (!selectionTemplate || !content) {
        return nullptr;
    }
    Ref<SceneObject> tile = OwnerRuntime().Instantiate(*selectionTemplate, &content->Object());
    try {
        tile->SetName("Tile_" + item->itemID);
        ui::RectOf(*tile).scale = {1, 1};
        tile->SetActive(false);
        Selection* selection = tile->GetComponent<Selection>();
        if (!selection) {
            // Thrown so that a bad template takes the same way out as a failed load: log, destroy
            // the half-made tile, return null.
            throw std::runtime_error("the tile template has no Selection");
        }
        selection->LoadItemData(item);
        selections.emplace_back(selection);
        return selection;
    } catch (const std::exception& error) {
        Debug::Log("ClosetManager.InstantiateSelection(" + item->itemID +
                   ") - Error occured. Error Message : " + error.what());
        if (tile) {
            OwnerRuntime().Destroy(*tile);
        }
        return nullptr;
    }
}

// Appends to itemDatas without clearing it, so a caller wanting a fresh list clears first, as
// SortItem does. It ends by sizing the content for the whole list; a caller that shows fewer tiles
// must set the size again afterwards.
void ClosetManager::InitializeItemDatas() {
    for (const auto& item : content::ItemCatalog::GetAllItemData()) {
        if (!item) {
            continue;
        }
        // A default item is listed only if it is a Costume, an EnglishPackage or a Haikei; other
        // default items are left out. An item that isn't default passes here whatever its type.
        if (item->isDefaultItem &&
            !(Is<content::Costume>(item) || Is<content::EnglishPackage>(item) || Is<content::Haikei>(item))) {
            continue;
        }
        if (item->HiddenItem) {
            continue;
        }
        itemDatas.push_back(item);
    }
    SetContentSize();
}

void ClosetManager::SetContentSize() {
    SetContentSize(static_cast<int>(itemDatas.size()));
}

// Spacing is counted once per tile, not once per gap. With a tile height of 100, spacing 10,
// paddings 5 and 5 and three tiles, the height is 110 * 3 + 10 = 340 plus kContentExtra. Zero
// tiles leave just the paddings and the extra.
void ClosetManager::SetContentSize(int contentNumber) {
    if (!content) {
        return;
    }
    float spacing = 0;
    float insets = 0;
    if (verticalLayoutGroup) {
        spacing = verticalLayoutGroup->spacing;
        insets = static_cast<float>(static_cast<int>(verticalLayoutGroup->padding.top) +
                                    static_cast<int>(verticalLayoutGroup->padding.bottom));
    }
    const float height =
        (selectionTemplateHeight + spacing) * static_cast<float>(contentNumber) + insets + kContentExtra;
    content->SetSize(ui::Axis::Vertical, height);
    // Every resize also puts the list back at its anchor, so a change of tab or a refresh loses
    // the scroll position.
    content->anchoredPosition = {};
    OwnerRuntime().MarkChanged();
}

// Searches in order and returns the first match, or null for an item whose tile isn't built,
// failed to load or was dropped.
Selection* ClosetManager::TileOf(const std::string& itemID) const {
    for (const auto& tile : selections) {
        if (tile && tile->itemData && tile->itemData->itemID == itemID) {
            return tile.Get();
        }
    }
    return nullptr;
}

void ClosetManager::ShowTile(const std::string& itemID, bool shown) {
    if (Selection* tile = TileOf(itemID)) {
        tile->Object().SetActive(shown);
    }
}

// Shows one character's items and hides the rest. Alarm voices are left out, and a general Haikei
// is left to the common tab even if it carries this character's id.
void ClosetManager::SetContentItemToCharacterItem(const std::string& characterID) {
    int shown = 0;
    for (const auto& item : itemDatas) {
        bool show = false;
        if (item->characterID == characterID) {
            show = !Is<content::AlarmVoice>(item) && !(Is<content::Haikei>(item) && IsGeneral(*item));
        }
        ShowTile(item->itemID, show);
        // Counts items that pass the filter, not tiles found, so the height is already right for
        // tiles still to be built.
        shown += show ? 1 : 0;
    }
    SetContentSize(shown);
}

// Goes by the bundle name alone: type and character don't matter, so a general alarm voice does
// show here though the character filter leaves it out.
void ClosetManager::SetContentItemToGeneralItem() {
    int shown = 0;
    for (const auto& item : itemDatas) {
        const bool show = IsGeneral(*item);
        ShowTile(item->itemID, show);
        shown += show ? 1 : 0;
    }
    SetContentSize(shown);
}

void ClosetManager::SetContentItemToAllItem() {
    SetContentSize();
    for (const auto& tile : selections) {
        if (tile) {
            tile->Object().SetActive(true);
            tile->Object().SetParent(&content->Object());
        }
    }
}

// The same type rules as the character filter but without comparing ids, so it lists the items of
// all characters together.
void ClosetManager::SetContentItemToCharacterItemOnly() {
    int shown = 0;
    for (const auto& item : itemDatas) {
        const bool show = !Is<content::AlarmVoice>(item) && !(Is<content::Haikei>(item) && IsGeneral(*item));
        ShowTile(item->itemID, show);
        shown += show ? 1 : 0;
    }
    SetContentSize(shown);
}

// Static, so panels can call it without holding the manager; with no closet alive it does nothing.
// It first turns off every panel this manager holds and then turns on one, so no two of them stay
// up together and reopening the current panel starts it afresh.
void ClosetManager::SetPanel(PanelSwitch panel) {
    ClosetManager* self = singleton();
    if (!self) {
        return;
    }
    SetActive(self->closetBase, false);
    SetActive(self->closetChangeCostume, false);
    SetActive(self->closetCostumeDownloadConfirmation, false);
    SetActive(self->closetVoiceSetInformation, false);
    if (self->haikeiChangeConfirmation) {
        self->haikeiChangeConfirmation->Object().SetActive(false);
    }
    if (self->completeEnglish) {
        self->completeEnglish->Object().SetActive(false);
    }
    if (self->completeAlarmSlot) {
        self->completeAlarmSlot->Object().SetActive(false);
    }
    // The panel's object and its component are held separately and switched separately, so both
    // have to go off here and on again below.
    SetComponentEnabled(self->costumeDownloadConfirmation, false);
    SetComponentEnabled(self->voiceSetInformation, false);
    SetComponentEnabled(self->haikeiChangeConfirmation, false);
    SetComponentEnabled(self->changeCostume, false);
    switch (panel) {
        case Panel::Base:
            // The position is set to Home before the tiles reload. The teleport code also reads
            // it, taking Home to mean that no item is open.
            Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::Home);
            SetActive(self->closetBase, true);
            self->RefreshSelectionList();
            self->SortItem();
            break;
        case Panel::ChangeCostume:
            SetActive(self->closetChangeCostume, true);
            SetComponentEnabled(self->changeCostume, true);
            if (self->changeCostume) {
                self->changeCostume->Activate();
            }
            break;
        case Panel::CostumeDownloadConfirmation:
            SetActive(self->closetCostumeDownloadConfirmation, true);
            SetComponentEnabled(self->costumeDownloadConfirmation, true);
            if (self->costumeDownloadConfirmation) {
                self->costumeDownloadConfirmation->OpenPanel();
            }
            break;
        case Panel::HaikeiChangeConfirmation:
            if (self->haikeiChangeConfirmation) {
                self->haikeiChangeConfirmation->Object().SetActive(true);
                self->haikeiChangeConfirmation->SetEnabled(true);
            }
            break;
        case Panel::VoiceSetInformation:
            SetActive(self->closetVoiceSetInformation, true);
            SetComponentEnabled(self->voiceSetInformation, true);
            if (self->voiceSetInformation) {
                self->voiceSetInformation->OpenPanel();
            }
            break;
        case Panel::GetsugakuInformation:
            // This panel opens through its own instance, if there is one, and isn't among those
            // switched off above, so it has to close itself.
            if (auto* monthly = Closet_GetsugakuInformation::Instance()) {
                monthly->Open();
            }
            break;
        // The two Complete panels are merely made visible here; their texts and back handler come
        // from CompletePanel::Init, which the caller runs separately.
        case Panel::CompleteEnglish:
            if (self->completeEnglish) {
                self->completeEnglish->Object().SetActive(true);
            }
            break;
        case Panel::CompleteAlarmSlot:
            if (self->completeAlarmSlot) {
                self->completeAlarmSlot->Object().SetActive(true);
            }
            break;
    }
    self->OwnerRuntime().MarkChanged();
}

// Reloads each tile from the item it already holds. One bad item costs only its own tile: the
// error is logged, the tile destroyed, and the loop goes on without counting it.
void ClosetManager::RefreshSelectionList() {
    int active = 0;
    for (auto& tile : selections) {
        if (!tile) {
            continue;
        }
        try {
            tile->LoadItemData(tile->itemData);
        } catch (const std::exception& error) {
            Debug::Log("ClosetManager.RefreshSelectionList - Error occured (foreach). Message : " +
                       std::string(error.what()));
            OwnerRuntime().Destroy(tile->Object());
            continue;
        }
        active += tile->Object().ActiveSelf() ? 1 : 0;
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate the
    // iteration. A destroyed tile may still be reachable at this point, hence the DestroyPending
    // test besides the null test.
    std::erase_if(selections,
                  [](const Ref<Selection>& tile) { return !tile || tile->Object().DestroyPending(); });
    SetContentSize(active);
}

// Refills itemDatas from the catalog and puts the tiles into that order. Visibility isn't touched,
// so the current tab's choice stays.
void ClosetManager::SortItem() {
    itemDatas.clear();
    const int shown =
        static_cast<int>(std::count_if(selections.begin(), selections.end(), [](const Ref<Selection>& tile) {
            return tile && tile->Object().ActiveSelf();
        }));
    // Sizes the content for the full list as its last act, so the call with the shown count has to
    // follow it.
    InitializeItemDatas();
    // The height follows the tiles a tab shows, not the whole list.
    SetContentSize(shown);
    if (itemDatas.empty()) {
        Debug::Log("ClosetManager.SortItem = itemDatas == null || itemDatas.Count == 0");
        return;
    }
    for (const auto& tile : selections) {
        if (!tile || !tile->itemData) {
            continue;
        }
        // A tile takes its item's position in itemDatas: with A, B, C listed, the tile of C gets
        // index 2. Hidden tiles are placed too, and a tile whose item is no longer listed is not
        // moved.
        for (std::size_t i = 0; i < itemDatas.size(); ++i) {
            if (itemDatas[i]->itemID == tile->itemData->itemID) {
                tile->Object().SetSiblingIndex(static_cast<int>(i));
                break;
            }
        }
    }
}

// Touches and the back button are blocked and released together, so neither can interrupt a
// running step. Each call with true needs a later call with false; there is no counting, and the
// last call wins.
void ClosetManager::RaycastBlock(bool flag) {
    if (raycastBlockimage) {
        raycastBlockimage->raycastTarget = flag;
    }
    BackButton::Instance().isBlockingBackButton = flag;
}

void ClosetManager::onLoading() {
    loading_ = true;
    SetActive(loadingPanel, true);
}

void ClosetManager::onFinishLoading() {
    loading_ = false;
    SetActive(loadingPanel, false);
    OwnerRuntime().MarkChanged();
}

// Opens one item without building the list. The item must not be null; the carrier checks that
// before it calls.
void ClosetManager::OpenItemDataFromTeleporter(std::shared_ptr<content::ItemData> item) {
    // Set before anything else so that LoadClosetItem, if it is still waiting for the tab row,
    // skips building the full list.
    isTeleportedFromOtherScene = true;
    Selection* tile = InstantiateSelection(item);
    if (!tile) {
        // With no tile there is nothing to open, so the flag goes back and the carrier is removed;
        // the closet can then load as usual.
        isTeleportedFromOtherScene = false;
        if (auto* carrier = ClosetMenuTeleporter::Existing()) {
            OwnerRuntime().Destroy(carrier->Object());
        }
        return;
    }
    tile->Object().SetActive(true);
    tile->OpenItemFromTeleporter();
    if (itemList) {
        // Makes the tab row start on the character this item belongs to.
        itemList->initializeCharacterID = item->characterID;
    }
    // Still at Home means that opening the item has not moved the closet to another place. The
    // carrier and the tile are dropped, and clearing the flag lets LoadClosetItem build the normal
    // list if it hasn't reached its test yet.
    if (Selection::WhereAmI() == Selection::ItemClosetWhereAmI::Home) {
        if (auto* carrier = ClosetMenuTeleporter::Existing()) {
            OwnerRuntime().Destroy(carrier->Object());
        }
        OwnerRuntime().Destroy(tile->Object());
        selections.clear();
        isTeleportedFromOtherScene = false;
    }
}

void ClosetManager::OnClick_HeaderBack() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    BackButton::Instance().PoppinParty();
    // The override serves for one press. It is copied out and cleared before it runs, so an action
    // that installs a new override doesn't have it wiped afterwards.
    if (auto action = overrideBackButtonAction.Get()) {
        overrideBackButtonAction = nullptr;
        action();
    } else {
        foundation::StackSceneManager::BackScene();
    }
}

void ClosetManager::Activate() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    SetActive(closetBase, true);
}

// Closes whatever is open by going through SetPanel, so the tiles are also reloaded and sorted.
// Activate, by contrast, only shows the base and leaves other panels as they are.
void ClosetManager::Deactivate() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    SetPanel(Panel::Base);
}

void ClosetManager::OnClick_TabArrowLeft() {
    Debug::Log(kArrowMessage);
}

void ClosetManager::OnClick_TabArrowRight() {
    Debug::Log(kArrowMessage);
}

// ---- The tab row.

Routine Closet_ItemList::Init() {
    // Waits for the character list before making any tab. If the download yields none, the
    // optional stays empty and the saved list is used instead.
    isIniting = true;
    std::optional<content::CharacterAssetList> downloaded;
    bool answered = false;
    co_await content::DownloadManager::Instance().DownloadCharacterMasterRoutine(
        [&downloaded, &answered](std::optional<content::CharacterAssetList> list) {
            downloaded = std::move(list);
            answered = true;
        });
    InstantiateCharacterTab(std::move(downloaded));
    if (showingCharacterImage) {
        showingCharacterImage->SetEnabled(true);
    }
    isIniting = false;
}

// Needs both the template and OnClickEvents, which becomes the tab's parent, and a template that
// carries a Closet_ItemListTab. InstantiateCharacterTab checks the first two before calling.
Closet_ItemListTab& Closet_ItemList::MakeTab() {
    Ref<SceneObject> object = OwnerRuntime().Instantiate(*characterTabButtonTemplate, OnClickEvents.Get());
    auto* tab = object->GetComponent<Closet_ItemListTab>();
    return *tab;
}

// Stores a fresh list before anything else, so it is kept for a later start even if the row can't
// be built. Tabs are added without removing earlier ones, so a second call would double the row.
void Closet_ItemList::InstantiateCharacterTab(std::optional<content::CharacterAssetList> list) {
    if (list) {
        content::CharacterAssetList::Save(*list);
    }
    const content::CharacterAssetList shown = list ? *list : content::CharacterAssetList::Load();
    if (!characterTabButtonTemplate || !OnClickEvents) {
        return;
    }
    Closet_ItemListTab& other = MakeTab();
    other.Object().SetName(std::string("Tab_") + TAB_OTHER);
    otherTab = Ref<SceneObject>(&other.Object());
    closet_ItemListOtherTab = Ref<Closet_ItemListTab>(&other);
    other.Init(Closet_ItemListTab::Closet_ItemTabType::Other, *this, std::nullopt);
    for (const auto& character : shown.CharacterList) {
        Closet_ItemListTab& tab = MakeTab();
        tab.Object().SetName("Tab_" + character.characterID);
        // The tab has to be in characterTabList and have gone through Init before ViewItemSwitch
        // runs below, because that searches the list by each tab's character id.
        characterTabList.emplace_back(&tab);
        tab.Init(Closet_ItemListTab::Closet_ItemTabType::Character, *this, character);
        // An empty starting id is filled from the current character while the first tab is made,
        // and the comparison below then uses it in the same pass. If the current character is
        // "c001", the tab of "c001" becomes the one on show.
        if (initializeCharacterID.empty()) {
            const auto current = content::CharacterAsset::CurrentCharacter();
            initializeCharacterID = current ? current->characterID : std::string();
        } else if (initializeCharacterID == kCommonTab) {
            ViewItemSwitch(TAB_OTHER);
        }
        if (character.characterID == initializeCharacterID) {
            tab.Object().SetActive(false);
            ShowingCharacterID = character.characterID;
            if (showingTabExclamationMark) {
                showingTabExclamationMark->SetActive(NewCheckShowingCharacterTab(character.characterID));
            }
            ViewItemSwitch(character.characterID);
            // The picture may arrive after the row has gone, so the callback holds a Ref and tests
            // it instead of capturing this.
            Ref<Closet_ItemList> self(this);
            content::DownloadManager::Instance().DownloadTexture2D(
                character.IconImageURL(),
                [self](content::Texture picture) {
                    if (self) {
                        self->ShowPicture(std::move(picture));
                    }
                },
                false, false, true, true, {});
        }
    }
    // A position is used up only when a tab is found, so unknown ids leave no gap. For the order
    // c003, c009, c001 with no tab for c009, c003 gets 0 and c001 gets 1. Tabs missing from the
    // order are pushed behind these, and the common tab is then moved to the end.
    int position = 0;
    for (const std::string& id : shown.itemTabViewOrder) {
        for (auto& tab : characterTabList) {
            if (tab && tab->GetCharacterID() == id) {
                tab->Object().SetSiblingIndex(position++);
                break;
            }
        }
    }
    other.Object().SetAsLastSibling();
    OwnerRuntime().MarkChanged();
}

void Closet_ItemList::ShowPicture(content::Texture picture) {
    if (!showingCharacterImage) {
        return;
    }
    // The image takes only a Ref, so shownPicture_ keeps the picture alive while it is on show. A
    // null picture, as the common tab passes, falls back to otherTabRawImage.
    shownPicture_ = std::move(picture);
    showingCharacterImage->picture = shownPicture_ ? Ref<Picture>(shownPicture_.get()) : otherTabRawImage;
    showingCharacterImage->SetEnabled(true);
    OwnerRuntime().MarkChanged();
}

// Selects a tab: hides it in the row, shows the others, updates the heading and has the manager
// filter the tiles. The filter step is skipped while no manager exists.
void Closet_ItemList::ViewItemSwitch(const std::string& characterID) {
    ClosetManager* manager = ClosetManager::singleton();
    if (characterID == TAB_OTHER) {
        if (showingCharacterTabNameText) {
            showingCharacterTabNameText->text.clear();
        }
        ShowingCharacterID = TAB_OTHER;
        for (auto& tab : characterTabList) {
            if (tab) {
                tab->Object().SetActive(true);
            }
        }
        if (otherTab) {
            otherTab->SetActive(false);
        }
        if (showingTabExclamationMark) {
            showingTabExclamationMark->SetActive(NewCheckShowingCharacterTab(TAB_OTHER));
        }
        if (manager) {
            manager->SetContentItemToGeneralItem();
        }
    } else {
        if (otherTab) {
            otherTab->SetActive(true);
        }
        // An id that matches no tab leaves all of them visible and changes neither
        // ShowingCharacterID, the heading nor the tiles.
        for (auto& tab : characterTabList) {
            if (!tab) {
                continue;
            }
            const bool match = tab->GetCharacterID() == characterID;
            tab->Object().SetActive(!match);
            if (match) {
                ShowingCharacterID = characterID;
                if (showingTabExclamationMark) {
                    showingTabExclamationMark->SetActive(NewCheckShowingCharacterTab(characterID));
                }
                if (showingCharacterTabNameText && tab->characterAsset) {
                    showingCharacterTabNameText->text = tab->characterAsset->CharacterName();
                }
                if (manager) {
                    manager->SetContentItemToCharacterItem(characterID);
                }
            }
        }
    }
    // The common tab's mark is worked out again after either branch.
    if (closet_ItemListOtherTab && closet_ItemListOtherTab->tabExclamationMark) {
        closet_ItemListOtherTab->tabExclamationMark->SetActive(NewCheckShowingCharacterTab(TAB_OTHER));
    }
    OwnerRuntime().MarkChanged();
}

// Looks through the whole catalog rather than itemDatas, so it also works before the manager has
// filled its list. A general item that has a character id counts for the common tab and for that
// character. An empty catalog gives false.
bool Closet_ItemList::NewCheckShowingCharacterTab(const std::string& tabID) {
    for (const auto& item : content::ItemCatalog::GetAllItemData()) {
        if (!item) {
            continue;
        }
        const bool belongs = tabID == TAB_OTHER ? IsGeneral(*item) : item->characterID == tabID;
        if (belongs && item->IsNew()) {
            return true;
        }
    }
    return false;
}

void Closet_ItemList::NewItemCheck_Tab() {
    if (showingTabExclamationMark) {
        showingTabExclamationMark->SetActive(NewCheckShowingCharacterTab(ShowingCharacterID));
    }
}

// A Character tab must be given an asset, since its name and icon are read from it unchecked; the
// Other tab gets none. Type and asset are stored before the mark is computed, because the mark
// depends on GetCharacterID.
void Closet_ItemListTab::Init(Closet_ItemTabType type, Closet_ItemList& itemList,
                              std::optional<content::CharacterAsset> asset) {
    TabType = type;
    closet_ItemList = Ref<Closet_ItemList>(&itemList);
    characterAsset = std::move(asset);
    initialised_ = true;
    RecomputeMark();
    if (type == Closet_ItemTabType::Other) {
        if (tabNameImage) {
            tabNameImage->SetActive(false);
        }
        if (tabRawImage) {
            tabRawImage->picture = itemList.otherTabRawImage;
        }
        if (tabNameText) {
            tabNameText->text = ui::ResolveText("closet.tab.common");
        }
        return;
    }
    if (tabNameText) {
        tabNameText->text = characterAsset->CharacterName();
    }
    Ref<Closet_ItemListTab> self(this);
    content::DownloadManager::Instance().DownloadTexture2D(characterAsset->IconImageURL(),
                                                           [self](content::Texture picture) {
                                                               // If no picture came, the tab keeps the one it has.
                                                               // A picture that did come is stored in picture_,
                                                               // both to keep it alive behind the image's Ref and
                                                               // to let OnClick show it without another download.
                                                               if (self && picture) {
                                                                   self->picture_ = picture;
                                                                   if (self->tabRawImage) {
                                                                       self->tabRawImage->picture =
                                                                           Ref<lark::Picture>(picture.get());
                                                                   }
                                                                   self->OwnerRuntime().MarkChanged();
                                                               }
                                                           },
                                                           false, false, true, true, {});
}

std::string Closet_ItemListTab::GetCharacterID() const {
    // A character tab without an asset also answers as the common tab, so callers always get a
    // usable id.
    if (TabType == Closet_ItemTabType::Other || !characterAsset) {
        return Closet_ItemList::TAB_OTHER;
    }
    return characterAsset->characterID;
}

void Closet_ItemListTab::RecomputeMark() {
    if (tabExclamationMark) {
        tabExclamationMark->SetActive(Closet_ItemList::NewCheckShowingCharacterTab(GetCharacterID()));
    }
}

void Closet_ItemListTab::OnEnable() {
    // A tab may be enabled before Init has given it a type and asset; its mark would then be
    // computed for the wrong id.
    if (initialised_) {
        RecomputeMark();
    }
}

void Closet_ItemListTab::OnClick() {
    Closet_ItemList* list = closet_ItemList.Get();
    if (!list) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    if (TabType == Closet_ItemTabType::Other) {
        list->ShowPicture(nullptr);
    } else {
        list->ShowPicture(picture_);
    }
    Object().SetActive(false);
    // ViewItemSwitch sets ShowingCharacterID, which NewItemCheck_Tab reads, so the heading's mark
    // can be refreshed only after it.
    list->ViewItemSwitch(GetCharacterID());
    RecomputeMark();
    list->NewItemCheck_Tab();
}

// ---- The item-ready panel and the description box.

void CompletePanel::Init(const std::string& name, const std::string& description) {
    // Call this before or after SetPanel shows the panel; SetPanel itself fills in nothing. The
    // pushed handler makes the back button do the same as closing the panel, and OnClickOk names
    // that same method when it takes it back off.
    if (itemText) {
        itemText->text = name;
    }
    if (descriptionText) {
        descriptionText->text = description;
    }
    BackButton::Instance().Push(LARK_METHOD(this, CompletePanel, BackToBasePanel));
}

void CompletePanel::BackToBasePanel() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    // A one-time override replaces the return to the base panel. It is emptied before it runs, so
    // it can set another for the next time.
    if (auto action = std::exchange(overrideBackButtonAction, nullptr)) {
        action();
    } else {
        ClosetManager::SetPanel(Panel::Base);
    }
}

void CompletePanel::OnClickOk() {
    BackToBasePanel();
    BackButton::Instance().PoppinParty(LARK_METHOD(this, CompletePanel, BackToBasePanel));
}

// Fits the box to its text and moves the top of the scroll area down by what the box has grown.
void ItemDescription::Init() {
    Selection* tile = Selection::selectedSelection.Get().Get();
    if (!descriptionText) {
        return;
    }
    // An item brought by command may have lost its tile; its own description stands in.
    const auto& set = VoiceSetInformation::selectedItemData();
    descriptionText->text = tile  ? tile->itemDescription
                            : set ? set->GetMetadata().description
                                  : std::string();
    const float t = std::abs(ui::RectOf(descriptionText->Object()).OffsetMax().y);
    // The text's top inset is counted twice, for above and below. With a minimum of 100 and an
    // inset of 10, a text 120 high gives 140, while one 60 high gives 80 and so stays at 100.
    const float h = std::max(textMinHeight, descriptionText->PreferredHeight() + 2 * t);
    if (!frame || !scrollViewRT) {
        return;
    }
    frame->SetSize(ui::Axis::Vertical, h);
    const float b = scrollViewRT->OffsetMax().y;
    // The value -1 means that no offset has been recorded yet; the first one seen becomes the
    // resting position.
    if (defaultOffsetTop == -1) {
        defaultOffsetTop = b;
    }
    // For a box of 140 against a minimum of 100 and an inset of 10, the top moves down by 10 + 40
    // = 50. A box at its minimum goes back to the resting position. The move starts from the
    // current offset, so OnDisable has to restore it between two long texts, or the shifts would
    // add up.
    const float top = h > textMinHeight ? b - (t + (h - textMinHeight)) : defaultOffsetTop;
    scrollViewRT->SetOffsetMax({scrollViewRT->OffsetMax().x, top});
}

void ItemDescription::OnDisable() {
    // Before the first Init has recorded an offset there is nothing to restore.
    if (defaultOffsetTop != -1 && scrollViewRT) {
        scrollViewRT->SetOffsetMax({scrollViewRT->OffsetMax().x, defaultOffsetTop});
    }
}

// ---- The carrier of an item from another screen.

ClosetMenuTeleporter& ClosetMenuTeleporter::InstantiateTeleporter(std::shared_ptr<content::ItemData> item) {
    // The item is stored before the routine starts, since the routine hands it over later. The
    // routine runs on the carrier itself, so the carrier has to outlive the change of scene. A
    // null item gives an empty itemData, and the closet then opens with nothing selected.
    ClosetMenuTeleporter& carrier = InstantiatePlaneTeleporter();
    carrier.item = std::move(item);
    carrier.itemData = carrier.item ? carrier.item->itemID : std::string();
    teleporter = Ref<ClosetMenuTeleporter>(&carrier);
    carrier.StartRoutine(carrier.WaitForClosetSceneToLoad());
    return carrier;
}

// A carrier already marked for destruction counts as gone, so callers don't act on it again.
ClosetMenuTeleporter* ClosetMenuTeleporter::Existing() {
    ClosetMenuTeleporter* carrier = teleporter.Get().Get();
    return carrier && !carrier->Object().DestroyPending() ? carrier : nullptr;
}

void ClosetMenuTeleporter::OnDestroy() {
    if (teleporter.Get().Get() == this) {
        teleporter = nullptr;
    }
}

// Loads the closet scene, waits for it, hands over the item and then removes the carrier. Both
// waits have a ceiling, so the carrier goes even if the scene doesn't arrive or the item doesn't
// open.
Routine ClosetMenuTeleporter::WaitForClosetSceneToLoad() {
    static constexpr double kLoadCeiling = 30;
    co_await NextFrame();
    if (auto* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene(kClosetScene);
    } else {
        OwnerRuntime().LoadScene(kClosetScene);
    }
    // Unscaled time keeps the ceiling at 30 real seconds whatever the time scale. A scene that
    // arrives after 4 seconds ends the wait then. The wait for the item starts its own count, so
    // the two together can last about 60 seconds.
    const double began = OwnerRuntime().Time().unscaledTime;
    co_await While([this, began] {
        return OwnerRuntime().ActiveScene().Name() != kClosetScene &&
               OwnerRuntime().Time().unscaledTime - began < kLoadCeiling;
    });
    // After a timeout there may be no manager; the carrier is then simply destroyed.
    ClosetManager* manager = OwnerRuntime().FindObjectOfType<ClosetManager>();
    if (manager && item) {
        manager->OpenItemDataFromTeleporter(item);
        // A voice set opens once its lines arrive; the cover goes at the latest after the ceiling.
        const double opened = OwnerRuntime().Time().unscaledTime;
        co_await While([this, opened] {
            return Selection::WhereAmI() == Selection::ItemClosetWhereAmI::Home &&
                   OwnerRuntime().Time().unscaledTime - opened < kLoadCeiling;
        });
    }
    OwnerRuntime().Destroy(Object());
}

// ---- The notices.

Closet_ErrorNoNetwork* Closet_ErrorNoNetwork::instance() {
    // Gives the existing notice or null and builds nothing; the capitalised Instance builds one
    // when needed.
    return noNetwork.Get().Get();
}

void Closet_ErrorNoNetwork::OnDestroy() {
    if (noNetwork.Get().Get() == this) {
        noNetwork = nullptr;
    }
}

// Replaces any action left from an earlier opening. An empty function is allowed and just closes
// the notice.
void Closet_ErrorNoNetwork::Open(std::function<void()> onClickClose) {
    onClickClose_ = std::move(onClickClose);
    content::ContentDialog::Open();
}

void Closet_ErrorNoNetwork::OnClick_Close() {
    // The notice closes before the action runs, so the action may open it again with a new
    // callback and have it stay open.
    Close();
    if (auto action = std::exchange(onClickClose_, nullptr)) {
        action();
    }
}

Closet_ErrorDownloadableContentAvailable* Closet_ErrorDownloadableContentAvailable::instance() {
    return contentAvailable.Get().Get();
}

void Closet_ErrorDownloadableContentAvailable::OnDestroy() {
    if (contentAvailable.Get().Get() == this) {
        contentAvailable = nullptr;
    }
}

// Takes one action per answer, and either may be empty. Only the chosen one is used up; the other
// stays stored until the next Open replaces it.
void Closet_ErrorDownloadableContentAvailable::Open(std::function<void()> onClickYes,
                                                    std::function<void()> onClickNo) {
    onClickYes_ = std::move(onClickYes);
    onClickNo_ = std::move(onClickNo);
    content::ContentDialog::Open();
}

void Closet_ErrorDownloadableContentAvailable::OnClickYes() {
    // Here the action runs first and Close follows, the reverse of the network notice. An action
    // that opened this same notice again would see it closed straight away.
    if (auto action = std::exchange(onClickYes_, nullptr)) {
        action();
    }
    Close();
}

void Closet_ErrorDownloadableContentAvailable::OnClickNo() {
    if (auto action = std::exchange(onClickNo_, nullptr)) {
        action();
    }
    Close();
}

namespace Closet_AssetBundleUnloader {
// Hands the bundle over to the shared unloader, which is created on first need. The predicate is
// moved into it and may be called after this function has returned, so it must own what it
// captures.
void UnloadAssetBundleAfterLeavingChangeCostumeScreen(std::function<bool()> predicate,
                                                      std::string bundleName) {
    content::AssetBundleUnloader* unloader = content::AssetBundleUnloader::Instance();
    if (!unloader) {
        unloader = &content::AssetBundleUnloader::InstantiateMyself();
    }
    unloader->UnloadAssetBundleWhen(std::move(predicate), std::move(bundleName), true);
}
}  // namespace Closet_AssetBundleUnloader

// Kept in the layout file with the other builders; declared here for the two notices.
Closet_ErrorNoNetwork& BuildNoNetworkNotice();
Closet_ErrorDownloadableContentAvailable& BuildContentAvailableNotice();

// Builds the notice on first use, and again after an earlier one was destroyed, since OnDestroy
// empties the reference tested here.
Closet_ErrorNoNetwork& Closet_ErrorNoNetwork::Instance() {
    if (!noNetwork.Get()) {
        noNetwork = Ref<Closet_ErrorNoNetwork>(&BuildNoNetworkNotice());
    }
    return *noNetwork.Get();
}

Closet_ErrorDownloadableContentAvailable& Closet_ErrorDownloadableContentAvailable::Instance() {
    if (!contentAvailable.Get()) {
        contentAvailable = Ref<Closet_ErrorDownloadableContentAvailable>(&BuildContentAvailableNotice());
    }
    return *contentAvailable.Get();
}

}  // namespace lark::closet::wardrobe
