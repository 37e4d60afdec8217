/*
 * Reads, writes, searches and compares the item catalogue. Parse turns text into a list through
 * the from_json overloads, which hand over to one shared template for each of the two JSON types.
 * Absent and null fields are accepted and keep the record's defaults, while a wrong root or
 * element type throws, and Parse turns that into an empty result. The optional arrays keep absent
 * apart from empty, and CheckEquality depends on that difference.
 */
#include "content/items/item_master.h"

#include "platform/core/text.h"

namespace lark::content {

// Leaves both text arrays absent and isNew false, so CheckEquality will not compare the texts of a
// record built this way.
ItemMaster::ItemMaster(std::string id, std::string android, std::string ios, ItemType kind,
                       std::string character, bool free, std::string icon, std::string live2d)
    : itemID(std::move(id)),
      androidID(std::move(android)),
      iosID(std::move(ios)),
      type(kind),
      characterID(std::move(character)),
      isFreeItem(free),
      iconName(std::move(icon)),
      live2dImgName(std::move(live2d)) {}

// The arrays become present even when empty vectors are given, so they do take part in
// CheckEquality.
ItemMaster::ItemMaster(std::string id, std::string android, std::string ios, ItemType kind,
                       std::string character, bool free, std::string icon, std::string live2d,
                       std::vector<std::string> names, std::vector<std::string> descriptions, bool newItem)
    : ItemMaster(std::move(id), std::move(android), std::move(ios), kind, std::move(character), free,
                 std::move(icon), std::move(live2d)) {
    localizeName = std::move(names);
    localizeDesc = std::move(descriptions);
    isNew = newItem;
}

std::string ItemMaster::BundleName() const {
    return text::ReplaceAll(itemID, ".", "_");
}

// Accepts either the enum's spelling or the Japanese label, matched exactly. Other text, "Error"
// and the empty string included, becomes Alarm, so a caller cannot detect an unknown kind from the
// result.
ItemMaster::ItemType ItemMaster::ConvertToItemType(std::string_view value) {
    if (value == "Getsugaku" || value == "月額") {
        return ItemType::Getsugaku;
    }
    if (value == "Live2D" || value == "衣装") {
        return ItemType::Live2D;
    }
    if (value == "Waku" || value == "枠") {
        return ItemType::Waku;
    }
    if (value == "EnglishPackage" || value == "英語パッケージ") {
        return ItemType::EnglishPackage;
    }
    if (value == "Haikei" || value == "背景") {
        return ItemType::Haikei;
    }
    return ItemType::Alarm;
}

// Searches from the front, so the first of two entries with the same id wins, and returns a copy.
// An entry with no texts gives an empty vector, which differs from the nullopt of an id not found.
std::optional<std::vector<std::string>> ItemMasterList::GetAdditionalDescription(
    std::string_view itemID) const {
    if (!additionalDescriptions) {
        return std::nullopt;
    }
    for (const AdditionalDescription& entry : *additionalDescriptions) {
        if (entry.itemID == itemID) {
            return entry.localizeDesc;
        }
    }
    return std::nullopt;
}

namespace {

// An absent array on either side matches whatever the other holds. Equality is therefore not
// transitive: texts X and Y can both match an absent array without matching each other.
bool SameOptionalTexts(const std::optional<std::vector<std::string>>& a,
                       const std::optional<std::vector<std::string>>& b) {
    return !a || !b || *a == *b;
}

}  // namespace

// Compares by position, so the same records in another order count as different.
bool ItemMasterList::CheckEquality(const ItemMasterList& left, const ItemMasterList& right) {
    if (left.Count() != right.Count()) {
        return false;
    }
    // The counts are equal here, and a count above zero means both arrays are present, so the
    // dereferences below hold. An absent array and an empty one both count 0 and pass as equal.
    for (std::size_t k = 0; k < left.Count(); ++k) {
        const ItemMaster& a = (*left.itemMasters)[k];
        const ItemMaster& b = (*right.itemMasters)[k];
        if (a.itemID != b.itemID || a.androidID != b.androidID || a.type != b.type ||
            a.characterID != b.characterID || a.isFreeItem != b.isFreeItem || a.iconName != b.iconName ||
            a.isNew != b.isNew) {
            return false;
        }
        // The types already match at this point, so testing one side is enough. For other kinds a
        // differing live2dImgName is ignored.
        if (a.type == ItemMaster::ItemType::Live2D && a.live2dImgName != b.live2dImgName) {
            return false;
        }
        if (!SameOptionalTexts(a.localizeName, b.localizeName) ||
            !SameOptionalTexts(a.localizeDesc, b.localizeDesc)) {
            return false;
        }
    }
    // This list is compared more strictly than the records: absent against empty is a difference
    // here.
    if (!left.additionalDescriptions && !right.additionalDescriptions) {
        return true;
    }
    if (!left.additionalDescriptions || !right.additionalDescriptions) {
        return false;
    }
    const auto& a = *left.additionalDescriptions;
    const auto& b = *right.additionalDescriptions;
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].itemID != b[k].itemID || a[k].localizeDesc != b[k].localizeDesc) {
            return false;
        }
    }
    return true;
}

