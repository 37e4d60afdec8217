#pragma once
// ZIP archives, plain or password-protected (ZipCrypto or AES-256).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lark::device {

enum class ArchiveEncryption { None, ZipCrypto, Aes256 };

struct ArchiveEntry {
    std::string name;  // relative, "/"-separated
    std::uint64_t size = 0;
    bool encrypted = false;
};

struct ArchiveFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Every call throws NativeError on failure: a missing or damaged archive, a wrong password, or an
// entry whose name would lead out of its folder (absolute, or with ".." parts).
class Archives {
public:
    virtual ~Archives() = default;
    virtual std::vector<ArchiveEntry> List(const std::filesystem::path& archive) = 0;
    virtual std::vector<std::uint8_t> Read(const std::filesystem::path& archive, const std::string& entry,
                                           const std::string& password) = 0;
    // Unpacks every entry below `destination`, creating folders. Nothing is written outside it;
    // an archive with an unsafe name is refused before anything is written.
    virtual void Extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                         const std::string& password) = 0;
    // Writes a new archive, replacing any file at `archive`. `password` is used unless
    // `encryption` is None.
    virtual void Create(const std::filesystem::path& archive, const std::vector<ArchiveFile>& files,
                        const std::string& password, ArchiveEncryption encryption) = 0;
};

}  // namespace lark::device
