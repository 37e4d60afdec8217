/*
 * Writes small zip archives into scratch folders and checks how DesktopArchives lists, reads and
 * unpacks them. Failures are expected as NativeError, whose text ErrorOf hands back for
 * comparison. Archives with names that Create refuses are made by creating one with a harmless
 * name and patching its bytes afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "media_test_support.h"
#include "platform/core/error.h"
#include "platform/desktop/archives.h"

namespace lark::testing {
namespace {

using device::ArchiveEncryption;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Turns the outcome of a call into text. Another exception type is not caught here, so it fails
// the test instead of passing as a message.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const NativeError& error) {
        return error.what();
    }
    return "no error";
}

// Renames every copy of `from` inside the archive's bytes (local header and central directory)
// to `to`, of the same length: a way to make archives that Lark itself refuses to write.
void RenameInPlace(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Equal lengths keep the offsets stored in the zip valid. The search resumes one byte past the
    // last hit, so it moves on through the file instead of looking at the same place again.
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Archives, PasswordProtectedEntriesOpenWithTheirPasswordOnly) {
    ScratchFolder folder;
    desktop::DesktopArchives archives;
    for (auto encryption : {ArchiveEncryption::Aes256, ArchiveEncryption::ZipCrypto}) {
        auto path = folder.path / "voice.zip";
        archives.Create(path, {{"voice.voiceL", Bytes(R"({"japanese":{}})")}}, "correct-horse-19chr",
                        encryption);
        auto entries = archives.List(path);
        // Both rounds write to the same path, so a single entry also shows that Create replaced
        // the earlier archive.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].encrypted);
        EXPECT_EQ(archives.Read(path, "voice.voiceL", "correct-horse-19chr"), Bytes(R"({"japanese":{}})"));
        // A near miss of the same length, no password and a short one.
        for (std::string wrong : {"correct-horse-19chX", "", "x"}) {
            EXPECT_NE(ErrorOf([&] { archives.Read(path, "voice.voiceL", wrong); }).find("wrong password"),
                      std::string::npos)
                << static_cast<int>(encryption) << " '" << wrong << "'";
            auto out = folder.path / "out";
            EXPECT_THROW(archives.Extract(path, out, wrong), NativeError);
            // A file under its name is what marks speech data present, so none may be left.
            EXPECT_FALSE(std::filesystem::exists(out / "voice.voiceL")) << static_cast<int>(encryption);
        }
    }
}

TEST(Archives, PlainArchivesUnpackIntoTheirFolderWithSubfolders) {
    ScratchFolder folder;
    desktop::DesktopArchives archives;
    auto path = folder.path / "plain.zip";
    archives.Create(path, {{"a.txt", Bytes("one")}, {"sub/b.txt", Bytes("two")}}, "",
                    ArchiveEncryption::None);
    archives.Extract(path, folder.path / "out", "");
    std::ifstream b(folder.path / "out" / "sub" / "b.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "two");
    EXPECT_THROW(archives.List(folder.path / "missing.zip"), NativeError);
    // Starts with a real local header signature, so a look at the first bytes alone would accept
    // it.
    std::ofstream(folder.path / "damaged.zip") << "PK\3\4 not really";
    EXPECT_THROW(archives.Extract(folder.path / "damaged.zip", folder.path / "out2", ""), NativeError);
}

TEST(Archives, NoEntryLeavesTheFolderItIsUnpackedInto) {
    ScratchFolder folder;
    desktop::DesktopArchives archives;
    // Both names of a case have the same length, as RenameInPlace needs: "xx/evil.txt" and
    // "../evil.txt" are 11 characters each.
    struct Case {
        std::string safe, unsafe;
    };
    // The first entry is harmless, so that a refusal must come before anything is written.
    for (const auto& c :
         {Case{"xx/evil.txt", "../evil.txt"}, Case{"xevil.txt", "/evil.txt"},
          Case{"a/xx/xx/evil.txt", "a/../../evil.txt"}, Case{"xxxevil.txt", "..\\evil.txt"}}) {
        auto path = folder.path / "bad.zip";
        archives.Create(path, {{"fine.txt", Bytes("ok")}, {c.safe, Bytes("gotcha")}}, "pw",
                        ArchiveEncryption::Aes256);
        // Works on an encrypted archive because zip keeps entry names in the clear.
        RenameInPlace(path, c.safe, c.unsafe);
        // Two levels down, so that a name climbing one or two folders still lands inside the
        // scratch folder, where the checks below look for it.
        auto out = folder.path / "deep" / "out";
        auto error = ErrorOf([&] { archives.Extract(path, out, "pw"); });
        EXPECT_NE(error.find("unsafe"), std::string::npos) << c.unsafe << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(out / "fine.txt")) << c.unsafe;
        EXPECT_FALSE(std::filesystem::exists(folder.path / "deep" / "evil.txt")) << c.unsafe;
        EXPECT_FALSE(std::filesystem::exists(folder.path / "evil.txt")) << c.unsafe;
    }
    EXPECT_THROW(archives.Create(folder.path / "x.zip", {{"../x", {}}}, "", ArchiveEncryption::None),
                 NativeError);

    // A link already in the folder does not lead an entry out of it either.
    auto out = folder.path / "linked";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(folder.path / "elsewhere");
    std::filesystem::create_directory_symlink(folder.path / "elsewhere", out / "link");
    // The name has no dots to refuse; the way out is the link on disk, so the refusal depends on
    // where the folder really leads.
    archives.Create(folder.path / "link.zip", {{"link/evil.txt", Bytes("gotcha")}}, "",
                    ArchiveEncryption::None);
    EXPECT_THROW(archives.Extract(folder.path / "link.zip", out, ""), NativeError);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "elsewhere" / "evil.txt"));
}

}  // namespace
}  // namespace lark::testing
