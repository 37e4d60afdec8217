/*
 * Finds, loads, registers and unloads content bundles, and keeps a preference record for each one
 * fetched from the content server. A load request first looks among the loaded bundles, then
 * starts a downloader object whose routine picks the shipped copy, the cache or the server and
 * answers through one callback. Loaded archives are held here by name and mirrored in the engine's
 * registry, so AddLoadedBundle and Unload must change both together. The lookup of an asset's
 * bytes may come from another thread and is then carried to the main thread. An unloader component
 * drops a bundle once a condition holds.
 */
#include "content/bundles/asset_bundle_manager.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "content/bundles/content_bundle_access.h"
#include "content/content_device.h"
#include "content/content_settings.h"
#include "content/download/download_manager.h"
#include "content/s3.h"
#include "platform/assets/bundles.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

constexpr const char* kDownloaderName = "AssetBundleDownloader";
constexpr const char* kShippedPlatform = "Android";
constexpr std::size_t kCharacterIdLength = 4;

// State shared by the static methods. Each name in byName appears once in loadOrder, the latest
// added last; immortal holds names and may include bundles that are not loaded. The transparent
// std::less<> lets a string_view be looked up without building a string.
struct LoadedBundles {
    std::map<std::string, AssetBundle, std::less<>> byName;
    std::vector<std::string> loadOrder;
    std::set<std::string, std::less<>> immortal;
    std::shared_ptr<assets::BundleCache> cache;
    std::filesystem::path cacheRoot;
};
PerRun<LoadedBundles> loaded{};
PerRun<AssetBundleUnloader*> unloaderInstance{nullptr};

// The part before the first underscore: "c001_a_b" gives "c001", "all" gives "all", and "_a" gives
// an empty string.
std::string FirstPiece(std::string_view bundleName) {
    const auto underscore = bundleName.find('_');
    return std::string(underscore == std::string_view::npos ? bundleName : bundleName.substr(0, underscore));
}

// Each load has a downloader object of its own, kept across scene loads until it is done.
AssetBundleManager::AssetBundleDownloader& NewDownloader(std::string bundleName, std::string bundleURL,
                                                         AssetBundleAction callback) {
    Runtime& runtime = Runtime::Current();
    SceneObject& object = runtime.CreateObject(kDownloaderName);
    runtime.KeepAcrossLoads(object);
    // The fields are filled in here before the caller starts a routine, because both routines read
    // the name and address from the component.
    auto& downloader = object.AddComponent<AssetBundleManager::AssetBundleDownloader>();
    downloader.bundleName = std::move(bundleName);
    downloader.bundleURL = std::move(bundleURL);
    downloader.callback = std::move(callback);
    return downloader;
}

}  // namespace

// ---- Records.

std::string AssetBundleManager::RecordKey(std::string_view bundleName) {
    return std::string(KEY) + "_" + std::string(bundleName);
}

void AssetBundleManager::SaveAssetBundleInfo(const AssetBundleInfo& info) {
    // URL() is tested, not the stored url. A shipped path comes back unchanged and an unknown kind
    // comes back as the error text, so neither is recorded unless it contains the S3 root.
    if (info.IsEmpty() || !text::Contains(info.URL(), S3::ROOT())) {
        return;
    }
    Prefs().SetString(RecordKey(info.bundleName), ToJsonText(info));
}

void AssetBundleManager::DeleteAssetBundleInfo(const AssetBundleInfo& info) {
    const std::string key = RecordKey(info.bundleName);
    if (Prefs().HasKey(key)) {
        Prefs().DeleteKey(key);
    }
}

AssetBundleInfo AssetBundleManager::LoadAssetBundleInfo(std::string_view bundleName) {
    const std::string key = RecordKey(bundleName);
    if (Prefs().HasKey(key)) {
        // A stored text that does not parse counts as an empty record; the cache is not consulted
        // in that case.
        return ParseAssetBundleInfo(Prefs().GetString(key)).value_or(AssetBundleInfo::Empty());
    }
    const auto versions = Cache().CachedVersions(bundleName);
    if (!versions.empty()) {
        // With no stored record, the first cached version still gives a hash to compare. The url
        // is empty, so URL() on this record returns kLinkParseError and it cannot be used to
        // fetch.
        return AssetBundleInfo(std::string(bundleName), versions.front(), 0, 0, "");
    }
    return AssetBundleInfo::Empty();
}

