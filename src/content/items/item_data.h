#pragma once
// An item as the screens use it, built from one catalogue record. Each belongs to one of five
// kinds, a type derived from ItemData; screens branch on the kind by testing the type. The
// new-item mark is kept in the preferences store and outlives catalogue reloads.
#include <memory>
#include <string>
#include <vector>

#include "content/items/item_master.h"

namespace lark::voice {
class SpeakPart;
}  // namespace lark::voice

namespace lark::content {

class ItemData {
public:
    static constexpr const char* GENERAL_ITEM = "all_";
    static constexpr const char* IS_NEW_KEY_PREFIX = "ITEM_DATA_IS_ITEM_NEW_";

    struct ItemMetadata {
        std::string name;
        std::string description;
    };

    virtual ~ItemData() = default;

    std::string itemID;
    std::string androidID;
    std::string iOSID;
    std::string characterID;
    bool isNew = false;
    std::vector<std::string> localizeName;
    std::vector<std::string> localizeDesc;
    std::string bundleName;
    std::string iconURL;
    bool isDefaultItem = false;
    bool HiddenItem = false;
    int month = 1;

    // A new item of the record's kind; null for Error and unknown kinds.
    static std::shared_ptr<ItemData> FromItemMaster(const ItemMaster& record);

    ItemMaster::ItemType ItemType() const { return itemType_; }
    void SetItemType(ItemMaster::ItemType type) { itemType_ = type; }
    std::string ItemName() const;
    ItemMetadata GetMetadata() const;
    std::string IsNewKey() const { return IS_NEW_KEY_PREFIX + itemID; }
    bool IsNew() const;
    void SetIsNew(bool value);
    bool isGeneralItem() const;

private:
    ItemMaster::ItemType itemType_ = ItemMaster::ItemType::Alarm;
};

class Costume final : public ItemData {
public:
    std::string live2DSpriteURL;
    std::string templatename;
};

class AlarmVoice final : public ItemData {
public:
    enum class AlarmVoiceSlot { Slot3 = 0, Slot4 = 1, Slot5 = 2 };
    AlarmVoiceSlot slot = AlarmVoiceSlot::Slot3;
    AlarmVoiceSlot GetSlotIndex() const { return slot; }
};

class EnglishPackage final : public ItemData {};

class Haikei final : public ItemData {};

class VoiceSet final : public ItemData {
public:
    // Filled by the screens from the set's script bundle; shared by every holder of the item.
    std::vector<std::shared_ptr<voice::SpeakPart>> serifuList;
};

// The entry of a per-language array at the current menu language, or the first one.
std::string LocalizedEntry(const std::vector<std::string>& entries);

}  // namespace lark::content
