#pragma once
// The application-wide keeper of the item catalogue. It downloads the catalogue at start and
// whenever the home screen becomes active or the application resumes on it, keeps the last copy
// in the preferences store, builds one shared item per record and answers every lookup. Before a
// download has been built, answers come from the stored copy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/items/item_data.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"

namespace lark::content {

class ItemCatalog : public Component {
public:
    static constexpr const char* kObjectName = "ItemCatalog";
    static constexpr const char* kShelfKey = "_itemMasterListFromShelf";
    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr double kRetryDelay = 0.5;

    enum class CatalogState { Initializing, Succeeded };

    // The one catalogue; made on first use, which starts the first download.
    static ItemCatalog& singleton();
    static ItemCatalog* Existing();

    static std::vector<std::shared_ptr<ItemData>> GetAllItemData();
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> GetAllItemDataByType();
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> GetAllItemDataByTypeForCurrentCharacter();
    static std::shared_ptr<ItemData> GetItemData(const std::string& id);

    static std::optional<ItemMasterList> itemMasterListFromShelf();
    static void SetItemMasterListFromShelf(const ItemMasterList& list);
    static void SetItemMasterListFromShelf(const ItemMasterList& list, const std::string& text);

    void ReloadCatalog();
    Event<>& OnCatalogReady() { return onCatalogReady_; }
    bool IsCatalogReady() const { return isCatalogReady_; }
    CatalogState State() const { return state_; }
    const ItemMasterList& itemMasterList() const { return itemMasterList_; }
    // Replaces the items with those of the catalogue, stores its copy and raises OnCatalogReady.
    // `text` is the catalogue as downloaded, kept as the stored copy.
    void Build(const ItemMasterList& list, const std::string& text);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;

private:
    Routine AutoLoadCatalog();
    static void LoadItemData(const ItemMaster& record);
    // Every item (of any kind), from the built map or, failing that, the stored copy.
    static std::optional<std::vector<std::shared_ptr<ItemData>>> AllItems();

    Event<> onCatalogReady_;
    ItemMasterList itemMasterList_;
    CatalogState state_ = CatalogState::Initializing;
    bool isCatalogReady_ = false;
    bool loading_ = false;
    SubscriptionId sceneSubscription_ = 0;
};

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ItemCatalog::GetAllItemDataByType() {
    auto all = AllItems();
    if (!all) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<T>> found;
    for (const auto& item : *all) {
        if (auto typed = std::dynamic_pointer_cast<T>(item)) {
            found.push_back(std::move(typed));
        }
    }
    return found;
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ItemCatalog::GetAllItemDataByTypeForCurrentCharacter() {
    auto all = GetAllItemDataByType<T>();
    if (!all) {
        return std::nullopt;
    }
    const auto current = CharacterAsset::CurrentCharacter();
    const std::string id = current ? current->characterID : std::string();
    std::vector<std::shared_ptr<T>> found;
    for (auto& item : *all) {
        if (item->characterID == id || item->itemID.empty() || item->itemID.front() != 'c') {
            found.push_back(std::move(item));
        }
    }
    return found;
}

}  // namespace lark::content
