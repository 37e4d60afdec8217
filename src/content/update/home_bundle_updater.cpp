/*
 * Checks the current character's content against the server and, after a single yes from the user,
 * downloads what is outdated or missing. CheckForUpdate starts a routine that waits for two lists,
 * outdated bundles from BundleUpdater and outdated backgrounds, and then tests the speech files.
 * ShowDialog adds up the sizes, waits for a free screen, asks, and fetches bundles, backgrounds
 * and speech data in that order, reloading the line scripts before the speech data. Both updaters
 * are scene components reached through non-owning pointers, and they destroy their own objects
 * when their routine ends. Callbacks pass results to the waiting routines through shared flags and
 * counters.
 */
#include "content/update/home_bundle_updater.h"

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "foundation/save_data/reachability.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

// Points to the live component without owning it: Instance() sets it and OnDestroy clears it, so
// it is null before the first use and again after a check has ended.
PerRun<Home_BundleUpdater*> homeUpdater{nullptr};
PerRun<BundleUpdater*> bundleUpdater{nullptr};

}  // namespace

// ---- The home screen's updater.

Home_BundleUpdater* Home_BundleUpdater::instance() {
    // A plain lookup that can return null. Unlike Instance() it creates nothing, so it suits
    // callers that only ask whether an updater exists.
    return homeUpdater.Get();
}

Home_BundleUpdater& Home_BundleUpdater::Instance() {
    if (!homeUpdater.Get()) {
        homeUpdater = &Runtime::Current().CreateObject(kObjectName).AddComponent<Home_BundleUpdater>();
    }
    return *homeUpdater.Get();
}

void Home_BundleUpdater::OnDestroy() {
    // The comparison keeps a late OnDestroy of an older updater from clearing the pointer to a
    // newer one.
    if (homeUpdater.Get() == this) {
        homeUpdater = nullptr;
    }
}

bool Home_BundleUpdater::CheckForUpdate() {
    // checking_ is set before the routine starts and is not set back, so one updater makes one
    // check in its life and later calls change nothing. The result is true in either case.
    if (!checking_) {
        checking_ = true;
        StartRoutine(CheckForUpdateRoutine());
    }
    return checking_;
}

Routine Home_BundleUpdater::CheckForUpdateRoutine() {
    // The optional tells an answer that has not come yet from an answer with an empty list, so a
    // check that finds nothing outdated still ends the wait below.
    auto bundles = std::make_shared<std::optional<std::vector<AssetBundleInfo>>>();
    auto haikeis = std::make_shared<std::optional<std::vector<HaikeiInfo>>>();
    BundleUpdater::CreateInstance(
        [bundles](std::vector<AssetBundleInfo> list) { *bundles = std::move(list); });
    neighbour::FindOutdatedBackgrounds(
        [haikeis](std::vector<HaikeiInfo> list) { *haikeis = std::move(list); });
    co_await Until([bundles, haikeis] { return bundles->has_value() && haikeis->has_value(); });
    // A background whose header request failed is not outdated.
    std::vector<HaikeiInfo> outdatedHaikeis;
    for (HaikeiInfo& info : **haikeis) {
        if (!info.isFailed()) {
            outdatedHaikeis.push_back(std::move(info));
        }
    }
    const auto character = CharacterAsset::CurrentCharacter();
    // Without a character both flags are false, so ShowDialog is entered, but it makes the same
    // character test and returns before asking anything.
    const bool dicExists = character && neighbour::IsTTSDataExist(character->TTSDataDicFileName());
    const bool voiceExists = character && neighbour::IsTTSDataExist(character->TTSDataVoiceFileName());
    if (!(*bundles)->empty() || !outdatedHaikeis.empty() || !dicExists || !voiceExists) {
        co_await ShowDialog(std::move(**bundles), std::move(outdatedHaikeis), dicExists, voiceExists);
    }
    // Reached whether the user refused, a bundle failed or everything was downloaded. Destroying
    // the object ends this updater, and a later Instance() call makes a new one that can check
    // again.
    Object().OwnerRuntime().Destroy(Object());
}

