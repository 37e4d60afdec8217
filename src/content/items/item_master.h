#pragma once
// One record of the item catalogue file, and the file's root. Records become the items the screens
// use through ItemData.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.h"

namespace lark::content {

struct ItemMaster {
    enum class ItemType {
        Alarm = 0,
        Getsugaku = 1,
        Live2D = 2,
        Waku = 3,
        EnglishPackage = 4,
        Haikei = 5,
        Error = 6
    };

    std::string itemID;
    std::string androidID;
    std::string iosID;
    ItemType type = ItemType::Alarm;
    std::string characterID;
    bool isFreeItem = false;
    std::string iconName;
    std::string live2dImgName;
    // Absent arrays are not compared (see CheckEquality).
    std::optional<std::vector<std::string>> localizeName;
    std::optional<std::vector<std::string>> localizeDesc;
    bool isNew = false;

    ItemMaster() = default;
    ItemMaster(std::string itemID, std::string androidID, std::string iosID, ItemType type,
               std::string characterID, bool isFreeItem, std::string iconName, std::string live2dImgName);
    ItemMaster(std::string itemID, std::string androidID, std::string iosID, ItemType type,
               std::string characterID, bool isFreeItem, std::string iconName, std::string live2dImgName,
               std::vector<std::string> localizeName, std::vector<std::string> localizeDesc, bool isNew);

    // The item's bundle name: the id with every "." replaced by "_".
    std::string BundleName() const;
    static ItemType ConvertToItemType(std::string_view text);
};

struct AdditionalDescription {
    std::string itemID;
    std::vector<std::string> localizeDesc;
};

struct ItemMasterList {
    std::optional<std::vector<ItemMaster>> itemMasters;
    std::optional<std::vector<AdditionalDescription>> additionalDescriptions;

    std::optional<std::vector<std::string>> GetAdditionalDescription(std::string_view itemID) const;
    static bool CheckEquality(const ItemMasterList& left, const ItemMasterList& right);
    std::size_t Count() const { return itemMasters ? itemMasters->size() : 0; }
    // Nothing for text that is not a catalogue.
    static std::optional<ItemMasterList> Parse(std::string_view text);
};

void to_json(Json& json, const ItemMaster& record);
void from_json(const Json& json, ItemMaster& record);
void from_json(const nlohmann::json& json, ItemMaster& record);
LARK_JSON_RECORD(AdditionalDescription, itemID, localizeDesc)
void to_json(Json& json, const ItemMasterList& list);
void from_json(const Json& json, ItemMasterList& list);
void from_json(const nlohmann::json& json, ItemMasterList& list);

}  // namespace lark::content
