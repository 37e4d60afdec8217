/*
 * Checks the bundle format from both ends: BundleWriter builds archives in memory, and
 * BundleArchive reads them back from bytes or from a file. SampleArchive supplies one small
 * archive whose bytes are the same on each call, which lets the damage tests compute positions in
 * it and spoil one thing at a time. Where the index is changed, PatchIndex renews its checksum so
 * that the reader gets past that check to the rule under test. Scratch holds the files for tests
 * that read from disk. The hashes, the name rules and the type names that the format rests on are
 * tested on their own.
 */
#include "platform/assets/bundle_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace lark::assets;

namespace {

// The order of the calls matters: RefusesDamagedArchives computes positions from the bundle name
// and the first three entries. The model names its two pictures before they are added, which works
// because references are resolved in Build. The last asset has no bytes, to cover a size of zero.
std::string SampleArchive() {
    BundleWriter writer("c001_f_costume_robe");
    writer.Add(AssetType::Model, "model", R"({"layers":["body","hair"]})",
               {{AssetType::Picture, "layers/body.svg"}, {AssetType::Picture, "layers/hair.svg"}});
    writer.Add(AssetType::Picture, "layers/body.svg", "<svg>body</svg>");
    writer.Add(AssetType::Picture, "layers/hair.svg", "<svg>hair</svg>");
    writer.Add(AssetType::Text, "ScriptData", "こんにちは");
    writer.Add(AssetType::Audio, "empty", "");
    return writer.Build();
}

// Overwrites bytes of the index and mends the index checksum, so that only the change is at fault.
std::string PatchIndex(std::string bytes, std::size_t at, std::string_view with) {
    std::memcpy(bytes.data() + at, with.data(), with.size());
    std::uint32_t indexSize = 0;
    std::memcpy(&indexSize, bytes.data() + 24, 4);
    std::uint32_t crc = Crc32(std::string_view(bytes).substr(32, indexSize));
    std::memcpy(bytes.data() + 28, &crc, 4);
    return bytes;
}

// A folder of the test's own, removed afterwards.
struct Scratch {
    Scratch()
        : path(std::filesystem::path(testing::TempDir()) /
               ("bundle_archive_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path);
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path / name, std::ios::binary | std::ios::trunc) << bytes;
        return path / name;
    }
    std::filesystem::path path;
};

}  // namespace

TEST(Hash128, MatchesPublishedDigestsAndRoundTripsThroughHex) {
    EXPECT_EQ(Hash128::Of("").ToHex(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hash128::Of("abc").ToHex(), "900150983cd24fb0d6963f7d28e17f72");
    // A thousand bytes make fifteen full blocks of 64 and a rest of 40, which exercises the digest
    // across blocks as well as its padding.
    EXPECT_EQ(Hash128::Of(std::string(1000, 'a')).ToHex(), "cabe45dcc9ae5b66ba86600cca6b8ba8");
    EXPECT_EQ(Hash128::Of("The quick brown fox jumps over the lazy dog").ToHex(),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(std::string(1000, 'a')), 0x9A38DA03u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);

    auto hash = Hash128::Of("abc");
    // Upper case digits are read too, though ToHex writes lower case.
    EXPECT_EQ(Hash128::FromHex("900150983CD24FB0D6963F7D28E17F72"), hash);
    EXPECT_TRUE(Hash128().IsZero());
    EXPECT_EQ(Hash128().ToHex(), std::string(32, '0'));
    // In turn: nothing, 31 digits, 32 characters with one that is no hex digit, and 34 digits.
    for (auto bad : {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f7g",
                     "900150983cd24fb0d6963f7d28e17f7200"}) {
        EXPECT_FALSE(Hash128::FromHex(bad)) << bad;
    }
}

TEST(BundleArchive, ReadsBackTypedNamedAssetsAndTheirReferences) {
    auto bytes = SampleArchive();
    EXPECT_EQ(bytes, SampleArchive()) << "the same input must give the same bytes";
    auto archive = BundleArchive::Parse(bytes);
    EXPECT_EQ(archive.Name(), "c001_f_costume_robe");
    ASSERT_EQ(archive.Assets().size(), 5u);
    EXPECT_EQ(archive.ContentHash(), Hash128::Of(bytes));

    const auto* model = archive.Find("model", AssetType::Model);
    ASSERT_TRUE(model);
    // References come back in the order they were given to Add, so the second one is the hair.
    auto refs = archive.References(*model);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1]->name, "layers/hair.svg");
    EXPECT_EQ(archive.Data(*refs[1]), "<svg>hair</svg>");
    EXPECT_EQ(archive.Data(*archive.Find("ScriptData")), "こんにちは");
    EXPECT_EQ(archive.Data(*archive.Find("empty", AssetType::Audio)), "");
    // A type given to Find has to match as well; the name alone is not enough.
    EXPECT_FALSE(archive.Find("ScriptData", AssetType::Json));
    EXPECT_EQ(archive.FindAll(AssetType::Picture).size(), 2u);

    // The views stay valid in a copy after the original is gone.
    std::optional<BundleArchive> copy;
    {
        auto temporary = BundleArchive::Parse(bytes);
        // The copy has to share or own the bytes, as the archive it was made from is gone when the
        // block ends.
        copy = temporary;
    }
    EXPECT_EQ(copy->Data(*copy->Find("layers/body.svg")), "<svg>body</svg>");
}

