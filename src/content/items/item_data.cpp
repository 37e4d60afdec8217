/*
 * Turns a catalogue record into an item of the matching derived type, then answers for its texts
 * and its new mark. FromItemMaster chooses the type first and fills the common fields afterwards,
 * so both steps work on one pointer. Texts are copied in all their languages and the entry is
 * picked at each call, so a change of menu language needs no rebuilt item. The new mark joins the
 * record's flag with a preferences key whose presence means the item is no longer new.
 */
#include "content/items/item_data.h"

#include "content/content_device.h"
#include "content/content_settings.h"
#include "content/s3.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"

namespace lark::content {

// With two entries, language 1 gives the second and language 2 falls back to the first; an empty
// array gives an empty string.
std::string LocalizedEntry(const std::vector<std::string>& entries) {
    const auto index = static_cast<std::size_t>(MenuLanguage());
    if (index < entries.size()) {
        return entries[index];
    }
    return entries.empty() ? std::string() : entries.front();
}

std::shared_ptr<ItemData> ItemData::FromItemMaster(const ItemMaster& record) {
    using Type = ItemMaster::ItemType;
    std::shared_ptr<ItemData> item;
    switch (record.type) {
        case Type::Live2D: {
            auto costume = std::make_shared<Costume>();
            costume->live2DSpriteURL = S3::GetImageURL(record.live2dImgName, record.characterID);
            item = costume;
            break;
        }
        case Type::Waku: {
            auto frame = std::make_shared<AlarmVoice>();
            // An id with neither mark keeps the default Slot3.
            if (text::Contains(record.itemID, "frame4")) {
                frame->slot = AlarmVoice::AlarmVoiceSlot::Slot4;
            } else if (text::Contains(record.itemID, "frame5")) {
                frame->slot = AlarmVoice::AlarmVoiceSlot::Slot5;
            }
            item = frame;
            break;
        }
        case Type::EnglishPackage:
            item = std::make_shared<EnglishPackage>();
            break;
        case Type::Haikei:
            item = std::make_shared<Haikei>();
            break;
        // Both kinds share VoiceSet, so only itemType_ tells them apart later.
        case Type::Alarm:
        case Type::Getsugaku:
            item = std::make_shared<VoiceSet>();
            break;
        // Numbers outside the enum also land here, and returning now keeps the null pointer from
        // the assignments below.
        default:
            return nullptr;
    }
    item->itemID = record.itemID;
    item->androidID = record.androidID;
    item->iOSID = record.iosID;
    item->bundleName = record.BundleName();
    item->iconURL = S3::GetImageURL(record.iconName, record.characterID);
    item->isDefaultItem = record.isFreeItem;
    item->characterID = record.characterID;
    item->localizeName = record.localizeName.value_or(std::vector<std::string>{});
    item->localizeDesc = record.localizeDesc.value_or(std::vector<std::string>{});
    item->isNew = record.isNew;
    item->itemType_ = record.type;
    return item;
}

std::string ItemData::ItemName() const {
    return LocalizedEntry(localizeName);
}

ItemData::ItemMetadata ItemData::GetMetadata() const {
    return {LocalizedEntry(localizeName), LocalizedEntry(localizeDesc)};
}

// Only the key's presence counts; its stored value is not read.
bool ItemData::IsNew() const {
    return isNew && !Prefs().HasKey(IsNewKey());
}

// Setting true only removes the key and leaves the isNew field alone, so an item whose record is
// not new stays not new.
void ItemData::SetIsNew(bool value) {
    if (!value) {
        Prefs().SetString(IsNewKey(), IsNewKey());
    } else if (Prefs().HasKey(IsNewKey())) {
        Prefs().DeleteKey(IsNewKey());
    }
}

bool ItemData::isGeneralItem() const {
    return text::Contains(itemID, GENERAL_ITEM);
}

}  // namespace lark::content