Routine Home_BundleUpdater::ShowDialog(std::vector<AssetBundleInfo> bundles, std::vector<HaikeiInfo> haikeis,
                                       bool dicExists, bool voiceExists) {
    const auto character = CharacterAsset::CurrentCharacter();
    if (!character) {
        co_return;
    }
    // 1: the total size; an unknown size adds nothing.
    auto total = std::make_shared<std::int64_t>(0);
    // Counts the size requests still open. Every reply lowers it, even when the size is unknown:
    // replies of 3000000, -1 and 500000 bytes leave a count of 0 and a total of 3500000.
    auto pending = std::make_shared<int>(0);
    for (const AssetBundleInfo& info : bundles) {
        if (info.IsEmpty()) {
            continue;
        }
        ++*pending;
        DownloadManager::Instance().GetDownloadFileSize(info.URL(), [total, pending](std::int64_t size) {
            *total += std::max<std::int64_t>(size, 0);
            --*pending;
        });
    }
    for (const HaikeiInfo& info : haikeis) {
        *total += std::max<std::int64_t>(info.FileSizeInBytes(), 0);
    }
    // The background sizes came with their records, so only the bundle requests are waited for.
    // With no bundles the count is already 0 and this passes.
    co_await Until([pending] { return *pending <= 0; });
    if (!dicExists) {
        co_await DownloadManager::Instance().GetDownloadFileSizeRoutine(
            character->TTSDataDicURL(),
            [total](std::int64_t size) { *total += std::max<std::int64_t>(size, 0); });
    }
    // The speech-data download reads the voice archive's checksum before it fetches the
    // dictionary, so a missing dictionary brings the voice archive with it.
    if (!voiceExists || !dicExists) {
        co_await DownloadManager::Instance().GetDownloadFileSizeRoutine(
            character->TTSDataVoiceURL(),
            [total](std::int64_t size) { *total += std::max<std::int64_t>(size, 0); });
    }
    // 2 to 4: the screen must be free.
    co_await While([] { return neighbour::IsScreenBusy(); });
    // When the home menu does not close, the routine ends before the question and nothing is
    // downloaded.
    if (!neighbour::CloseHomeMenu()) {
        co_return;
    }
    // 5 and 6: the question.
    auto download = std::make_shared<bool>(false);
    // A second flag is needed because a refusal must end the wait too: yes sets both flags, no
    // sets only this one.
    auto answered = std::make_shared<bool>(false);
    DownloadAssetBundleDialog& dialog = DownloadAssetBundleDialog::CreateInstance(static_cast<float>(*total));
    dialog.SetDialogTextToUpdateData();
    dialog.Open(
        [download, answered] {
            *download = true;
            *answered = true;
        },
        [answered] { *answered = true; });
    co_await Until([answered] { return *answered; });
    if (!*download) {
        co_return;
    }
    // 7 to 9: bundles, backgrounds, lines.
    auto failed = std::make_shared<bool>(false);
    co_await DownloadBundles(std::move(bundles), failed);
    // One failed bundle ends the update here; backgrounds, scripts, speech data and the greeting
    // are all left out.
    if (*failed) {
        co_return;
    }
    co_await DownloadHaikeis(std::move(haikeis));
    // Runs after the bundle downloads so that the lines come from the new scripts. It starts loads
    // without waiting for them, which is why the next step waits for the function bundle.
    ReloadScript();
    const std::string functionBundle = character->FunctionBundleName();
    co_await Until([functionBundle] { return AssetBundleManager::IsBundleLoaded(functionBundle); });
    // 11: the speech data, then the greeting.
    if (!dicExists || !voiceExists) {
        auto done = std::make_shared<bool>(false);
        const std::string voiceFile = character->TTSDataVoiceFileName();
        const std::string dicFile = character->TTSDataDicFileName();
        // A flag stands in for the dictionary's address when that file is already on the device;
        // the voice address is passed in both cases.
        neighbour::DownloadSpeechData(
            dicExists ? std::string(kTtsDicIsFileExistFlag) : character->TTSDataDicURL(),
            character->TTSDataVoiceURL(), [done, voiceFile, dicFile](bool ok) {
                // The engine restarts only after a successful download, but done is set either
                // way, so a failed one does not hold back the greeting.
                if (ok) {
                    neighbour::RestartSpeechEngine(voiceFile, dicFile);
                }
                *done = true;
            });
        co_await Until([done] { return *done; });
    }
    neighbour::RebootGreeting();
}

