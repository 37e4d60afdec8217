/*
 * Downloads the item catalogue, turns its records into shared items and answers lookups from them,
 * or from the copy in the preferences when nothing has been built. AutoLoadCatalog fetches and
 * parses until it has a usable list, and Build then replaces the items, stores the text and raises
 * the ready event. The items, the parsed stored copy and the instance pointer are per-run state
 * outside the component, which is why the static lookups work without an instance.
 */
#include "content/items/item_catalog.h"

#include <map>

#include "content/content_device.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/device/preferences.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

// Both members hold the same objects: ordered keeps the order of the records for listings, byId
// serves lookups. LoadItemData has to fill them together.
struct CatalogItems {
    std::vector<std::shared_ptr<ItemData>> ordered;
    std::map<std::string, std::shared_ptr<ItemData>, std::less<>> byId;
};
PerRun<CatalogItems> catalogItems{};
// The parsed form of the stored text, kept so that the preferences are not parsed again on each
// lookup.
PerRun<std::optional<ItemMasterList>> shelf{};
PerRun<ItemCatalog*> catalogInstance{nullptr};

}  // namespace

ItemCatalog* ItemCatalog::Existing() {
    return catalogInstance.Get();
}

ItemCatalog& ItemCatalog::singleton() {
    if (ItemCatalog* existing = catalogInstance.Get()) {
        return *existing;
    }
    Runtime& runtime = Runtime::Current();
    SceneObject& object = runtime.CreateObject(kObjectName);
    runtime.KeepAcrossLoads(object);
    auto& catalog = object.AddComponent<ItemCatalog>();
    // OnCreate runs at the next frame; become the instance now so that lookups find it.
    catalogInstance = &catalog;
    return catalog;
}

void ItemCatalog::OnCreate() {
    if (catalogInstance.Get() && catalogInstance.Get() != this) {
        // A second catalogue removes itself before it subscribes or starts a download, so the
        // first one stays in charge.
        Object().OwnerRuntime().Destroy(Object());
        return;
    }
    catalogInstance = this;
    Ref<ItemCatalog> self(this);
    sceneSubscription_ = Object().OwnerRuntime().activeSceneChanged.Subscribe([self](Scene&, Scene& now) {
        // The Ref is tested before use because the scene event can outlive the component it would
        // call.
        if (self && now.Name() == kHomeScene) {
            self->ReloadCatalog();
        }
    });
    loading_ = true;
    StartRoutine(AutoLoadCatalog());
}

void ItemCatalog::OnDestroy() {
    Object().OwnerRuntime().activeSceneChanged.Unsubscribe(sceneSubscription_);
    if (catalogInstance.Get() == this) {
        catalogInstance = nullptr;
    }
}

void ItemCatalog::OnPause(bool paused) {
    if (!paused && Object().OwnerRuntime().ActiveScene().Name() == kHomeScene) {
        ReloadCatalog();
    }
}

void ItemCatalog::ReloadCatalog() {
    // Both tests are needed: state_ also starts as Initializing on a fresh object, and loading_
    // tells whether a download is really under way.
    if (state_ == CatalogState::Initializing && loading_) {
        return;
    }
    loading_ = true;
    StartRoutine(AutoLoadCatalog());
}

// Ends when a list with records was received, or when an unusable answer arrives while an older
// catalogue is in place. Otherwise it tries again after 0.5 s, with no limit on the number of
// tries.
Routine ItemCatalog::AutoLoadCatalog() {
    state_ = CatalogState::Initializing;
    while (true) {
        const std::string address = S3::ItemMaster();
        std::shared_ptr<device::WebRequest> request;
        try {
            request = ContentGet(address);
        } catch (const std::exception&) {
            // Treated below like a failed download, so it is logged and tried again.
            request = nullptr;
        }
        if (request) {
            // The lambda holds its own shared pointer, which keeps the request alive while the
            // routine is suspended.
            co_await Until([request] { return request->IsDone(); });
        }
        if (!request || request->Failed()) {
            log::Warning("ItemCatalog.AutoLoadCatalog - download failed | Reason : {} | URL : {}",
                         request ? request->Error() : std::string("no web client"), address);
            co_await Seconds(kRetryDelay);
            continue;
        }
        const auto parsed = ItemMasterList::Parse(request->Body());
        if (parsed && parsed->Count() > 0) {
            // An unchanged list is not built again: the existing items stay valid and
            // OnCatalogReady is not raised, so listeners cannot count on an event for each reload.
            if (itemMasterList_.Count() > 0 && ItemMasterList::CheckEquality(itemMasterList_, *parsed)) {
                log::Info("ItemCatalog.AutoLoadCatalog - the catalogue is up to date.");
            } else {
                Build(*parsed, request->Body());
            }
            break;
        }
        log::Warning("ItemCatalog.AutoLoadCatalog - the catalogue holds no record | URL : {}", address);
        // The catalogue built earlier stays in use and the load still ends as Succeeded.
        if (itemMasterList_.Count() > 0) {
            break;
        }
        // Not a catalogue (a captive portal's page, say): try again after the usual pause.
        co_await Seconds(kRetryDelay);
    }
    state_ = CatalogState::Succeeded;
    loading_ = false;
}

