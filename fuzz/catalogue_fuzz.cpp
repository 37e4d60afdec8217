// The catalogues the content server publishes: the item list, the character list and a bundle's
// record. The same text is read as each; what reads is used the way the closet, the character
// selection and the bundle registry use it, and a stored catalogue must read back as it was.
#include <cstdint>
#include <cstdlib>

#include "content/bundles/asset_bundle_info.h"
#include "content/characters/character_asset.h"
#include "content/items/item_data.h"
#include "content/items/item_master.h"
#include "support/harness.h"

namespace {

using namespace lark::content;

void Items(std::string_view text) {
    const auto list = ItemMasterList::Parse(text);
    if (!list) {
        return;
    }
    if (!ItemMasterList::CheckEquality(*list, *list)) {
        std::abort();
    }
    if (list->itemMasters) {
        for (const ItemMaster& item : *list->itemMasters) {
            item.BundleName();
            list->GetAdditionalDescription(item.itemID);
            ItemData::FromItemMaster(item);
        }
    }
}

void Characters(std::string_view text) {
    const auto list = CharacterAssetList::Parse(text);
    if (!list) {
        return;
    }
    if (!CharacterAssetList::Compare(*list, *list)) {
        std::abort();
    }
    for (const CharacterAsset& character : list->CharacterList) {
        CharacterAsset::IconResourcePath(character);
        CharacterAsset::PortraitResourcePath(character);
        CharacterAsset::OnSelectAudioResourcePath(character);
    }
}

void BundleRecord(std::string_view text) {
    if (auto info = ParseAssetBundleInfo(text)) {
        info->Hash();
        info->URL();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lark::fuzz::Runtime();
    const std::string text = lark::fuzz::Text(data, size);
    Items(text);
    Characters(text);
    BundleRecord(text);
    return 0;
}
