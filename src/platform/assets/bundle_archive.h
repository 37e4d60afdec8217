#pragma once
// A bundle archive: one file of typed, named assets that are loaded and cached as a unit (a
// costume's model, a set of recorded clips, a set of line scripts). The format is documented in
// docs/content.md; BundleWriter makes it and BundleArchive reads it. Reading checks everything
// before anything is handed out: a truncated, corrupt or absurdly large archive is refused whole.
//
// Not for: fetching, caching (bundle_cache.h) or turning assets into pictures and clips.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lark::assets {

// An archive that cannot be read or written. The message names the archive and the fault.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an asset holds; the engine picks its loader by this.
enum class AssetType : std::uint8_t {
    Text = 1,      // UTF-8 text: conversation data, word lists, CSV
    Json = 2,      // a JSON record: line lists, model metadata
    Audio = 3,     // a WAV clip
    Picture = 4,   // an SVG or PNG picture
    Model = 5,     // a character-model template (JSON) that references its pictures
    Motion = 6,    // a keyframed motion or face of a model (JSON)
    Binary = 7,    // anything else, passed through as bytes
    LineList = 8,  // voice lines (JSON {"speakParts": [...]}) read into the line catalogue
};

std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> AssetTypeFromName(std::string_view name);

// A 128-bit value as bundle records write it: 32 lower-case hexadecimal digits.
struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    std::string ToHex() const;
    // Accepts 32 hexadecimal digits of either case; anything else gives nothing.
    static std::optional<Hash128> FromHex(std::string_view text);
    // The content hash of a bundle file, which selects its version in the cache (MD5).
    static Hash128 Of(std::span<const std::byte> data);
    static Hash128 Of(std::string_view data);
    bool IsZero() const;
    auto operator<=>(const Hash128&) const = default;
};

// CRC-32 (IEEE), as bundle records carry it.
std::uint32_t Crc32(std::span<const std::byte> data);
std::uint32_t Crc32(std::string_view data);

// Limits past which an archive is refused as absurd rather than read.
inline constexpr std::uint64_t kMaxArchiveBytes = 512ull << 20;
inline constexpr std::uint32_t kMaxAssets = 65536;
inline constexpr std::size_t kMaxNameBytes = 255;

// True for a name that is safe as a file or folder name inside a folder of ours: not empty, at most
// kMaxNameBytes, none of "/", "\", NUL or control characters, not "." or "..", no leading dot.
bool IsSafeFileName(std::string_view name);
// True for an asset name: one or more safe file names joined by "/" (no empty, "." or ".." part).
bool IsSafeAssetName(std::string_view name);

struct BundleAsset {
    AssetType type = AssetType::Binary;
    std::string name;
    // Indices into BundleArchive::Assets() of the assets this one uses (a model's pictures).
    std::vector<std::uint32_t> references;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// A read, checked archive. One parsed from memory holds its bytes; one read from a file holds
// only its index and keeps the file open, reading an asset's bytes again (and checking them) when
// they are asked for, so that a loaded bundle of recorded clips costs no memory until a clip is
// used. Copies share the bytes or the file; an archive may be used from any thread.
class BundleArchive {
public:
    // Reads an archive from memory. Throws BundleError saying what is wrong.
    static BundleArchive Parse(std::string bytes);
    // Like Parse, but gives nothing and fills *error instead of throwing.
    static std::optional<BundleArchive> TryParse(std::string bytes, std::string* error = nullptr);
    // Reads an archive from a file and checks all of it; a file larger than kMaxArchiveBytes is
    // refused unread. The file may be removed or replaced afterwards: the archive keeps reading the
    // file it opened.
    static BundleArchive ReadFile(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    const std::vector<BundleAsset>& Assets() const { return assets_; }
    // The asset of that name and type, or of that name and any type; null when absent.
    const BundleAsset* Find(std::string_view name, AssetType type) const;
    const BundleAsset* Find(std::string_view name) const;
    std::vector<const BundleAsset*> FindAll(AssetType type) const;
    std::vector<const BundleAsset*> References(const BundleAsset& asset) const;
    // The asset's bytes. Throws BundleError when the file they are read from no longer gives them
    // as they were checked.
    std::string Data(const BundleAsset& asset) const;
    // The content hash of the whole archive (worked out once).
    Hash128 ContentHash() const;

private:
    friend class BundleCache;
    struct Storage;
    // The index of an archive whose header and index are `head`, a file of fileSize bytes.
    static BundleArchive ParseIndex(std::string_view head, std::uint64_t fileSize);
    // Archives held in memory only: the whole archive as read.
    std::string_view Bytes() const;
    // An archive held in memory reads its bytes from now on from path, a file that holds the same
    // bytes, and lets go of its own. Stays as it was when the file cannot be opened.
    void MoveToFile(const std::filesystem::path& path);

    std::shared_ptr<Storage> storage_;
    std::string name_;
    std::vector<BundleAsset> assets_;
};

// Builds an archive. The same assets added in the same order give the same bytes.
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName);

    // Adds an asset and gives its index. references name assets added before or after, by name
    // and type; they are resolved by Build. Throws BundleError for an unsafe or repeated name.
    std::uint32_t Add(AssetType type, std::string name, std::string data,
                      std::vector<std::pair<AssetType, std::string>> references = {});
    std::size_t Count() const { return pending_.size(); }
    // Throws BundleError for a reference to an asset that was never added, or when too big.
    std::string Build() const;

private:
    struct Pending {
        AssetType type;
        std::string name;
        std::string data;
        std::vector<std::pair<AssetType, std::string>> references;
    };
    std::string bundleName_;
    std::vector<Pending> pending_;
};

}  // namespace lark::assets