// Handles one bundle at a time: unload it if it is in memory, download it, wait for the result.
// The first failure sets the caller's flag and leaves the remaining bundles as they are.
Routine Home_BundleUpdater::DownloadBundles(std::vector<AssetBundleInfo> bundles,
                                            std::shared_ptr<bool> failed) {
    for (const AssetBundleInfo& info : bundles) {
        if (info.IsEmpty()) {
            continue;
        }
        const bool inUse =
            neighbour::ActiveCostume(CharacterAsset::CurrentCharacter()->characterID) == info.bundleName;
        // Stays empty when the bundle was not loaded; InitPresenter then receives a default Vec2.
        std::optional<Vec2> position;
        if (AssetBundleManager::IsBundleLoaded(info.bundleName)) {
            if (inUse) {
                // The presenter is reset a frame before the unload because the costume on show
                // belongs to this bundle. The position it returns is kept until the download is
                // over.
                position = neighbour::ResetPresenter();
                co_await NextFrame();
            }
            AssetBundleManager::Unload(info.bundleName, true, true);
        }
        auto done = std::make_shared<bool>(false);
        DownloadManager::Instance().DownloadAssetBundle(
            info,
            [done, failed, inUse, position](const DownloadAssetBundleCallback& result) {
                if (!result.isSuccessful) {
                    *failed = true;
                }
                // Runs after a failed download too, since the presenter may have been reset above
                // and has to be set up again.
                if (inUse) {
                    neighbour::InitPresenter(position.value_or(Vec2{}));
                }
                *done = true;
            },
            true, true);
        co_await Until([done] { return *done; });
        if (*failed) {
            co_return;
        }
    }
}

Routine Home_BundleUpdater::DownloadHaikeis(std::vector<HaikeiInfo> haikeis) {
    const std::string id = CharacterAsset::CurrentCharacter()->characterID;
    // Read once before the loop, so every background is compared with the choice as it stood at
    // the start.
    const HaikeiInfo chosen = neighbour::CurrentHaikeiInfo(id);
    for (const HaikeiInfo& info : haikeis) {
        const std::string name = info.bundleID();
        auto arrived = std::make_shared<std::optional<Texture>>();
        co_await DownloadManager::Instance().DownloadSpriteRoutine(
            info.url.value_or(""), [arrived](Texture picture) { *arrived = std::move(picture); }, true, true);
        // A callback that never came and one that brought a null texture both give null here, so
        // one test covers both.
        const Texture picture = arrived->value_or(nullptr);
        if (!picture) {
            // Not recorded, so that the next check offers it again.
            continue;
        }
        // The picture is saved before its record is added, so the record never precedes its
        // picture.
        DownloadManager::SaveTexture2DToPhoneStorage(name, picture, true);
        neighbour::AddHaikeiInfo(info);
        // Only the chosen background needs to be shown again; the others are just stored.
        if (name == chosen.bundleID()) {
            neighbour::ShowBackground(id, picture);
        }
    }
}