bool AssetBundleManager::IsKeyExist(std::string_view bundleName) {
    return Prefs().HasKey(RecordKey(bundleName));
}

// ---- Where bundles are.

std::optional<AssetBundleInfo> AssetBundleManager::ShippedAssetBundleInfo(std::string_view bundleName) {
    // The name becomes part of a path, so it has to be a plain file name before the path is built.
    // IsBundleExistOnStreamingAssetsFolder and IsShippedPath keep the same rule.
    if (!IsPlainFileName(bundleName)) {
        return std::nullopt;
    }
    const auto text = ReadShippedResource(
        std::string("AssetBundles/") + kShippedPlatform + "/" + std::string(bundleName), ".json");
    if (!text) {
        return std::nullopt;
    }
    return ParseAssetBundleInfo(*text);
}

// Looks for the ".json" record beside the bundle, not for the bundle file itself.
bool AssetBundleManager::IsBundleExistOnStreamingAssetsFolder(std::string_view bundleName) {
    return IsPlainFileName(bundleName) &&
           std::filesystem::exists(ShippedResourcePath(
               std::string("AssetBundles/") + kShippedPlatform + "/" + std::string(bundleName), ".json"));
}

std::filesystem::path AssetBundleManager::StreamingAssetsPath(std::string_view bundleName) {
    return ShippedStreamingFolder() / "AssetBundles" / kShippedPlatform / std::string(bundleName);
}

bool AssetBundleManager::IsShippedPath(std::string_view url, std::string_view bundleName) {
    // With no shipped folder set, no address counts as shipped, and URL() goes on to build a
    // server address.
    if (url.empty() || Settings().shippedFolder.empty() || !IsPlainFileName(bundleName)) {
        return false;
    }
    std::string_view path = url;
    constexpr std::string_view kFileScheme = "file://";
    if (text::StartsWith(path, kFileScheme)) {
        path.remove_prefix(kFileScheme.size());
    }
    // Only the exact shipped file of this bundle counts; "..", other names and other folders do not.
    return std::filesystem::path(path).lexically_normal() ==
               StreamingAssetsPath(bundleName).lexically_normal() &&
           !text::Contains(path, "..");
}

// Opens the cache on first use and again when the configured folder changes. The old cache object
// is let go at that point, so callers should ask again rather than keep the reference.
assets::BundleCache& AssetBundleManager::Cache() {
    std::filesystem::path root = Settings().bundleCacheFolder;
    if (root.empty()) {
        root = std::filesystem::path(Dev().system ? Dev().system->PrivateDataFolder() : std::string(".")) /
               "bundles";
    }
    LoadedBundles& state = loaded.Get();
    if (!state.cache || state.cacheRoot != root) {
        state.cache = std::make_shared<assets::BundleCache>(root);
        state.cacheRoot = root;
    }
    return *state.cache;
}

// True for any cached version of the name, whereas the overload taking a record also needs the
// version to match its hash. A record whose hash does not parse is looked up under the zero hash.
bool AssetBundleManager::IsBundleCached(std::string_view bundleName) {
    return Cache().Contains(bundleName);
}

bool AssetBundleManager::IsBundleCached(const AssetBundleInfo& info) {
    return Cache().Contains(info.bundleName, info.Hash());
}

// ---- Loaded bundles.

bool AssetBundleManager::IsBundleLoaded(std::string_view bundleName) {
    return loaded->byName.contains(bundleName);
}

// Checks the list kept here first, so a bundle that only the engine's registry knows is not
// returned.
Ref<assets::Bundle> AssetBundleManager::GetEngineBundle(std::string_view bundleName) {
    if (!IsBundleLoaded(bundleName)) {
        return nullptr;
    }
    return assets::Bundles::Of(Runtime::Current()).Find(bundleName);
}

AssetBundle AssetBundleManager::GetAssetBundle(std::string_view bundleName) {
    const auto it = loaded->byName.find(bundleName);
    return it == loaded->byName.end() ? nullptr : it->second;
}

