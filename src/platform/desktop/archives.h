#pragma once
// ZIP archives through libzip: ZipCrypto and AES-256, a wrong password rejected, and no entry
// written outside the folder it is unpacked into.
#include "platform/device/archives.h"

namespace lark::desktop {

class DesktopArchives : public device::Archives {
public:
    std::vector<device::ArchiveEntry> List(const std::filesystem::path& archive) override;
    std::vector<std::uint8_t> Read(const std::filesystem::path& archive, const std::string& entry,
                                   const std::string& password) override;
    void Extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                 const std::string& password) override;
    void Create(const std::filesystem::path& archive, const std::vector<device::ArchiveFile>& files,
                const std::string& password, device::ArchiveEncryption encryption) override;
};

// Whether an entry's name stays inside its folder: relative, "/"-separated, without "..".
bool IsSafeEntryName(const std::string& name);

}  // namespace lark::desktop
