/*
 * Lists, reads, unpacks and writes zip archives through libzip, turning its failures into
 * NativeError. The reading methods open the archive with OpenForReading, and Read and Extract both
 * pull entry data through ReadEntry, which passes chunks to a sink. Extract and Create both check
 * entry names with IsSafeEntryName before they write anything, and Extract also checks where each
 * path really leads on disk. Owning pointers release the libzip handles on every exit, and an
 * entry's handle is closed before its archive's.
 */
#include "platform/desktop/archives.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <memory>

#include "platform/core/error.h"

namespace lark::desktop {

namespace {
constexpr std::size_t kChunk = 1 << 16;

struct ArchiveCloser {
    // zip_discard drops pending changes without writing them, so a Create that throws midway
    // leaves any existing file at its path as it was.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

ArchivePtr OpenForReading(const std::filesystem::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        // The text belongs to details, so it is copied before zip_error_fini frees it. There is no
        // archive handle to ask after a failed open, only the code.
        std::string message = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw NativeError("archive " + path.string() + " cannot be opened: " + message);
    }
    return ArchivePtr(archive);
}

bool IsPasswordError(int code) {
    return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD;
}

// Opens an entry, telling a wrong password from a damaged archive.
FilePtr OpenEntry(zip_t* archive, zip_uint64_t index, const std::string& password, const std::string& name) {
    zip_file_t* file =
        zip_fopen_index_encrypted(archive, index, 0, password.empty() ? nullptr : password.c_str());
    if (!file) {
        int code = zip_error_code_zip(zip_get_error(archive));
        if (IsPasswordError(code))
            throw NativeError("archive entry " + name + ": wrong password");
        throw NativeError("archive entry " + name + " cannot be read: " + zip_strerror(archive));
    }
    return FilePtr(file);
}

// Reads a whole entry in chunks; a CRC error on an encrypted entry is a wrong password that got
// past ZipCrypto's one-byte check.
template <typename Sink>
void ReadEntry(zip_t* archive, zip_uint64_t index, const std::string& password, Sink&& sink) {
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    std::string name = stat.name ? stat.name : "?";
    bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    auto file = OpenEntry(archive, index, password, name);
    std::array<char, kChunk> buffer{};
    while (true) {
        auto n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            int code = zip_error_code_zip(zip_file_get_error(file.get()));
            // About one wrong ZipCrypto password in 256 passes the check byte and shows up only as
            // a bad CRC. On an unencrypted entry the same code means damage.
            if (IsPasswordError(code) || (encrypted && code == ZIP_ER_CRC)) {
                throw NativeError("archive entry " + name + ": wrong password");
            }
            throw NativeError("archive entry " + name + " is damaged: " + zip_file_strerror(file.get()));
        }
        // The loop reads on until 0 because libzip compares the CRC when it reaches the end of the
        // data. The sink may therefore have received bytes of an entry that fails later, and
        // callers must discard them: Read drops its vector, Extract deletes the file.
        if (n == 0)
            break;
        sink(buffer.data(), static_cast<std::size_t>(n));
    }
}

std::string EntryName(zip_t* archive, zip_uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!name)
        throw NativeError(std::string("archive entry without a name: ") + zip_strerror(archive));
    return name;
}

// True when `path` lies inside `root`, following any links that already exist on the way.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    // weakly_canonical resolves links in the part that exists and normalises the rest.
    auto base = std::filesystem::weakly_canonical(root);
    auto target = std::filesystem::weakly_canonical(path);
    // The comparison goes by path component, so /a/out2/x is not inside /a/out although the text
    // begins alike. The root itself counts as inside.
    auto [rootEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return rootEnd == base.end();
}
}  // namespace

bool IsSafeEntryName(const std::string& name) {
    // A colon is refused only as the second character, as in "c:x"; "notes:1" passes. Backslashes
    // are refused anywhere because some systems treat them as separators.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find(':') == 1) {
        return false;
    }
    for (const auto& part : std::filesystem::path(name)) {
        // Only a whole ".." component is refused, so "a..b" passes, while "a/../b" fails even
        // though it would stay within the folder.
        if (part == "..")
            return false;
    }
    return true;
}

std::vector<device::ArchiveEntry> DesktopArchives::List(const std::filesystem::path& path) {
    auto archive = OpenForReading(path);
    std::vector<device::ArchiveEntry> entries;
    auto count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // An entry that cannot be described is left out, so the list may be shorter than the entry
        // count.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        // The encryption field means something only when its bit in valid is set.
        bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        entries.push_back({EntryName(archive.get(), static_cast<zip_uint64_t>(i)), stat.size, encrypted});
    }
    return entries;
}

