#pragma once
// The bundle registry and loader. Every screen loads a bundle by name and address through
// LoadAssetBundle and takes assets out of a loaded bundle with GetAsset, from any thread. The
// loader decides where a bundle comes from: memory, the copy shipped inside the application, the
// bundle cache, or the content server; and it keeps the stored records consistent with the cache.
//
// Not for: fetching a bundle's bytes (the download service does that) or reading its assets.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/asset_bundle_info.h"
#include "platform/assets/bundle_cache.h"
#include "platform/assets/bundles.h"
#include "platform/scene/component.h"

namespace lark::content {

// A loaded bundle. Held by whoever needs it; unloading drops it from the registry of loaded bundles.
using AssetBundle = std::shared_ptr<const assets::BundleArchive>;
using AssetBundleAction = std::function<void(AssetBundle)>;

class AssetBundleManager {
public:
    static constexpr const char* KEY = "ASSET_BUNLDE_INFO";
    static constexpr const char* ScriptData = "ScriptData";
    static constexpr const char* NGWords = "NGWords";
    // How long a worker waits for the main thread to take an asset out of a bundle.
    static constexpr int kAssetWaitBudgetMs = 1500;
    static constexpr int kAssetWaitStepMs = 34;

    // ---- Records.
    static std::string RecordKey(std::string_view bundleName);
    // Stored only when the record's address lies on the content server.
    static void SaveAssetBundleInfo(const AssetBundleInfo& info);
    static void DeleteAssetBundleInfo(const AssetBundleInfo& info);
    static AssetBundleInfo LoadAssetBundleInfo(std::string_view bundleName);
    static bool IsKeyExist(std::string_view bundleName);

    // ---- Where bundles are.
    static bool IsBundleExistOnStreamingAssetsFolder(std::string_view bundleName);
    // The shipped record of a bundle, when the application ships it.
    static std::optional<AssetBundleInfo> ShippedAssetBundleInfo(std::string_view bundleName);
    static std::filesystem::path StreamingAssetsPath(std::string_view bundleName);
    // True when `url` is the shipped copy of this bundle, inside the shipped folder.
    static bool IsShippedPath(std::string_view url, std::string_view bundleName);
    static assets::BundleCache& Cache();
    static bool IsBundleCached(std::string_view bundleName);
    static bool IsBundleCached(const AssetBundleInfo& info);

    // ---- Loaded bundles (main thread).
    static bool IsBundleLoaded(std::string_view bundleName);
    static AssetBundle GetAssetBundle(std::string_view bundleName);
    // The same bundle in the engine's registry, for taking pictures and clips out of it by Ref.
    static Ref<assets::Bundle> GetEngineBundle(std::string_view bundleName);
    static std::vector<std::string> LoadedBundleNames();
    // Registers a bundle that has just been loaded.
    static void AddLoadedBundle(AssetBundle bundle);
    static void AddImmortalBunlde(std::string_view bundleName);
    static void Unload(std::string_view bundleName, bool allUnload, bool forceUnload);

    // ---- Names.
    static std::string GetCharaterIDFromBundleName(std::string_view bundleName);
    static bool TryGetCharaterIDFromBundleName(std::string_view bundleName, std::string& characterID);
    static std::string GetBundleNameScript(std::string_view bundleName);

    // ---- Loading.
    static void LoadAssetBundle(std::string bundleName, std::string bundleURL,
                                AssetBundleAction callback = {}, bool isForceDownload = false);
    static void LoadAssetBundleFromStreamingAsset(std::string bundleName, AssetBundleAction onLoaded);
    static void LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(std::string bundleName,
                                                                   std::string bundleURL,
                                                                   AssetBundleAction callback);

    // The data of the named asset of that type in the loaded bundle, or nothing. Any thread.
    static std::optional<std::string> GetAsset(std::string_view bundleName, std::string_view assetName,
                                               assets::AssetType type);

    // The loader of one bundle, on a scene object of its own that survives scene loads while it runs.
    class AssetBundleDownloader : public Component {
    public:
        std::string bundleName;
        std::string bundleURL;
        AssetBundleAction callback;
        bool isForceDownload = false;

        void LoadBundle();
        void LoadToMemory();

    private:
        Routine LoadBundleRoutine();
        Routine LoadToMemoryRoutine();
        void Finish(AssetBundle bundle);
    };
};

// Unloads bundles once a condition holds.
class AssetBundleUnloader : public Component {
public:
    static AssetBundleUnloader* Instance();
    static AssetBundleUnloader& InstantiateMyself();
    void UnloadAssetBundleWhen(std::function<bool()> predicate, std::string bundleName, bool unloadAll);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine UnloadWhenRoutine(std::function<bool()> predicate, std::string bundleName, bool unloadAll);
};

}  // namespace lark::content