// The list must have its itemMasters set, as they are dereferenced unchecked; AutoLoadCatalog
// passes only lists with at least one record. Items handed out earlier live on with their holders
// but are no longer found by lookups.
void ItemCatalog::Build(const ItemMasterList& list, const std::string& text) {
    catalogItems = CatalogItems{};
    itemMasterList_ = list;
    SetItemMasterListFromShelf(list, text);
    log::Info("ItemCatalog.Build - records : {}", list.Count());
    for (const ItemMaster& record : *list.itemMasters) {
        LoadItemData(record);
    }
    log::Info("ItemCatalog.Build - the items were created.");
    // Set before the event so that listeners already see a ready catalogue. It is not reset by a
    // later reload, so a refresh does not make the closet wait again.
    isCatalogReady_ = true;
    foundation::Firebase_StartupData::StartUpData();
    onCatalogReady_.Raise();
}

// Leaves out a record that has no androidID and is not free, one that gives no item, and one whose
// itemID is already present. Of two records with the same itemID the first therefore wins.
void ItemCatalog::LoadItemData(const ItemMaster& record) {
    if (record.androidID.empty() && !record.isFreeItem) {
        return;
    }
    auto item = ItemData::FromItemMaster(record);
    if (!item || catalogItems->byId.contains(record.itemID)) {
        return;
    }
    // Copied into the map first, since the next line moves the pointer away.
    catalogItems->byId[record.itemID] = item;
    catalogItems->ordered.push_back(std::move(item));
}

std::optional<ItemMasterList> ItemCatalog::itemMasterListFromShelf() {
    if (!shelf.Get()) {
        const std::string stored = Prefs().GetString(kShelfKey);
        if (!stored.empty()) {
            // Text that does not parse leaves the slot empty, so the next call tries again.
            shelf = ItemMasterList::Parse(stored);
        }
    }
    return shelf.Get();
}

void ItemCatalog::SetItemMasterListFromShelf(const ItemMasterList& list) {
    SetItemMasterListFromShelf(list, ToJsonText(list));
}

void ItemCatalog::SetItemMasterListFromShelf(const ItemMasterList& list, const std::string& text) {
    // Memory and preferences change together; otherwise itemMasterListFromShelf would go on
    // answering with the older list.
    shelf = list;
    Prefs().SetString(kShelfKey, text);
}

// An empty optional means that there are no records at all, while an empty vector means that none
// of the stored records gave an item. Items from the stored copy are made anew on each call, so
// their pointers differ between calls.
std::optional<std::vector<std::shared_ptr<ItemData>>> ItemCatalog::AllItems() {
    if (!catalogItems->ordered.empty()) {
        return catalogItems->ordered;
    }
    const auto stored = itemMasterListFromShelf();
    if (!stored) {
        log::Info("ItemCatalog - no stored catalogue.");
        return std::nullopt;
    }
    if (!stored->itemMasters) {
        log::Info("ItemCatalog - the stored catalogue has no records.");
        return std::nullopt;
    }
    if (stored->itemMasters->empty()) {
        log::Info("ItemCatalog - the stored catalogue is empty.");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<ItemData>> items;
    for (const ItemMaster& record : *stored->itemMasters) {
        if (auto item = ItemData::FromItemMaster(record)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

std::vector<std::shared_ptr<ItemData>> ItemCatalog::GetAllItemData() {
    return AllItems().value_or(std::vector<std::shared_ptr<ItemData>>{});
}

std::shared_ptr<ItemData> ItemCatalog::GetItemData(const std::string& id) {
    if (id.empty()) {
        return nullptr;
    }
    if (const auto it = catalogItems->byId.find(id); it != catalogItems->byId.end()) {
        return it->second;
    }
    // Reached after a build as well when the map lacks the id. The stored list holds every record,
    // so one that LoadItemData left out can still be found here, as a new object on each call.
    const auto stored = itemMasterListFromShelf();
    if (!stored || !stored->itemMasters) {
        return nullptr;
    }
    for (const ItemMaster& record : *stored->itemMasters) {
        if (record.itemID == id) {
            return ItemData::FromItemMaster(record);
        }
    }
    return nullptr;
}

}  // namespace lark::content