// Rebuilds the line catalogue from the character's free scenario script, the paid one if it has a
// name, and the function script. Loads add their lines from callbacks, so lines can still arrive
// after this method has returned.
void Home_BundleUpdater::ReloadScript() {
    const auto character = CharacterAsset::CurrentCharacter();
    if (!character) {
        return;
    }
    // Comes first because every step below only adds lines; the old ones would otherwise remain
    // beside the new.
    neighbour::ResetLineCatalogue();
    std::vector<std::string> scripts = {
        AssetBundleManager::GetBundleNameScript(character->FreeScenarioBundleName())};
    if (const std::string monthly = character->PaidScenarioScriptName(); !monthly.empty()) {
        scripts.push_back(monthly);
    }
    for (const std::string& script : scripts) {
        // Unloaded first so that the load below does not meet the copy already in memory.
        AssetBundleManager::Unload(script, true, false);
        AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(
            script, S3::GetScriptData(script, AssetBundleManager::GetCharaterIDFromBundleName(script)),
            [](AssetBundle bundle) {
                if (bundle) {
                    neighbour::AddLinesFromBundle(bundle->Name());
                }
            });
    }
    if (!AssetBundleManager::IsBundleLoaded(character->FunctionBundleName())) {
        AssetBundleManager::LoadAssetBundle(character->FunctionBundleName(), character->FunctionVoiceURL());
    }
    const std::string functionScript = character->FunctionBundleScriptName();
    // A script already in memory gives its lines at once. Otherwise they follow when the load
    // ends, and a null bundle adds none.
    if (AssetBundleManager::IsBundleLoaded(functionScript)) {
        neighbour::AddLinesFromBundle(functionScript);
    } else {
        AssetBundleManager::LoadAssetBundle(functionScript, character->FunctionScriptURL(),
                                            [](AssetBundle bundle) {
                                                if (bundle) {
                                                    neighbour::AddLinesFromBundle(bundle->Name());
                                                }
                                            });
    }
}

// ---- Outdated bundles.

BundleUpdater* BundleUpdater::Instance() {
    // Returns null while no check is registered. It never creates one, unlike
    // Home_BundleUpdater::Instance().
    return bundleUpdater.Get();
}

BundleUpdater& BundleUpdater::CreateInstance(
    std::function<void(std::vector<AssetBundleInfo>)> outdatedBundles) {
    Runtime& runtime = Runtime::Current();
    // At most one check is registered: a running one is destroyed and its pointer cleared before
    // the replacement is made.
    if (BundleUpdater* running = bundleUpdater.Get()) {
        runtime.Destroy(running->Object());
        bundleUpdater = nullptr;
    }
    SceneObject& object = runtime.CreateObject(kObjectName);
    runtime.KeepAcrossLoads(object);
    auto& updater = object.AddComponent<BundleUpdater>();
    bundleUpdater = &updater;
    // Set before the routine starts, because the routine takes the callback from this field at its
    // end.
    updater.outdatedBundles_ = std::move(outdatedBundles);
    updater.StartRoutine(updater.CheckForUpdateRoutine());
    return updater;
}

void BundleUpdater::OnDestroy() {
    // CreateInstance may have registered a successor by now; the comparison leaves that pointer
    // alone.
    if (bundleUpdater.Get() == this) {
        bundleUpdater = nullptr;
    }
}

