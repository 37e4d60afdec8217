/*
 * Drives bundle loading from request to callback against a fake web server, a cache and stored
 * records. Publish puts a bundle and its record on the server, a load is started, and the app runs
 * until the callback sets a flag. The tests then compare the places a bundle can leave traces:
 * memory, the cache, the stored record and the list of web calls. Failures are held to the same
 * places, which must stay as they were or be cleared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_manager.h"
#include "content_fixture.h"

namespace lark::content::testing {
namespace {

using Bundles = ContentTest;
constexpr const char* kVoice = "c001_f_voice";

// Receives the result of one load. The callback keeps a pointer to this object, so it must stay in
// place and outlive the load; that is why the tests declare it before starting one.
struct Loaded {
    bool done = false;
    AssetBundle bundle;
    AssetBundleAction Callback() {
        return [this](AssetBundle b) {
            bundle = std::move(b);
            // Set last, so whoever sees done can already read the bundle.
            done = true;
        };
    }
};

TEST_F(Bundles, AreDownloadedOnceThenTakenFromMemoryAndFromTheCache) {
    const AssetBundleInfo info = Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice, "first"));
    const std::string url = S3::GetVoiceData(kVoice, "c001");

    Loaded first;
    AssetBundleManager::LoadAssetBundle(kVoice, url, first.Callback());
    ASSERT_TRUE(RunUntilSet(first.done));
    ASSERT_TRUE(first.bundle);
    EXPECT_EQ(AssetBundleManager::GetAsset(kVoice, "ScriptData", assets::AssetType::Text), "first");
    EXPECT_EQ(AssetBundleManager::LoadAssetBundleInfo(kVoice).hash, info.hash);
    EXPECT_TRUE(AssetBundleManager::IsBundleCached(info));
    // Counts the body address alone; the record is fetched from the same address with ".json"
    // added.
    EXPECT_EQ(CallsTo(url), 1u);

    // In memory: the callback runs before the call returns, even when forced.
    Loaded again;
    // The final argument forces a load, yet a bundle in memory is still handed back as the same
    // object.
    AssetBundleManager::LoadAssetBundle(kVoice, url, again.Callback(), true);
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.bundle, first.bundle);

    // Unloaded but cached: no request at all.
    AssetBundleManager::Unload(kVoice, true, false);
    // Forgets the first download, so the empty call list below speaks only of the load from the
    // cache.
    web.ClearCalls();
    Loaded cached;
    AssetBundleManager::LoadAssetBundle(kVoice, url, cached.Callback());
    ASSERT_TRUE(RunUntilSet(cached.done));
    EXPECT_TRUE(cached.bundle);
    EXPECT_TRUE(web.Calls().empty());
    EXPECT_EQ(app->Engine().FindObject("AssetBundleDownloader"), nullptr);
}

TEST_F(Bundles, ARepublishedVersionReplacesTheLoadedOneAndOldVersionsLeaveTheCache) {
    const AssetBundleInfo old = Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice, "old"));
    Loaded first;
    AssetBundleManager::LoadAssetBundle(kVoice, S3::GetVoiceData(kVoice, "c001"), first.Callback());
    ASSERT_TRUE(RunUntilSet(first.done));

    // Same name and address with new content, published while the old version is still loaded;
    // only the hash tells the two apart.
    const AssetBundleInfo fresh = Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice, "new"));
    DownloadAssetBundleCallback result;
    bool done = false;
    DownloadManager::Instance().DownloadAssetBundle(
        fresh,
        [&](const DownloadAssetBundleCallback& r) {
            result = r;
            done = true;
        },
        false, false);
    ASSERT_TRUE(RunUntilSet(done));
    ASSERT_TRUE(result.isSuccessful);
    // The text comes from memory, which shows that the loaded old bundle was swapped and not
    // merely the cached file.
    EXPECT_EQ(AssetBundleManager::GetAsset(kVoice, "ScriptData", assets::AssetType::Text), "new");
    EXPECT_EQ(AssetBundleManager::LoadAssetBundleInfo(kVoice).hash, fresh.hash);

    // Asking for the new version again, once cached beside the old, keeps only the new.
    AssetBundleManager::Cache().Store(kVoice, MakeBundle(kVoice, "old"));
    AssetBundleManager::Unload(kVoice, true, true);
    // Without this reset the wait below would end at once on the flag of the first download.
    done = false;
    DownloadManager::Instance().DownloadAssetBundle(
        fresh, [&](const DownloadAssetBundleCallback&) { done = true; }, false, false);
    ASSERT_TRUE(RunUntilSet(done));
    // Asked with a record, the cache answers for that exact version, so old and fresh can differ
    // under one name.
    EXPECT_FALSE(AssetBundleManager::IsBundleCached(old));
    EXPECT_TRUE(AssetBundleManager::IsBundleCached(fresh));
}

TEST_F(Bundles, AFaultyAnswerIsAFailureThatKeepsNothing) {
    struct Fault {
        const char* what;
        FakeWebResponse answer;
    };
    const std::string good = MakeBundle(kVoice, "good");
    // The last three answer with status 200, so the status alone cannot reveal them. The final one
    // is a well-formed bundle under another name, which only a check of the name can refuse.
    const Fault faults[] = {
        {"missing", {404, "", {}}},
        {"server error", {500, "", {}}},
        {"truncated", {200, good.substr(0, good.size() / 2), {}}},
        {"garbage", {200, "<html>sign in to the hotel network</html>", {}}},
        {"another bundle", {200, MakeBundle("c001_other", "good"), {}}},
    };
    for (const Fault& fault : faults) {
        // Published anew in each round so that the record is good; the next line then spoils the
        // body alone.
        const AssetBundleInfo info = Publish(kVoice, S3::Address::VoiceData, good);
        web.Serve(info.URL(), fault.answer);
        // Starts as a success, so the check below passes only if the callback really reported a
        // failure.
        DownloadAssetBundleCallback result{true, nullptr};
        bool done = false;
        DownloadManager::Instance().DownloadAssetBundle(
            info,
            [&](const DownloadAssetBundleCallback& r) {
                result = r;
                done = true;
            },
            true, false);
        ASSERT_TRUE(RunUntilSet(done)) << fault.what;
        EXPECT_FALSE(result.isSuccessful) << fault.what;
        EXPECT_FALSE(result.downloadedAssetBundle) << fault.what;
        // Asked by name, not by record: no version of the bundle may have been kept.
        EXPECT_FALSE(AssetBundleManager::IsBundleCached(kVoice)) << fault.what;
        EXPECT_FALSE(AssetBundleManager::IsKeyExist(kVoice)) << fault.what;
        // A window left open after a failure would stay in front of the user, so it must be closed
        // on this path too.
        EXPECT_FALSE(DownloadManager::Instance().IsWindowShown()) << fault.what;
    }
}

TEST_F(Bundles, HostileNamesInRecordsAreRefused) {
    // Bundle names take part in file paths. These would climb out of the folder, add a level or
    // make a hidden file.
    for (const std::string name : {"../../escape", "c001/nested", ".hidden"}) {
        AssetBundleInfo info(name, assets::Hash128::Of("x"), 0, 0, S3::GetVoiceData("x", "c001"));
        // The address asked for is an ordinary one; only the name inside the answer is bad.
        web.Serve(S3::GetVoiceData("c001_f_voice", "c001") + ".json", {200, ToJsonText(info), {}});
        // Begins as the filled record, so an empty one afterwards must have come from the
        // callback.
        AssetBundleInfo fetched = info;
        bool done = false;
        DownloadManager::Instance().DownloadAssetBundleInfo(S3::GetVoiceData("c001_f_voice", "c001"),
                                                            [&](const AssetBundleInfo& r) {
                                                                fetched = r;
                                                                done = true;
                                                            });
        ASSERT_TRUE(RunUntilSet(done));
        EXPECT_TRUE(fetched.IsEmpty()) << name;
    }
    EXPECT_FALSE(fs::exists(root / "escape"));
}

TEST_F(Bundles, ARecordNamingAnotherBundleLoadsNothingAndLeavesThatBundleAlone) {
    constexpr const char* kCostume = "c001_f_costume";
    Publish(kCostume, S3::Address::Live2D, MakeBundle(kCostume, "worn"));
    Loaded worn;
    AssetBundleManager::LoadAssetBundle(kCostume, S3::GetLive2D(kCostume, "c001"), worn.Callback());
    ASSERT_TRUE(RunUntilSet(worn.done));
    ASSERT_TRUE(worn.bundle);
    // Kept for the comparison at the end: the failed voice load must not change which costume
    // version is on record.
    const std::string wornHash = AssetBundleManager::LoadAssetBundleInfo(kCostume).hash;

    // The voice bundle's record speaks of the costume, in a version of its own.
    const AssetBundleInfo other = Publish(kCostume, S3::Address::Live2D, MakeBundle(kCostume, "other"));
    // Replaces the voice record by one that is valid in itself but names the costume. Following it
    // would fetch a costume in place of the voice.
    web.Serve(S3::GetVoiceData(kVoice, "c001") + ".json", {200, ToJsonText(other), {}});
    Loaded voice;
    AssetBundleManager::LoadAssetBundle(kVoice, S3::GetVoiceData(kVoice, "c001"), voice.Callback());
    ASSERT_TRUE(RunUntilSet(voice.done));
    EXPECT_FALSE(voice.bundle);
    EXPECT_FALSE(AssetBundleManager::IsKeyExist(kVoice));
    // Compares the bundle object itself, so unloading the costume and loading it again would fail
    // here.
    EXPECT_EQ(AssetBundleManager::GetAssetBundle(kCostume), worn.bundle);
    EXPECT_EQ(AssetBundleManager::LoadAssetBundleInfo(kCostume).hash, wornHash);
    // The other costume version must not have been downloaded on the way.
    EXPECT_FALSE(AssetBundleManager::IsBundleCached(other));
}

TEST_F(Bundles, AShippedBundleLoadsWithoutTheNetworkAndIsRecordedOnceCached) {
    const AssetBundleInfo shipped = Ship(kVoice, MakeBundle(kVoice, "shipped"));
    const std::string url = S3::GetVoiceData(kVoice, "c001");
    Loaded first;
    AssetBundleManager::LoadAssetBundle(kVoice, url, first.Callback());
    ASSERT_TRUE(RunUntilSet(first.done));
    ASSERT_TRUE(first.bundle);
    EXPECT_TRUE(web.Calls().empty());
    // The first load came from the shipped copy, and records for shipped addresses are not stored.
    EXPECT_FALSE(AssetBundleManager::IsKeyExist(kVoice));

    // Takes the bundle out of memory, so the second load has to use what the first one left in the
    // cache.
    AssetBundleManager::Unload(kVoice, true, false);
    Loaded second;
    AssetBundleManager::LoadAssetBundle(kVoice, url, second.Callback());
    ASSERT_TRUE(RunUntilSet(second.done));
    EXPECT_TRUE(second.bundle);
    EXPECT_TRUE(web.Calls().empty());
    EXPECT_EQ(AssetBundleManager::LoadAssetBundleInfo(kVoice).hash, shipped.hash);
    // The record carries the server address, not the shipped path, so later loads can compare it
    // with the server.
    EXPECT_EQ(AssetBundleManager::LoadAssetBundleInfo(kVoice).url, url);
}

TEST_F(Bundles, ARecordWithoutACachedBundleIsDroppedAndAForcedLoadOfflineGivesNothing) {
    const AssetBundleInfo info = Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice));
    // Writes the record by hand with no bundle in the cache, a state no load in this test has
    // produced.
    prefs.SetString(AssetBundleManager::RecordKey(kVoice), ToJsonText(info));
    // Only the record goes; the body stays on the server. A forced load still gives nothing, as it
    // needs the fresh record first.
    web.Remove(info.URL() + ".json");
    Loaded offline;
    AssetBundleManager::LoadAssetBundle(kVoice, S3::GetVoiceData(kVoice, "c001"), offline.Callback(), true);
    ASSERT_TRUE(RunUntilSet(offline.done));
    EXPECT_FALSE(offline.bundle);
    EXPECT_FALSE(AssetBundleManager::IsKeyExist(kVoice));
}

TEST_F(Bundles, AMemoryOnlyLoadCachesAndRecordsNothing) {
    Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice, "memory"));
    Loaded loaded;
    // This path skips both lasting stores: the bundle is usable now, but a later run would have to
    // download it again.
    AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(
        kVoice, S3::GetVoiceData(kVoice, "c001"), loaded.Callback());
    ASSERT_TRUE(RunUntilSet(loaded.done));
    ASSERT_TRUE(loaded.bundle);
    EXPECT_FALSE(AssetBundleManager::IsBundleCached(kVoice));
    EXPECT_FALSE(AssetBundleManager::IsKeyExist(kVoice));

    // Nothing was published under this name. The callback must still run, with an empty bundle, or
    // the caller would wait for ever.
    Loaded missing;
    AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(
        "c001_none", S3::GetVoiceData("c001_none", "c001"), missing.Callback());
    ASSERT_TRUE(RunUntilSet(missing.done));
    EXPECT_FALSE(missing.bundle);
}

TEST_F(Bundles, AssetsAreTakenFromAWorkerThroughTheMainThread) {
    Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice, "from a worker"));
    Loaded loaded;
    AssetBundleManager::LoadAssetBundle(kVoice, S3::GetVoiceData(kVoice, "c001"), loaded.Callback());
    ASSERT_TRUE(RunUntilSet(loaded.done));

    std::optional<std::string> found;
    // Starts filled, so nullopt at the end proves that the lookup wrote its answer.
    std::optional<std::string> absent = "stale";
    std::atomic<bool> finished = false;
    // The worker writes both results without a lock. That holds because finished is set last and
    // the test reads them only after the join.
    std::jthread worker([&] {
        found = AssetBundleManager::GetAsset(kVoice, "ScriptData", assets::AssetType::Text);
        absent = AssetBundleManager::GetAsset("c001_not_loaded", "ScriptData", assets::AssetType::Text);
        finished = true;
    });
    // The main thread has to keep running frames here, since it serves the worker's lookups.
    // Joining straight away would leave each waiting for the other.
    ASSERT_TRUE(app->RunUntil([&] { return finished.load(); }, 30));
    worker.join();
    EXPECT_EQ(found, "from a worker");
    EXPECT_EQ(absent, std::nullopt);
}

TEST_F(Bundles, UnloadKeepsImmortalBundlesUnlessForced) {
    Publish(kVoice, S3::Address::VoiceData, MakeBundle(kVoice));
    Loaded loaded;
    AssetBundleManager::LoadAssetBundle(kVoice, S3::GetVoiceData(kVoice, "c001"), loaded.Callback());
    ASSERT_TRUE(RunUntilSet(loaded.done));
    // Held across the unloads to see whether the asset ends together with its bundle.
    const Ref<assets::TextAsset> asset =
        AssetBundleManager::GetEngineBundle(kVoice)->Load<assets::TextAsset>("ScriptData");
    ASSERT_TRUE(asset);
    AssetBundleManager::AddImmortalBunlde(kVoice);
    // The last argument is the force flag. Without it the immortal mark wins and the bundle stays
    // loaded; with it, two lines on, the mark is overruled.
    AssetBundleManager::Unload(kVoice, true, false);
    EXPECT_TRUE(AssetBundleManager::IsBundleLoaded(kVoice));
    AssetBundleManager::Unload(kVoice, true, true);
    EXPECT_FALSE(AssetBundleManager::IsBundleLoaded(kVoice));
    // Unloaded with its assets: what was taken out of it ends too.
    EXPECT_FALSE(asset);
    // Nothing to compare: a name that was never loaded must simply be accepted.
    AssetBundleManager::Unload("never_loaded", true, true);
}

}  // namespace
}  // namespace lark::content::testing
