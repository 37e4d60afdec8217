#pragma once
// The cache of downloaded bundles, by name and content hash. Several versions of one name can be
// cached at once; the caller decides which to keep. Layout under the root:
//   <bundle name>/<32-digit hash>.bundle
// Only a complete, readable archive whose bytes match its hash is ever stored, and it is written
// to a scratch file first and renamed, so a crash leaves either the old state or the new one.
//
// Not for: records (the registry keeps those) or downloading.
#include "platform/assets/bundle_archive.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lark::assets {

class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // Checks the bytes (an archive named bundleName whose content hash is hash) and stores them.
    // Throws BundleError, storing nothing, when the name is unsafe or the bytes are not that
    // bundle; the message says which.
    BundleArchive Store(std::string_view bundleName, const Hash128& hash, std::string bytes);
    // Stores the bytes under their own content hash and gives it.
    Hash128 Store(std::string_view bundleName, std::string bytes);

    bool Contains(std::string_view bundleName) const;
    bool Contains(std::string_view bundleName, const Hash128& hash) const;
    // The cached versions of a name, the earliest cached first; none for an unsafe name.
    std::vector<Hash128> CachedVersions(std::string_view bundleName) const;
    // The names that have at least one cached version, sorted.
    std::vector<std::string> CachedNames() const;

    // Reads one version. Nothing when it is not cached; a cached file that no longer reads (the
    // disk changed under us) is removed and gives nothing as well.
    std::optional<BundleArchive> Load(std::string_view bundleName, const Hash128& hash) const;

    // Each gives whether anything was removed.
    bool Remove(std::string_view bundleName, const Hash128& hash);
    bool RemoveOthers(std::string_view bundleName, const Hash128& keep);
    bool RemoveAll(std::string_view bundleName);

private:
    std::optional<std::filesystem::path> FolderOf(std::string_view bundleName) const;

    std::filesystem::path root_;
};

}  // namespace lark::assets
