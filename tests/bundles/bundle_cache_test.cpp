/*
 * Exercises the on-disk cache, which keeps the versions of a bundle side by side, told apart by
 * the hash of their bytes. Store takes either a name and bytes, returning the hash, or also the
 * expected hash, returning the archive. Load, Remove and RemoveOthers then pick a version by that
 * hash. Each test works under a root folder of its own and looks at what remains there after
 * storing, removing, refusing or damaging a bundle.
 */
#include "platform/assets/bundle_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace lark::assets;

namespace {

// The same arguments give the same bytes and so the same hash; another text gives another version
// of the same bundle.
std::string Bundle(const std::string& name, const std::string& text) {
    BundleWriter writer(name);
    writer.Add(AssetType::Text, "ScriptData", text);
    return writer.Build();
}

class BundleCacheTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::path(testing::TempDir()) /
               ("bundle_cache_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(std::random_device{}()));
        // The root is cleared but not created, so the cache starts on a folder that does not exist
        // and has to answer questions about it all the same.
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

}  // namespace

TEST_F(BundleCacheTest, KeepsSeveralVersionsByHashAndRemovesTheOthers) {
    BundleCache cache(root);
    EXPECT_FALSE(cache.Contains("c001_f_voice"));
    auto first = cache.Store("c001_f_voice", Bundle("c001_f_voice", "one"));
    // Versions are expected in the order they were stored; the pause gives the two a clear
    // distance in time.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto second = cache.Store("c001_f_voice", Bundle("c001_f_voice", "two"));
    cache.Store("c002_f_voice", Bundle("c002_f_voice", "other"));

    EXPECT_EQ(cache.CachedVersions("c001_f_voice"), (std::vector{first, second}));
    EXPECT_EQ(cache.CachedNames(), (std::vector<std::string>{"c001_f_voice", "c002_f_voice"}));
    auto loaded = cache.Load("c001_f_voice", second);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Data(*loaded->Find("ScriptData")), "two");

    // Storing a version again changes nothing, not even the order of versions.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    cache.Store("c001_f_voice", Bundle("c001_f_voice", "one"));
    EXPECT_EQ(cache.CachedVersions("c001_f_voice"), (std::vector{first, second}));

    EXPECT_TRUE(cache.RemoveOthers("c001_f_voice", second));
    EXPECT_EQ(cache.CachedVersions("c001_f_voice"), std::vector{second});
    EXPECT_FALSE(cache.Load("c001_f_voice", first));
    EXPECT_TRUE(cache.Remove("c001_f_voice", second));
    EXPECT_FALSE(cache.Contains("c001_f_voice"));
    EXPECT_TRUE(cache.Contains("c002_f_voice"));
    EXPECT_TRUE(cache.RemoveAll("c002_f_voice"));
    EXPECT_TRUE(cache.CachedNames().empty());
}

TEST_F(BundleCacheTest, NeverCachesWhatIsNotExactlyTheBundleAsked) {
    BundleCache cache(root);
    auto good = Bundle("c001_f_voice", "one");
    auto hash = Hash128::Of(good);
    struct Case {
        const char* what;
        std::string name;
        Hash128 hash;
        std::string bytes;
    };
    // Each case leaves one thing wrong. The truncated bytes come with their own matching hash, so
    // only reading them as a bundle reveals the damage. In the third case bytes and hash agree,
    // but the archive carries the name c001_f_voice.
    const Case cases[] = {
        {"truncated", "c001_f_voice", Hash128::Of(good.substr(0, good.size() - 2)),
         good.substr(0, good.size() - 2)},
        {"wrong hash", "c001_f_voice", Hash128::Of("x"), good},
        {"another bundle's bytes", "c002_f_voice", hash, good},
        {"parent folder", "..", hash, good},
        {"escaping name", "../outside", hash, good},
        {"path name", "a/b", hash, good},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(cache.Store(c.name, c.hash, c.bytes), BundleError) << c.what;
    }
    EXPECT_TRUE(cache.CachedNames().empty());
    // The escaping name would have landed next to the root, in its parent folder.
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "outside"));
    EXPECT_TRUE(cache.CachedVersions("../outside").empty());
    EXPECT_FALSE(cache.Remove("..", hash));
    // Followed literally, this name would delete the folder that holds the root, hence the check
    // that the parent still exists.
    EXPECT_FALSE(cache.RemoveAll(".."));
    EXPECT_TRUE(std::filesystem::exists(root.parent_path()));
}

// A new version replaces the old one while the old one is still loaded; what was loaded must keep
// reading, since a line of it may be said later.
TEST_F(BundleCacheTest, AStoredOrLoadedVersionStillReadsOnceTheCacheRemovedIt) {
    BundleCache cache(root);
    // The form with a hash returns the archive itself, which gives the test one archive from Store
    // and one from Load to read after the removal.
    auto stored = cache.Store("c001_f_voice", Hash128::Of(Bundle("c001_f_voice", "one")),
                              Bundle("c001_f_voice", "one"));
    auto loaded = cache.Load("c001_f_voice", stored.ContentHash());
    ASSERT_TRUE(loaded);
    auto newer = cache.Store("c001_f_voice", Bundle("c001_f_voice", "two"));
    EXPECT_TRUE(cache.RemoveOthers("c001_f_voice", newer));
    EXPECT_EQ(stored.Data(*stored.Find("ScriptData")), "one");
    EXPECT_EQ(loaded->Data(*loaded->Find("ScriptData")), "one");
    EXPECT_EQ(stored.ContentHash(), Hash128::Of(Bundle("c001_f_voice", "one")));
}

TEST_F(BundleCacheTest, DropsACachedFileThatNoLongerReads) {
    BundleCache cache(root);
    auto hash = cache.Store("c001_f_voice", Bundle("c001_f_voice", "one"));
    // A version lies in a folder named after its bundle, in a file named after its hash.
    auto file = root / "c001_f_voice" / (hash.ToHex() + ".bundle");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    // Load does more than fail: it also removes the damaged file, so the bundle no longer counts
    // as cached and can be stored again.
    EXPECT_FALSE(cache.Load("c001_f_voice", hash));
    EXPECT_FALSE(cache.Contains("c001_f_voice"));

    // Leftover scratch files and strangers in the folder are not versions.
    std::filesystem::create_directories(root / "c001_f_voice");
    std::ofstream(root / "c001_f_voice" / ".x.bundle.1.part") << "partial";
    std::ofstream(root / "c001_f_voice" / "notes.txt") << "hi";
    EXPECT_TRUE(cache.CachedVersions("c001_f_voice").empty());
}
