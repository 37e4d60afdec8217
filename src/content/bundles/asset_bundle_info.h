#pragma once
// The record of one content bundle, as the content server publishes it beside every bundle and as
// the registry stores it per bundle name. Only the hash is ever compared; the address to fetch
// from is rebuilt from the content kind found in `url`.
#include <cstdint>
#include <string>

#include "platform/assets/bundle_archive.h"
#include "platform/core/json.h"

namespace lark::content {

struct AssetBundleInfo {
    std::string bundleName;
    std::string hash;
    std::uint32_t crc = 0;
    std::int64_t sizeInBytes = 0;
    std::string url;
    std::string dateCreated;

    AssetBundleInfo() = default;
    // Stores the hash as 32 digits and stamps the record with the local time.
    AssetBundleInfo(std::string bundleName, const assets::Hash128& hash, std::uint32_t crc,
                    std::int64_t sizeInBytes, std::string url);

    static AssetBundleInfo Empty();
    bool IsEmpty() const { return bundleName.empty(); }

    const std::string& BundleName() const { return bundleName; }
    // The hash text as a value; the zero hash when it does not parse.
    assets::Hash128 Hash() const;
    // Where to fetch the bundle: the shipped copy as it stands, or the content server's address of
    // the kind named in `url` for this platform and version; "LINK PARSE ERROR !!!" otherwise.
    std::string URL() const;
    void SetURLToStreamingAssets();

    static constexpr const char* kLinkParseError = "LINK PARSE ERROR !!!";
};

LARK_JSON_RECORD(AssetBundleInfo, bundleName, hash, crc, sizeInBytes, url, dateCreated)

// Parses a record; nothing for text that is not one.
std::optional<AssetBundleInfo> ParseAssetBundleInfo(std::string_view text);

}  // namespace lark::content
