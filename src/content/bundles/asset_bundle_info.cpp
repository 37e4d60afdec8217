/*
 * Builds and parses bundle records, and turns a record's stored address into the one to fetch
 * from. URL() returns a matching shipped path as it stands; otherwise the stored address only
 * tells the content kind, and the S3 address is built from the bundle name and its character id.
 */
#include "content/bundles/asset_bundle_info.h"

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_device.h"
#include "content/content_settings.h"
#include "content/s3.h"
#include "platform/core/text.h"

namespace lark::content {

AssetBundleInfo::AssetBundleInfo(std::string name, const assets::Hash128& value, std::uint32_t crcValue,
                                 std::int64_t size, std::string address)
    : bundleName(std::move(name)),
      hash(value.ToHex()),
      crc(crcValue),
      sizeInBytes(size),
      url(std::move(address)),
      dateCreated(LocalDateTimeText()) {}

AssetBundleInfo AssetBundleInfo::Empty() {
    // The empty name is what IsEmpty() tests. The constructor still stamps the date, so two empty
    // records can differ in dateCreated.
    return AssetBundleInfo("", assets::Hash128{}, 0, 0, "");
}

assets::Hash128 AssetBundleInfo::Hash() const {
    return assets::Hash128::FromHex(hash).value_or(assets::Hash128{});
}

std::string AssetBundleInfo::URL() const {
    if (AssetBundleManager::IsShippedPath(url, bundleName)) {
        return url;
    }
    const std::string id = AssetBundleManager::GetCharaterIDFromBundleName(bundleName);
    // A stored "x/Live2D/c001_a" gives S3::GetLive2D("c001_a", "c001"); the rest of the stored
    // address is not used.
    if (text::Contains(url, "/Live2D/")) {
        return S3::GetLive2D(bundleName, id);
    }
    if (text::Contains(url, "/VoiceData/")) {
        return S3::GetVoiceData(bundleName, id);
    }
    if (text::Contains(url, "/ScriptData/")) {
        return S3::GetScriptData(bundleName, id);
    }
    return kLinkParseError;
}

void AssetBundleInfo::SetURLToStreamingAssets() {
    url = AssetBundleManager::StreamingAssetsPath(bundleName).string();
}

std::optional<AssetBundleInfo> ParseAssetBundleInfo(std::string_view text) {
    try {
        return FromJsonText<AssetBundleInfo>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lark::content
