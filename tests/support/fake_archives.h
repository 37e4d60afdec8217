#pragma once
// Archives kept in memory by path, with the device's refusals: a wrong password and a name that
// leaves its folder throw NativeError.
#include <map>

#include "platform/device/archives.h"

namespace lark::testing {

class FakeArchives : public device::Archives {
public:
    std::vector<device::ArchiveEntry> List(const std::filesystem::path& archive) override;
    std::vector<std::uint8_t> Read(const std::filesystem::path& archive, const std::string& entry,
                                   const std::string& password) override;
    void Extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                 const std::string& password) override;
    void Create(const std::filesystem::path& archive, const std::vector<device::ArchiveFile>& files,
                const std::string& password, device::ArchiveEncryption encryption) override;

    struct Stored {
        std::vector<device::ArchiveFile> files;
        std::string password;
        bool encrypted = false;
    };
    std::map<std::filesystem::path, Stored> archives;

private:
    const Stored& Open(const std::filesystem::path& archive, const std::string& password) const;
};

}  // namespace lark::testing