std::vector<std::string> AssetBundleManager::LoadedBundleNames() {
    return loaded->loadOrder;
}

// Files the bundle under the archive's own name, not the name a caller asked for, which is why the
// memory loader compares the two first. Adding a name again replaces the earlier archive in both
// registries.
void AssetBundleManager::AddLoadedBundle(AssetBundle bundle) {
    if (!bundle) {
        return;
    }
    InstallBundleAccess();
    const std::string name = bundle->Name();
    ForgetDecodedAssets(name);
    // The engine's registry holds the same archive, so that screens take pictures and clips out of
    // it by Ref and unloading ends them.
    assets::Bundles& engine = assets::Bundles::Of(Runtime::Current());
    // The earlier engine copy has to go before the new archive is loaded under the same name. The
    // true also ends the objects taken from it, so Refs that screens hold into the old copy do not
    // survive a reload.
    engine.Unload(name, true);
    engine.LoadArchive(*bundle);
    // Removing the name first keeps it single and moves a reloaded bundle to the end: a, b, then a
    // again gives b, a.
    std::erase(loaded->loadOrder, name);
    loaded->loadOrder.push_back(name);
    loaded->byName[name] = std::move(bundle);
}

void AssetBundleManager::AddImmortalBunlde(std::string_view bundleName) {
    loaded->immortal.emplace(bundleName);
}

// Does nothing for a name that is not loaded. An immortal bundle goes only with forceUnload, and
// its name stays in the immortal set, so it is protected again after the next load. Code that
// still holds the AssetBundle pointer keeps the archive's bytes alive, but lookups by name no
// longer find it.
void AssetBundleManager::Unload(std::string_view bundleName, bool allUnload, bool forceUnload) {
    if (!forceUnload && loaded->immortal.contains(bundleName)) {
        return;
    }
    if (const auto it = loaded->byName.find(bundleName); it != loaded->byName.end()) {
        loaded->byName.erase(it);
        std::erase(loaded->loadOrder, std::string(bundleName));
        ForgetDecodedAssets(bundleName);
        assets::Bundles::Of(Runtime::Current()).Unload(bundleName, allUnload);
    }
}

// ---- Names.

std::string AssetBundleManager::GetCharaterIDFromBundleName(std::string_view bundleName) {
    if (bundleName.empty()) {
        return {};
    }
    const std::string piece = FirstPiece(bundleName);
    if (piece.size() == kCharacterIdLength && piece.front() == 'c') {
        return text::AsciiLower(piece);
    }
    if (piece == "all") {
        return piece;
    }
    return {};
}

// Looser than GetCharaterIDFromBundleName: a first piece starting with c or C passes at any
// length, and so does any piece of four characters. "C12_a" gives "c12" and "bg01_a" gives "bg01",
// but "all_a" returns false. The output is cleared first, so it is empty whenever the answer is
// false.
bool AssetBundleManager::TryGetCharaterIDFromBundleName(std::string_view bundleName,
                                                        std::string& characterID) {
    characterID.clear();
    if (bundleName.empty()) {
        return false;
    }
    const std::string piece = FirstPiece(bundleName);
    if (piece.empty()) {
        return false;
    }
    if (piece.front() == 'c' || piece.front() == 'C' || piece.size() == kCharacterIdLength) {
        characterID = text::AsciiLower(piece);
        return true;
    }
    return false;
}

// Dots become underscores before the suffix is added: "c001.a" gives "c001_a_script".
std::string AssetBundleManager::GetBundleNameScript(std::string_view bundleName) {
    return text::ReplaceAll(bundleName, ".", "_") + "_script";
}

// ---- Loading.

void AssetBundleManager::LoadAssetBundle(std::string bundleName, std::string bundleURL,
                                         AssetBundleAction callback, bool isForceDownload) {
    // A loaded bundle is answered at once, before this method returns, even when a download is
    // forced. Callers must therefore be ready for the callback to run inside the call as well as
    // later.
    if (AssetBundle bundle = GetAssetBundle(bundleName)) {
        log::Info("AssetBundleManager.LoadAssetBundle - '{}' was already loaded into memory.", bundleName);
        if (callback) {
            callback(bundle);
        }
        return;
    }
    AssetBundleDownloader& downloader =
        NewDownloader(std::move(bundleName), std::move(bundleURL), std::move(callback));
    downloader.isForceDownload = isForceDownload;
    downloader.LoadBundle();
}