std::optional<ItemMasterList> ItemMasterList::Parse(std::string_view value) {
    // Field order does not matter to a catalogue, and the plain reader is much the faster.
    try {
        // Reading is all or nothing: one record that throws loses the whole list. An object with
        // neither array still succeeds and gives a list whose Count is 0.
        return nlohmann::json::parse(value).get<ItemMasterList>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void to_json(Json& json, const ItemMaster& record) {
    json["itemID"] = record.itemID;
    json["androidID"] = record.androidID;
    json["iosID"] = record.iosID;
    // Stored as the enum's number, which ReadItemMaster reads back as an int. Renumbering ItemType
    // would change the meaning of catalogues already written.
    json["type"] = static_cast<int>(record.type);
    json["characterID"] = record.characterID;
    json["isFreeItem"] = record.isFreeItem;
    json["iconName"] = record.iconName;
    json["live2dImgName"] = record.live2dImgName;
    // An absent array is written as null, and the reader accepts only arrays, so it comes back
    // absent rather than empty.
    json["localizeName"] = record.localizeName ? Json(*record.localizeName) : Json(nullptr);
    json["localizeDesc"] = record.localizeDesc ? Json(*record.localizeDesc) : Json(nullptr);
    json["isNew"] = record.isNew;
}

namespace {

// Written as a template so that both JSON types follow the same rules; a new field added here
// reaches both overloads, but needs its own line in to_json.
template <class JsonType>
void ReadItemMaster(const JsonType& json, ItemMaster& record) {
    if (!json.is_object()) {
        throw JsonError("expected an object for ItemMaster");
    }
    // A missing or null key leaves the field as it was, which for a fresh record is its default.
    auto take = [&json](const char* key, auto& field) {
        if (auto it = json.find(key); it != json.end() && !it->is_null()) {
            json_detail::ReadField(*it, field, key);
        }
    };
    take("itemID", record.itemID);
    take("androidID", record.androidID);
    take("iosID", record.iosID);
    // Starts from the record's present type, so a missing key keeps it. The number is not checked
    // against the enum: 9 would be stored as it is, and ItemData::FromItemMaster returns null for
    // it.
    int kind = static_cast<int>(record.type);
    take("type", kind);
    record.type = static_cast<ItemMaster::ItemType>(kind);
    take("characterID", record.characterID);
    take("isFreeItem", record.isFreeItem);
    take("iconName", record.iconName);
    take("live2dImgName", record.live2dImgName);
    // Anything but an array counts as absent, yet an array holding a non-string element throws.
    if (auto it = json.find("localizeName"); it != json.end() && it->is_array()) {
        record.localizeName = it->template get<std::vector<std::string>>();
    }
    if (auto it = json.find("localizeDesc"); it != json.end() && it->is_array()) {
        record.localizeDesc = it->template get<std::vector<std::string>>();
    }
    take("isNew", record.isNew);
}

template <class JsonType>
void ReadItemMasterList(const JsonType& json, ItemMasterList& list) {
    if (!json.is_object()) {
        throw JsonError("expected an object for ItemMasterList");
    }
    // Each element passes through from_json for ItemMaster, so an element that is not an object
    // throws and stops the reading.
    if (auto it = json.find("itemMasters"); it != json.end() && it->is_array()) {
        list.itemMasters = it->template get<std::vector<ItemMaster>>();
    }
    if (auto it = json.find("additionalDescriptions"); it != json.end() && it->is_array()) {
        list.additionalDescriptions = it->template get<std::vector<AdditionalDescription>>();
    }
}

}  // namespace

void from_json(const Json& json, ItemMaster& record) {
    ReadItemMaster(json, record);
}
void from_json(const nlohmann::json& json, ItemMaster& record) {
    ReadItemMaster(json, record);
}
void from_json(const Json& json, ItemMasterList& list) {
    ReadItemMasterList(json, list);
}
void from_json(const nlohmann::json& json, ItemMasterList& list) {
    ReadItemMasterList(json, list);
}

// Both keys are written even when the arrays are absent, as null, which ReadItemMasterList turns
// back into absent.
void to_json(Json& json, const ItemMasterList& list) {
    json["itemMasters"] = list.itemMasters ? Json(*list.itemMasters) : Json(nullptr);
    json["additionalDescriptions"] =
        list.additionalDescriptions ? Json(*list.additionalDescriptions) : Json(nullptr);
}

}  // namespace lark::content
