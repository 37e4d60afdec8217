/*
 * Keeps archives in a map from path to stored files, password and an encrypted flag; of the
 * operations here, Extract is the one that writes to disk. Create fills the map, though a test can
 * also edit it directly. Read and Extract go through Open, which finds the archive and checks the
 * password, while List does its own lookup and needs no password.
 */
#include "fake_archives.h"

#include <fstream>

#include "platform/core/error.h"

namespace lark::testing {

namespace {
// Works on whole path components, so "a/../b" is refused while "a..b" passes. A backslash is
// refused anywhere, because on POSIX it is not a separator and "..\x" would count as one
// harmless-looking component.
bool Unsafe(const std::string& name) {
    std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || name.find('\\') != std::string::npos)
        return true;
    for (const auto& part : path) {
        if (part == "..")
            return true;
    }
    return false;
}
}  // namespace

// The reference points into the map, so it must not be held after that entry is erased.
const FakeArchives::Stored& FakeArchives::Open(const std::filesystem::path& archive,
                                               const std::string& password) const {
    auto it = archives.find(archive);
    if (it == archives.end())
        throw NativeError("archive not found: " + archive.string());
    // The password counts only for an encrypted archive; one created with encryption None opens
    // with any password.
    if (it->second.encrypted && password != it->second.password) {
        throw NativeError("wrong password for archive " + archive.string());
    }
    return it->second;
}

std::vector<device::ArchiveEntry> FakeArchives::List(const std::filesystem::path& archive) {
    auto it = archives.find(archive);
    if (it == archives.end())
        throw NativeError("archive not found: " + archive.string());
    std::vector<device::ArchiveEntry> entries;
    for (const auto& file : it->second.files) {
        entries.push_back({file.name, file.bytes.size(), it->second.encrypted});
    }
    return entries;
}

std::vector<std::uint8_t> FakeArchives::Read(const std::filesystem::path& archive, const std::string& entry,
                                             const std::string& password) {
    // The first file with the name wins if the archive holds duplicates.
    for (const auto& file : Open(archive, password).files) {
        if (file.name == entry)
            return file.bytes;
    }
    throw NativeError("no entry " + entry + " in " + archive.string());
}

void FakeArchives::Extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                           const std::string& password) {
    const auto& stored = Open(archive, password);
    // All names are checked before the first write, so one refused name leaves the destination
    // untouched.
    for (const auto& file : stored.files) {
        if (Unsafe(file.name))
            throw NativeError("unsafe entry name in archive: " + file.name);
    }
    for (const auto& file : stored.files) {
        auto path = destination / file.name;
        // An entry such as "a/b.txt" needs its folder first, since ofstream does not create
        // folders.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()),
                   static_cast<std::streamsize>(file.bytes.size()));
    }
}

void FakeArchives::Create(const std::filesystem::path& archive, const std::vector<device::ArchiveFile>& files,
                          const std::string& password, device::ArchiveEncryption encryption) {
    // Replaces an archive already stored at this path.
    archives[archive] = {files, password, encryption != device::ArchiveEncryption::None};
}

}  // namespace lark::testing