std::vector<std::uint8_t> DesktopArchives::Read(const std::filesystem::path& path, const std::string& entry,
                                                const std::string& password) {
    auto archive = OpenForReading(path);
    // Without flags the name must match exactly, including case and folders.
    auto index = zip_name_locate(archive.get(), entry.c_str(), 0);
    if (index < 0)
        throw NativeError("archive " + path.string() + " has no entry " + entry);
    std::vector<std::uint8_t> bytes;
    ReadEntry(archive.get(), static_cast<zip_uint64_t>(index), password,
              [&](const char* data, std::size_t n) { bytes.insert(bytes.end(), data, data + n); });
    return bytes;
}

void DesktopArchives::Extract(const std::filesystem::path& path, const std::filesystem::path& destination,
                              const std::string& password) {
    auto archive = OpenForReading(path);
    auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    std::vector<std::string> names;
    // All names are checked before the first write, so one bad name at the end of the archive
    // leaves the destination untouched. The position in names equals the index in the archive.
    for (zip_uint64_t i = 0; i < count; ++i) {
        auto name = EntryName(archive.get(), i);
        if (!IsSafeEntryName(name))
            throw NativeError("archive " + path.string() + " has an unsafe entry name: " + name);
        names.push_back(std::move(name));
    }
    std::filesystem::create_directories(destination);
    for (zip_uint64_t i = 0; i < count; ++i) {
        auto target = destination / names[i];
        // A name without ".." can still leave through a link already on disk: if destination/link
        // points to /tmp, "link/x" resolves to /tmp/x. The check comes before any folder is made
        // for the entry.
        if (!Inside(destination, target))
            throw NativeError("archive entry " + names[i] + " would leave its folder");
        // A trailing slash marks a folder entry, which has no data to write.
        if (names[i].back() == '/') {
            std::filesystem::create_directories(target);
            continue;
        }
        std::filesystem::create_directories(target.parent_path());
        // The parent is resolved again now that it exists.
        if (!Inside(destination, target.parent_path()))
            throw NativeError("archive entry " + names[i] + " would leave its folder");
        // Removing the old file first replaces a link instead of writing through it. It also means
        // a failure later in this entry does not bring the old file back; entries already unpacked
        // stay.
        std::filesystem::remove(target);
        // A file that exists is a whole one: a wrong password or a damaged entry leaves none.
        try {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            if (!out)
                throw NativeError("cannot write " + target.string());
            ReadEntry(archive.get(), i, password, [&](const char* data, std::size_t n) {
                out.write(data, static_cast<std::streamsize>(n));
            });
            // Writes are buffered and their errors only set the stream's state, so a full disk may
            // come to light only at this flush.
            if (!out.flush())
                throw NativeError("cannot write " + target.string());
        } catch (...) {
            // The stream was closed as the exception left the try block, so the partial file can
            // be removed here.
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
            throw;
        }
    }
}

void DesktopArchives::Create(const std::filesystem::path& path, const std::vector<device::ArchiveFile>& files,
                             const std::string& password, device::ArchiveEncryption encryption) {
    // Checking every name first means that a refused one stops the call before the archive is
    // opened.
    for (const auto& file : files) {
        if (!IsSafeEntryName(file.name))
            throw NativeError("unsafe entry name for an archive: " + file.name);
    }
    int error = 0;
    ArchivePtr archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        throw NativeError("archive " + path.string() + " cannot be created");
    // Without encryption the method is ZIP_EM_NONE and the password is not used.
    zip_uint16_t method = encryption == device::ArchiveEncryption::Aes256      ? ZIP_EM_AES_256
                          : encryption == device::ArchiveEncryption::ZipCrypto ? ZIP_EM_TRAD_PKWARE
                                                                               : ZIP_EM_NONE;
    // Support depends on how libzip was built; the 1 asks about encrypting, not decrypting.
    if (method != ZIP_EM_NONE && !zip_encryption_method_supported(method, 1)) {
        throw NativeError("this libzip cannot write that encryption");
    }
    for (const auto& file : files) {
        // The last argument 0 leaves the bytes with the caller. libzip does not copy them and
        // reads them in zip_close, so files must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive.get(), file.bytes.data(), file.bytes.size(), 0);
        if (!source)
            throw NativeError(std::string("archive: ") + zip_strerror(archive.get()));
        // If two files share a name, the later one replaces the earlier.
        auto index =
            zip_file_add(archive.get(), file.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free.
            zip_source_free(source);
            throw NativeError(std::string("archive: ") + zip_strerror(archive.get()));
        }
        if (method != ZIP_EM_NONE && zip_file_set_encryption(archive.get(), static_cast<zip_uint64_t>(index),
                                                             method, password.c_str()) != 0) {
            throw NativeError(std::string("archive: ") + zip_strerror(archive.get()));
        }
    }
    // The archive is compressed, encrypted and written only here. If closing fails the handle
    // remains valid, and ArchivePtr discards it.
    if (zip_close(archive.get()) != 0)
        throw NativeError(std::string("archive: ") + zip_strerror(archive.get()));
    // Closing has freed the archive: only the owner lets go of it.
    [[maybe_unused]] zip_t* closed = archive.release();
}

}  // namespace lark::desktop