TEST(BundleArchive, RefusesDamagedArchives) {
    const auto good = SampleArchive();
    // Entry layout: type, reserved, name length (4 bytes), name, reference count and references,
    // offset, size and checksum (20 bytes).
    const std::size_t firstNameAt = 32 + 2 + std::strlen("c001_f_costume_robe") + 4;
    // Past "model" come the reference count, two references of 4 bytes, the 20 bytes of offset,
    // size and checksum, and the next entry's head: 57 + 5 + 4 + 8 + 20 + 4 = 98. The picture has
    // no references, so the third name is at 98 + 15 + 4 + 20 + 4 = 141.
    const std::size_t secondNameAt = firstNameAt + std::strlen("model") + 4 + 2 * 4 + 20 + 4;
    const std::size_t thirdNameAt = secondNameAt + std::strlen("layers/body.svg") + 4 + 20 + 4;
    // The message is a part of the expected error text. It shows that an archive was refused for
    // the intended reason and not by some other check that came first.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string flippedData = good;
    flippedData[good.size() - 3] ^= 0x20;
    std::string flippedIndex = good;
    // Byte 40 lies in the bundle name. The checksum is left as it was, so the change must be
    // caught there.
    flippedIndex[40] ^= 0x01;
    std::string hugeCount = good;
    std::uint32_t count = 0xFFFFFFu;
    // Count and version stand in the header, before the bytes the index checksum covers, so they
    // can be changed without mending it.
    std::memcpy(hugeCount.data() + 12, &count, 4);
    std::string badVersion = good;
    badVersion[8] = 9;
    // Patched names keep their stored length of 5: two dots turn "model" into "..del", and a slash
    // turns it into "/odel". For the duplicate, "body" is written over "hair" at 141 + 7 = 148,
    // which gives two pictures the name layers/body.svg. The foreign format is 64 bytes long, so
    // it fails for its content and not for being shorter than the header.
    const Case cases[] = {
        {"empty", "", "not a bundle"},
        {"another format", "PK\x03\x04" + std::string(60, '\0'), "not a bundle"},
        {"truncated header", good.substr(0, 20), "not a bundle"},
        {"truncated index", good.substr(0, 60), "truncated"},
        {"truncated data", good.substr(0, good.size() - 1), "truncated"},
        {"padded", good + "x", "truncated or padded"},
        {"corrupt data", flippedData, "corrupt"},
        {"corrupt index", flippedIndex, "corrupt"},
        {"absurd count", hugeCount, "limit"},
        {"newer format", badVersion, "format version"},
        {"parent folder in a name", PatchIndex(good, firstNameAt, ".."), "not safe"},
        {"absolute name", PatchIndex(good, firstNameAt, "/"), "not safe"},
        {"unknown type", PatchIndex(good, firstNameAt - 4, "\x63"), "unknown type"},
        {"duplicate", PatchIndex(good, thirdNameAt + std::strlen("layers/"), "body"), "appears twice"},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleArchive::TryParse(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Read from a file, the same archive is refused for the same fault, naming the file.
        try {
            BundleArchive::ReadFile(scratch.Write("damaged.bundle", c.bytes));
            ADD_FAILURE() << c.what << ": read from a file";
        } catch (const BundleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged.bundle"), std::string::npos) << e.what();
        }
    }
}

// Read from a file, an archive keeps only its index: assets come from the file it opened, even
// once the cache has removed or replaced it, and bytes changed on disk are refused, not handed out.
TEST(BundleArchive, AnArchiveReadFromAFileReadsItsAssetsFromThatFileWhenAsked) {
    Scratch scratch;
    // Larger than the pieces files are read in, with an asset across their borders.
    std::string clip(700 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < clip.size(); ++i) {
        // The second term shifts the pattern by one every 251 bytes, so that it does not repeat
        // every 256: byte 0 is 0 and byte 256 is 1793, stored as 1. A piece read from the wrong
        // place then shows up in the comparison.
        clip[i] = static_cast<char>(i * 7 + i / 251);
    }
    BundleWriter writer("c001_f_voice");
    writer.Add(AssetType::Text, "ScriptData", "こんにちは");
    writer.Add(AssetType::Audio, "clip", clip);
    writer.Add(AssetType::Audio, "empty", "");
    const std::string bytes = writer.Build();
    const auto file = scratch.Write("voice.bundle", bytes);

    auto archive = BundleArchive::ReadFile(file);
    EXPECT_EQ(archive.ContentHash(), Hash128::Of(bytes));
    EXPECT_EQ(archive.Data(*archive.Find("clip")), clip);
    EXPECT_EQ(archive.Data(*archive.Find("empty")), "");

    // Removed and replaced by another bundle under the same name.
    std::filesystem::remove(file);
    BundleWriter other("c001_f_voice");
    other.Add(AssetType::Text, "ScriptData", "さようなら");
    scratch.Write("voice.bundle", other.Build());
    // Copied only after the replacement, so the copy must go on using the file opened by the
    // original and not open the path again.
    const BundleArchive copy = archive;
    EXPECT_EQ(copy.Data(*copy.Find("ScriptData")), "こんにちは");
    EXPECT_EQ(copy.Data(*copy.Find("clip")), clip);

    // Changed in place after it was read.
    const auto changed = scratch.Write("changed.bundle", bytes);
    auto reread = BundleArchive::ReadFile(changed);
    {
        // Opened for reading and writing because writing alone would empty the file. The block
        // closes the stream, so the change is on disk before the next read.
        std::fstream patch(changed, std::ios::binary | std::ios::in | std::ios::out);
        patch.seekp(static_cast<std::streamoff>(reread.Find("clip")->offset + 1000));
        // Byte 1000 of the clip is 7000 + 3 = 7003, stored as 0x5B, so 0x55 is a real change.
        patch.put('\x55');
    }
    // ReadFile accepted the file while it was whole, so the asset's checksum has to be tested
    // again when its data is read.
    EXPECT_THROW(reread.Data(*reread.Find("clip")), BundleError);
    EXPECT_EQ(reread.Data(*reread.Find("ScriptData")), "こんにちは") << "the rest still reads";
}

TEST(BundleArchive, RefusesAbsurdSizesBeforeReadingAndNamesTheFile) {
    auto folder = std::filesystem::path(testing::TempDir()) /
                  ("bundle_archive_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    auto huge = folder / "huge.bundle";
    {
        // Only creates the file, because resize_file needs one that exists.
        std::ofstream out(huge, std::ios::binary);
    }
    std::filesystem::resize_file(huge, kMaxArchiveBytes + 1);
    try {
        BundleArchive::ReadFile(huge);
        FAIL() << "an oversized archive was read";
    } catch (const BundleError& error) {
        EXPECT_NE(std::string(error.what()).find("huge.bundle"), std::string::npos) << error.what();
        // The file holds nothing but zeros, so an error about the limit shows that the size was
        // judged before the content.
        EXPECT_NE(std::string(error.what()).find("limit"), std::string::npos) << error.what();
    }
    EXPECT_THROW(BundleArchive::ReadFile(folder / "missing.bundle"), BundleError);
    std::filesystem::remove_all(folder);
}

TEST(BundleWriter, RefusesUnsafeRepeatedAndDanglingNames) {
    EXPECT_THROW(BundleWriter("../evil"), BundleError);
    BundleWriter writer("all_f_bg_basic");
    writer.Add(AssetType::Picture, "all_f_bg_basic", "<svg/>");
    // Type and name together identify an asset: the second picture is refused here, while a text
    // of the same name is accepted below.
    EXPECT_THROW(writer.Add(AssetType::Picture, "all_f_bg_basic", "<svg/>"), BundleError);
    writer.Add(AssetType::Text, "all_f_bg_basic", "same name, other type");
    writer.Add(AssetType::Model, "model", "{}", {{AssetType::Picture, "nowhere.svg"}});
    // Add accepts a reference to an asset that is not there yet; Build is the first point where it
    // can be known to be missing.
    EXPECT_THROW(writer.Build(), BundleError);
}

// A file name is a single path part, while an asset name may have folders in it, so only
// layers/hair front.svg gets different answers.
TEST(SafeNames, KeepEveryNameInsideItsFolder) {
    struct Case {
        std::string name;
        bool file;
        bool asset;
    };
    const Case cases[] = {
        {"c001_f_voice", true, true},
        {"B_02_アラーム", true, true},
        {"layers/hair front.svg", false, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {".hidden", false, false},
        {"../c002", false, false},
        {"a/../b", false, false},
        {"a//b", false, false},
        {"/etc/passwd", false, false},
        {"a/", false, false},
        {"a\\b", false, false},
        {std::string("a\0b", 3), false, false},
        {"tab\there", false, false},
        {std::string(256, 'x'), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeFileName(c.name), c.file) << c.name;
        EXPECT_EQ(IsSafeAssetName(c.name), c.asset) << c.name;
    }
}

TEST(AssetType, NamesRoundTrip) {
    // The types are listed by hand, so a new one is tested only once it is added here.
    for (auto type : {AssetType::Text, AssetType::Json, AssetType::Audio, AssetType::Picture,
                      AssetType::Model, AssetType::Motion, AssetType::Binary, AssetType::LineList}) {
        EXPECT_EQ(AssetTypeFromName(AssetTypeName(type)), type);
    }
    EXPECT_FALSE(AssetTypeFromName("texture"));
}

TEST(BundleArchive, SurvivesArbitraryDamage) {
    const auto good = SampleArchive();
    // A fixed seed makes the damage repeatable from run to run.
    std::mt19937 random(20261229);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // Takes the three kinds of damage in turn, a thousand rounds each: overwritten bytes, a
        // cut end and inserted bytes.
        switch (round % 3) {
            case 0:
                for (int flips = 1 + int(random() % 4); flips > 0; --flips) {
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                }
                break;
            case 1:
                // The remainder is below the full size, so at least one byte is always lost.
                bytes.resize(random() % bytes.size());
                break;
            default:
                bytes.insert(random() % bytes.size(),
                             std::string(1 + random() % 8, static_cast<char>(random())));
                break;
        }
        // Either a whole, checked archive or a refusal: never a crash or a half-read one.
        if (auto archive = BundleArchive::TryParse(bytes)) {
            ++accepted;
            for (const auto& asset : archive->Assets()) {
                EXPECT_EQ(archive->Data(asset).size(), asset.size);
                EXPECT_TRUE(IsSafeAssetName(asset.name));
            }
        }
    }
    // A few may pass, because a random byte can equal the one it overwrites. The bound is one per
    // cent of the rounds.
    EXPECT_LT(accepted, 30) << "damage the checksums do not see";
}
