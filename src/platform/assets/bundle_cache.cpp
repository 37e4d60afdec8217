/*
 * Keeps bundle archives on disk as root/name/hash.bundle, so one bundle can have several versions
 * side by side, each selected by its content hash. Storing checks the bytes against hash and name,
 * writes them to a scratch file and renames that into place; the archive handed back then reads
 * from the stored file. Loading checks the file again and deletes a copy that fails, so a lookup
 * can change the disk. There is no index in memory: listings come from the folders themselves, and
 * the age order of versions comes from file write times.
 */
#include "platform/assets/bundle_cache.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <thread>

namespace lark::assets {

namespace {

constexpr std::string_view kExtension = ".bundle";

// Scratch files end in ".part", so a half-written archive is not listed as a version.
std::optional<Hash128> HashOfFile(const std::filesystem::path& file) {
    if (file.extension() != kExtension) {
        return std::nullopt;
    }
    return Hash128::FromHex(file.stem().string());
}

// A scratch name no other writer in this process or another one picks at the same moment.
std::filesystem::path ScratchPath(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    auto tag = std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
               (static_cast<std::size_t>(counter.fetch_add(1)) << 1);
    // The scratch file sits beside its target so that the rename stays within one file system.
    return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(tag) + ".part");
}

}  // namespace

BundleCache::BundleCache(std::filesystem::path root) : root_(std::move(root)) {}

// Names become paths only through this check, so a name such as ".." gives nothing instead of a
// folder outside the root.
std::optional<std::filesystem::path> BundleCache::FolderOf(std::string_view bundleName) const {
    if (!IsSafeFileName(bundleName)) {
        return std::nullopt;
    }
    return root_ / std::string(bundleName);
}

BundleArchive BundleCache::Store(std::string_view bundleName, const Hash128& hash, std::string bytes) {
    auto folder = FolderOf(bundleName);
    if (!folder) {
        throw BundleError("bundle cache: refusing the unsafe bundle name '" + std::string(bundleName) + "'");
    }
    // Must come before the move into Parse, which takes the bytes away.
    auto actual = Hash128::Of(bytes);
    if (actual != hash) {
        throw BundleError("bundle cache: '" + std::string(bundleName) + "' has the hash " + actual.ToHex() +
                          ", not the expected " + hash.ToHex());
    }
    auto archive = BundleArchive::Parse(std::move(bytes));
    // Load makes the same comparison, so an archive filed under another name would be deleted at
    // its first lookup.
    if (archive.Name() != bundleName) {
        throw BundleError("bundle cache: the archive is named '" + archive.Name() + "', not '" +
                          std::string(bundleName) + "'");
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    if (ec) {
        throw BundleError("bundle cache: cannot make " + folder->string() + " (" + ec.message() + ")");
    }
    auto target = *folder / (hash.ToHex() + std::string(kExtension));
    // A damaged copy is removed by this call and gives nothing, so control goes on to write a
    // fresh one.
    if (auto cached = Load(bundleName, hash)) {
        // Already cached and sound: keep the file and its place in the order of versions.
        return *cached;
    }
    auto scratch = ScratchPath(target);
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        // Bytes works only while the archive is held in memory, so this has to precede MoveToFile.
        auto data = archive.Bytes();
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Pushes buffered data out so that the test below also sees a late write failure.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(scratch, ec);
            throw BundleError("bundle cache: cannot write " + target.string() + " (is the disk full?)");
        }
    }
    // The stream's block has ended, so the file is closed before it is renamed.
    std::filesystem::rename(scratch, target, ec);
    if (ec) {
        std::filesystem::remove(scratch, ec);
        throw BundleError("bundle cache: cannot write " + target.string() + " (" + ec.message() + ")");
    }
    // Stored: the file holds the bytes from now on.
    archive.MoveToFile(target);
    return archive;
}

Hash128 BundleCache::Store(std::string_view bundleName, std::string bytes) {
    auto hash = Hash128::Of(bytes);
    Store(bundleName, hash, std::move(bytes));
    return hash;
}

bool BundleCache::Contains(std::string_view bundleName) const {
    return !CachedVersions(bundleName).empty();
}

bool BundleCache::Contains(std::string_view bundleName, const Hash128& hash) const {
    auto folder = FolderOf(bundleName);
    std::error_code ec;
    return folder && std::filesystem::is_regular_file(*folder / (hash.ToHex() + std::string(kExtension)), ec);
}

std::vector<Hash128> BundleCache::CachedVersions(std::string_view bundleName) const {
    auto folder = FolderOf(bundleName);
    if (!folder) {
        return {};
    }
    std::vector<std::pair<std::filesystem::file_time_type, Hash128>> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range, hence no versions, instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
        auto hash = HashOfFile(entry.path());
        if (hash && entry.is_regular_file(ec)) {
            found.emplace_back(entry.last_write_time(ec), *hash);
        }
    }
    // Oldest first; versions with equal write times fall back to hash order.
    std::sort(found.begin(), found.end());
    std::vector<Hash128> hashes;
    for (const auto& [time, hash] : found) {
        hashes.push_back(hash);
    }
    return hashes;
}

std::vector<std::string> BundleCache::CachedNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
        auto name = entry.path().filename().string();
        // Contains also drops folders with unsafe names or without a version.
        if (entry.is_directory(ec) && Contains(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<BundleArchive> BundleCache::Load(std::string_view bundleName, const Hash128& hash) const {
    if (!Contains(bundleName, hash)) {
        return std::nullopt;
    }
    auto file = *FolderOf(bundleName) / (hash.ToHex() + std::string(kExtension));
    try {
        auto archive = BundleArchive::ReadFile(file);
        if (archive.Name() == bundleName && archive.ContentHash() == hash) {
            return archive;
        }
    } catch (const BundleError&) {  // NOLINT(bugprone-empty-catch): an unreadable copy is removed below
    }
    std::error_code ec;
    // Reached after a read error and after a name or hash mismatch alike; the caller has to store
    // the bundle again.
    std::filesystem::remove(file, ec);
    return std::nullopt;
}

bool BundleCache::Remove(std::string_view bundleName, const Hash128& hash) {
    auto folder = FolderOf(bundleName);
    std::error_code ec;
    return folder && std::filesystem::remove(*folder / (hash.ToHex() + std::string(kExtension)), ec);
}

bool BundleCache::RemoveOthers(std::string_view bundleName, const Hash128& keep) {
    bool removed = false;
    for (const auto& hash : CachedVersions(bundleName)) {
        if (hash != keep) {
            // Remove stands left of || so that it runs even once removed is true: with versions A,
            // B, C and keep C, the other order would delete A and skip B.
            removed = Remove(bundleName, hash) || removed;
        }
    }
    return removed;
}

bool BundleCache::RemoveAll(std::string_view bundleName) {
    auto folder = FolderOf(bundleName);
    std::error_code ec;
    // The count includes the folder itself, so an empty folder still gives true, while an absent
    // one gives 0 and false.
    return folder && std::filesystem::remove_all(*folder, ec) > 0;
}

}  // namespace lark::assets
