// Bundle archives as they come from the content server or the cache: an archive is read whole and
// checked, then every asset's bytes and references are handed out as the loaders take them.
//
// The header's checksum guards the whole index, so almost every change the fuzzer makes would stop
// there. A refused input is therefore read a second time with the header's file size and index
// checksum made to fit, which lets the index itself (counts, names, offsets, references) be
// explored; the asset checksums are left as they are.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/assets/bundle_archive.h"
#include "support/harness.h"

namespace {

using namespace lark::assets;

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFileSizeAt = 16;
constexpr std::size_t kIndexSizeAt = 24;
constexpr std::size_t kIndexCrcAt = 28;

// The input with its header's file size and index checksum set to what its bytes give.
std::string WithFittingHeader(std::string bytes) {
    if (bytes.size() < kHeaderBytes) {
        return bytes;
    }
    const std::uint64_t fileSize = bytes.size();
    std::memcpy(bytes.data() + kFileSizeAt, &fileSize, sizeof fileSize);
    std::uint32_t indexSize = 0;
    std::memcpy(&indexSize, bytes.data() + kIndexSizeAt, sizeof indexSize);
    if (indexSize <= bytes.size() - kHeaderBytes) {
        const std::uint32_t crc = Crc32(std::string_view(bytes).substr(kHeaderBytes, indexSize));
        std::memcpy(bytes.data() + kIndexCrcAt, &crc, sizeof crc);
    }
    return bytes;
}

void Use(const BundleArchive& archive) {
    for (const BundleAsset& asset : archive.Assets()) {
        if (!IsSafeAssetName(asset.name)) {
            std::abort();  // a name that could lead out of the cache folder was handed out
        }
        const std::string bytes = archive.Data(asset);
        if (bytes.size() != asset.size) {
            std::abort();
        }
        Crc32(bytes);
        for (const BundleAsset* used : archive.References(asset)) {
            if (used == nullptr) {
                std::abort();
            }
        }
        if (archive.Find(asset.name, asset.type) == nullptr) {
            std::abort();
        }
    }
    archive.FindAll(AssetType::LineList);
    archive.ContentHash();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes = lark::fuzz::Text(data, size);
    auto archive = BundleArchive::TryParse(bytes);
    if (!archive) {
        archive = BundleArchive::TryParse(WithFittingHeader(std::move(bytes)));
    }
    if (archive) {
        Use(*archive);
    }
    return 0;
}