void AssetBundleManager::LoadAssetBundleFromStreamingAsset(std::string bundleName,
                                                           AssetBundleAction onLoaded) {
    if (AssetBundle bundle = GetAssetBundle(bundleName)) {
        log::Info(
            "AssetBundleManager.LoadAssetBundleFromStreamingAsset - Bundle is already loaded. | BundleName : "
            "{}",
            bundleName);
        if (onLoaded) {
            onLoaded(bundle);
        }
        return;
    }
    auto record = ShippedAssetBundleInfo(bundleName);
    if (!record) {
        log::Warning(
            "AssetBundleManager.LoadAssetBundleFromStreamingAsset - no shipped record. | BundleName : {}",
            bundleName);
        if (onLoaded) {
            onLoaded(nullptr);
        }
        return;
    }
    // The requested name replaces the one in the shipped record, and the local path is then built
    // from it, so the download service is given the shipped file instead of a server address.
    record->bundleName = bundleName;
    record->SetURLToStreamingAssets();
    DownloadManager::Instance().DownloadAssetBundle(
        *record,
        [onLoaded](const DownloadAssetBundleCallback& result) {
            if (onLoaded) {
                // A failed load still answers, with null. LoadBundleRoutine waits for this answer
                // and would not finish without it.
                onLoaded(result.isSuccessful ? result.downloadedAssetBundle : nullptr);
            }
        },
        false, false);
}

void AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(std::string bundleName,
                                                                            std::string bundleURL,
                                                                            AssetBundleAction callback) {
    // Any cached version is enough to take the ordinary path with its records. Otherwise the
    // bundle is fetched straight into memory, and that routine writes neither a cache entry nor a
    // record.
    if (IsBundleCached(bundleName)) {
        LoadAssetBundle(std::move(bundleName), std::move(bundleURL), std::move(callback), false);
        return;
    }
    NewDownloader(std::move(bundleName), std::move(bundleURL), std::move(callback)).LoadToMemory();
}

std::optional<std::string> AssetBundleManager::GetAsset(std::string_view bundleName,
                                                        std::string_view assetName, assets::AssetType type) {
    // The names are copied into the lambda because the posted task can run after a waiting caller
    // has given up and its string views are gone.
    auto lookup = [name = std::string(bundleName), asset = std::string(assetName),
                   type]() -> std::optional<std::string> {
        AssetBundle bundle = GetAssetBundle(name);
        if (!bundle) {
            return std::nullopt;
        }
        const assets::BundleAsset* found = bundle->Find(asset, type);
        if (!found) {
            return std::nullopt;
        }
        return std::string(bundle->Data(*found));
    };
    Runtime& runtime = Runtime::Current();
    // The main thread must look up directly: if it posted the task and waited, it would block the
    // very thread that has to run it.
    if (runtime.IsMainThread()) {
        return lookup();
    }
    struct Shared {
        std::mutex mutex;
        bool done = false;
        bool abandoned = false;
        std::optional<std::string> result;
    };
    // Shared ownership keeps the mutex and flags alive for whichever side finishes last, the
    // waiting caller or the posted task.
    auto shared = std::make_shared<Shared>();
    runtime.PostToMain([shared, lookup] {
        {
            std::lock_guard lock(shared->mutex);
            // The caller has already returned empty, so the lookup and its copy of the bytes are
            // skipped.
            if (shared->abandoned) {
                return;
            }
        }
        // The lookup runs without the lock, so the waiting thread can still check the flag and
        // time out meanwhile. The result is stored before done is set, both under the lock, so a
        // reader that sees done also sees the result.
        auto result = lookup();
        std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done = true;
    });
    device::Clock* clock = runtime.Device().clock;
    // One check and one pause per step until the budget is used up; a budget of 100 with steps of
    // 10 would give ten rounds.
    for (int budget = kAssetWaitBudgetMs; budget >= 1; budget -= kAssetWaitStepMs) {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->done) {
                return shared->result;
            }
        }
        if (clock) {
            clock->SleepFor(std::chrono::milliseconds(kAssetWaitStepMs), {});
        }
    }
    std::lock_guard lock(shared->mutex);
    // A last check under the same lock that sets abandoned, so a result that arrived during the
    // final pause is still returned.
    if (shared->done) {
        return shared->result;
    }
    shared->abandoned = true;
    return std::nullopt;
}

