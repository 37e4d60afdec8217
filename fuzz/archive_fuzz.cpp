// ZIP archives, as the speech data arrive from the content server: the archive is listed, each
// entry is read, and the whole is unpacked into a folder of its own, outside which nothing may
// appear.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/core/error.h"
#include "platform/desktop/archives.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using namespace lark;
    fuzz::Harness& harness = fuzz::Runtime();
    fs::remove_all(harness.folder);
    const fs::path unpacked = harness.folder / "unpacked";
    fs::create_directories(unpacked);
    const fs::path archive = harness.folder / "speech.zip";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    desktop::DesktopArchives archives;
    try {
        for (const device::ArchiveEntry& entry : archives.List(archive)) {
            try {
                archives.Read(archive, entry.name, "");
            } catch (const NativeError&) {
            }
        }
    } catch (const NativeError&) {
    }
    try {
        archives.Extract(archive, unpacked, "");
    } catch (const NativeError&) {
    }
    for (const auto& entry : fs::directory_iterator(harness.folder)) {
        if (entry.path() != archive && entry.path() != unpacked) {
            std::abort();  // the archive wrote beside its folder
        }
    }
    return 0;
}