Routine BundleUpdater::CheckForUpdateRoutine() {
    // There is no limit on the tries. Offline, the loop asks again 0.5 seconds after each negative
    // answer, and the home updater's routine waits as long.
    while (true) {
        Task<bool> check = foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
        co_await Until([check] { return check.IsDone(); });
        // The fault test stands first so that Result() is not read from a faulted task.
        if (!check.IsFaulted() && check.Result()) {
            break;
        }
        if (check.IsFaulted()) {
            log::Info(
                "BundleUpdater.CheckForUpdateRoutine - isConnectedToInternet task was faulted. This probably "
                "because user was not connected to internet.");
        } else {
            log::Info(
                "BundleUpdater.CheckForUpdateRoutine - isConnectedToInternet task return false. I dont know "
                "what cause this");
        }
        co_await Seconds(kRetryDelay);
    }
    log::Info("BundleUpdater.CheckForUpdateRoutine - Start!");
    const auto character = CharacterAsset::CurrentCharacter();
    auto arrived = std::make_shared<std::vector<AssetBundleInfo>>();
    auto pending = std::make_shared<int>(0);
    auto fetch = [arrived, pending](const std::string& url) {
        // Raised once per request and lowered by every reply, empty ones included, so that a
        // bundle without a record cannot keep the wait below from ending.
        ++*pending;
        DownloadManager::Instance().DownloadAssetBundleInfo(url,
                                                            [arrived, pending](const AssetBundleInfo& info) {
                                                                if (!info.IsEmpty()) {
                                                                    arrived->push_back(info);
                                                                }
                                                                --*pending;
                                                            });
    };
    if (character) {
        const std::string id = character->characterID;
        // These four requests are made for any character. One costume and one voice set on the
        // device add one and two more, which makes 7.
        fetch(character->FunctionVoiceURL());
        fetch(character->FunctionScriptURL());
        fetch(character->FreeScenarioVoiceURL());
        fetch(character->FreeScenarioScriptURL());
        for (const auto& item : ItemCatalog::GetAllItemData()) {
            if (item->characterID != id) {
                continue;
            }
            const std::string& name = item->bundleName;
            // An item that is neither shipped nor cached is not on the device, so there is no copy
            // to update.
            if (!AssetBundleManager::IsBundleExistOnStreamingAssetsFolder(name) &&
                !AssetBundleManager::IsBundleCached(name)) {
                log::Info("BundleUpdater.CheckForUpdateRoutine - {} was not cached.", name);
                continue;
            }
            if (std::dynamic_pointer_cast<Costume>(item)) {
                fetch(S3::GetLive2D(name, id));
            } else if (std::dynamic_pointer_cast<VoiceSet>(item)) {
                fetch(S3::GetVoiceData(name, id));
                fetch(S3::GetScriptData(AssetBundleManager::GetBundleNameScript(name), id));
            }
        }
    }
    co_await Until([pending] { return *pending <= 0; });
    std::vector<AssetBundleInfo> outdated;
    for (const AssetBundleInfo& published : *arrived) {
        // The stored record takes precedence, and the shipped one serves a bundle that has none.
        // With neither, own stays empty and its hash is compared as it is.
        AssetBundleInfo own = AssetBundleManager::LoadAssetBundleInfo(published.bundleName);
        if (own.IsEmpty()) {
            if (auto shipped = AssetBundleManager::ShippedAssetBundleInfo(published.bundleName)) {
                own = *shipped;
            } else {
                log::Info(
                    "BundleUpdater.CheckForUpdateRoutine - Failed to get bundle json from Resources Folder. "
                    "BundleName "
                    ": {}",
                    published.bundleName);
            }
        }
        if (own.Hash() != published.Hash()) {
            log::Info("BundleUpdater.CheckForUpdateRoutine - Add {} to outdatedbundles list.",
                      published.bundleName);
            // The published record is listed, not the local one, because the download works from
            // the server's data.
            outdated.push_back(published);
        } else {
            log::Info("BundleUpdater.CheckForUpdateRoutine - {} is up to date.", published.bundleName);
        }
    }
    log::Info("BundleUpdater.CheckForUpdateRoutine - Total outdated bundles are {}.", outdated.size());
    // Moved to a local so that the call below does not touch a member of an object already given
    // to Destroy. The pointer is cleared first, so the callback finds no check registered.
    auto handOver = std::move(outdatedBundles_);
    bundleUpdater = nullptr;
    Object().OwnerRuntime().Destroy(Object());
    if (handOver) {
        handOver(std::move(outdated));
    }
}

// ---- The basic voice bundle.

void BundleLoader::OnStart() {
    // Without a current character nothing is loaded.
    if (const auto character = CharacterAsset::CurrentCharacter()) {
        AssetBundleManager::LoadAssetBundle(
            character->FunctionBundleName(),
            S3::GetVoiceData(character->FunctionBundleName(), character->characterID));
    }
}

}  // namespace lark::content