// ---- The loader.

void AssetBundleManager::AssetBundleDownloader::LoadBundle() {
    StartRoutine(LoadBundleRoutine());
}

void AssetBundleManager::AssetBundleDownloader::LoadToMemory() {
    StartRoutine(LoadToMemoryRoutine());
}

// Both routines end here, with null meaning failure. The callback is moved out first, so it cannot
// run a second time, and the object is destroyed last, because the callback runs while the loader
// still exists.
void AssetBundleManager::AssetBundleDownloader::Finish(AssetBundle bundle) {
    AssetBundleAction action = std::move(callback);
    callback = {};
    Runtime& runtime = Object().OwnerRuntime();
    if (action) {
        runtime.Guard("AssetBundleDownloader callback", [&] { action(bundle); });
    }
    // Ends with the scene that is active now.
    if (!Object().Parent()) {
        runtime.MoveToActiveScene(Object());
    }
    runtime.Destroy(Object());
}

// Chooses the source in order: the shipped copy if nothing is cached and no download is forced,
// then the stored record or one made from the cached version, then the record published at
// bundleURL. The chosen record goes to the download service, and every path ends in Finish.
Routine AssetBundleManager::AssetBundleDownloader::LoadBundleRoutine() {
    log::Info("AssetBundleDownloader.LoadBundleRoutine -> Start! BundleName : {}", bundleName);
    const auto versions = Cache().CachedVersions(bundleName);
    if (versions.empty() && !isForceDownload && IsBundleExistOnStreamingAssetsFolder(bundleName)) {
        // The shipped copy is fetched on the download service, which may outlive this loader.
        auto shipped = std::make_shared<std::optional<AssetBundle>>();
        LoadAssetBundleFromStreamingAsset(bundleName,
                                          [shipped](AssetBundle bundle) { *shipped = std::move(bundle); });
        co_await Until([shipped] { return shipped->has_value(); });
        Finish(**shipped);
        co_return;
    }
    AssetBundleInfo record =
        IsKeyExist(bundleName) ? LoadAssetBundleInfo(bundleName) : AssetBundleInfo::Empty();
    if (!IsKeyExist(bundleName) && !versions.empty() && !bundleURL.empty()) {
        // The bundle is cached but its record is gone. The cached hash and the requested address
        // make a new one, so the published record need not be fetched unless a download is forced.
        record = AssetBundleInfo(bundleName, versions.front(), 0, 0, bundleURL);
        SaveAssetBundleInfo(record);
    } else if (versions.empty() && IsKeyExist(bundleName)) {
        // A record without any cached version describes a bundle that is no longer held. It is
        // dropped, and the empty record leads to fetching the published one below.
        DeleteAssetBundleInfo(record);
        record = AssetBundleInfo::Empty();
    }
    if (record.IsEmpty() || isForceDownload) {
        AssetBundleInfo published = AssetBundleInfo::Empty();
        co_await DownloadManager::Instance().DownloadAssetBundleInfoRoutine(
            bundleURL, [&published](const AssetBundleInfo& info) { published = info; });
        // A record for another bundle would fetch, cache and record that one under this request,
        // and could unload a loaded bundle of its name.
        if (!published.IsEmpty() && published.bundleName != bundleName) {
            log::Warning(
                "AssetBundleDownloader.LoadBundleRoutine -> the record at '{}' names '{}', not '{}'.",
                bundleURL, published.bundleName, bundleName);
            published = AssetBundleInfo::Empty();
        }
        // This also replaces a usable stored record when a forced fetch brings nothing valid; the
        // load then ends with null rather than falling back to the cached version.
        record = published;
    }
    DownloadAssetBundleCallback result;
    if (!record.IsEmpty()) {
        co_await DownloadManager::Instance().DownloadAssetBundleRoutine(
            record, [&result](const DownloadAssetBundleCallback& r) { result = r; }, false, false);
    }
    Finish(result.isSuccessful ? result.downloadedAssetBundle : nullptr);
}

Routine AssetBundleManager::AssetBundleDownloader::LoadToMemoryRoutine() {
    // The bundle may have been loaded between the request and the start of this routine.
    if (AssetBundle bundle = GetAssetBundle(bundleName)) {
        Finish(bundle);
        co_return;
    }
    std::shared_ptr<device::WebRequest> request;
    try {
        request = ContentGet(bundleURL);
    } catch (const std::exception&) {
        // An exception while the request is being made is treated like a failed request, so the
        // callback still gets its null.
        request = nullptr;
    }
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    if (!request || request->Failed()) {
        log::Warning(
            "AssetBundleDownloader.DownloadAssetBundleAndLoadFromMemory -> task was faulted. This probably "
            "because "
            "user was not connected to internet.");
        Finish(nullptr);
        co_return;
    }
    std::string bytes = request->Body();
    if (bytes.empty()) {
        log::Warning(
            "AssetBundleDownloader.DownloadAssetBundleAndLoadFromMemory -> Download failed because, "
            "downloaded date "
            "return null or array of bytes with 0 length.");
        Finish(nullptr);
        co_return;
    }
    std::string error;
    auto archive = assets::BundleArchive::TryParse(std::move(bytes), &error);
    // The archive must carry the requested name, since AddLoadedBundle would otherwise file it
    // under another name and replace whatever was loaded there.
    if (!archive || archive->Name() != bundleName) {
        log::Warning(
            "AssetBundleDownloader.DownloadAssetBundleAndLoadFromMemory -> Failed to load asset bundle from "
            "byte "
            "array. Asset Bundle was null");
        Finish(nullptr);
        co_return;
    }
    auto bundle = std::make_shared<const assets::BundleArchive>(std::move(*archive));
    // Another loader may have added the same bundle during the wait. Its copy is kept, because
    // adding this one would unload the engine objects already taken from it.
    if (AssetBundle already = GetAssetBundle(bundleName)) {
        Finish(already);
        co_return;
    }
    AddLoadedBundle(bundle);
    Finish(bundle);
}

// ---- The unloader.

AssetBundleUnloader* AssetBundleUnloader::Instance() {
    return unloaderInstance.Get();
}

AssetBundleUnloader& AssetBundleUnloader::InstantiateMyself() {
    Runtime& runtime = Runtime::Current();
    SceneObject& object = runtime.CreateObject("AssetBundleUnloader");
    runtime.KeepAcrossLoads(object);
    return object.AddComponent<AssetBundleUnloader>();
}

// The first unloader takes the shared slot; a later one destroys its own object and leaves the
// slot alone.
void AssetBundleUnloader::OnCreate() {
    if (unloaderInstance.Get() && unloaderInstance.Get() != this) {
        Object().OwnerRuntime().Destroy(Object());
        return;
    }
    unloaderInstance = this;
}

void AssetBundleUnloader::OnDestroy() {
    // Only the registered unloader clears the slot, so the end of a rejected duplicate does not
    // unregister the first.
    if (unloaderInstance.Get() == this) {
        unloaderInstance = nullptr;
    }
}

void AssetBundleUnloader::UnloadAssetBundleWhen(std::function<bool()> predicate, std::string bundleName,
                                                bool unloadAll) {
    StartRoutine(UnloadWhenRoutine(std::move(predicate), std::move(bundleName), unloadAll));
}

Routine AssetBundleUnloader::UnloadWhenRoutine(std::function<bool()> predicate, std::string bundleName,
                                               bool unloadAll) {
    co_await Until(predicate);
    // The false leaves immortal bundles loaded even when the condition holds. A bundle already
    // unloaded during the wait is simply not found.
    AssetBundleManager::Unload(bundleName, unloadAll, false);
}

}  // namespace lark::content
