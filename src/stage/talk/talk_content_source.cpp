/*
 * Puts the content layer's bundle, download, catalogue and update services behind the one
 * interface the talk code uses. The class keeps no state of its own: each query reads the shared
 * managers afresh, and each load passes its outcome to the caller's callback as a plain success
 * flag. Downloads run in two steps, first the bundle's info and then the bundle, and an empty info
 * ends the chain with a failure. The callbacks capture only values and never the object, so they
 * do not depend on its lifetime.
 */
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/items/item_data.h"
#include "content/s3.h"
#include "content/update/home_bundle_updater.h"
#include "content/version/version_updater.h"
#include "platform/core/log.h"
#include "stage/talk/talk_data_loader.h"
#include "voice/lines/use_description_set.h"

namespace lark::stage::talk {
namespace {

using content::AssetBundle;
using content::AssetBundleManager;

// Adapts a success callback to the manager's bundle callback: a null bundle becomes false, any
// other true. The bundle itself is not passed on, so callers reach its content by name.
content::AssetBundleAction Delivered(TalkContentSource::Done done) {
    return [done = std::move(done)](AssetBundle bundle) { done(bundle != nullptr); };
}

class ContentSource final : public TalkContentSource {
public:
    std::optional<Character> CurrentCharacter() const override {
        const auto current = content::CharacterAsset::CurrentCharacter();
        if (!current) {
            return std::nullopt;
        }
        return Character{current->characterID, current->FunctionBundleName(),
                         current->FunctionBundleScriptName(), current->FunctionScriptURL(),
                         current->FreeScenarioBundleName()};
    }

    // Returns the first monthly set of the character in catalogue order. No catalogue and no
    // matching set both give nullopt, so the caller cannot tell them apart.
    std::optional<MonthlySet> MonthlyVoiceSet(const std::string& characterID) const override {
        const auto sets = content::ItemCatalog::GetAllItemDataByType<content::VoiceSet>();
        if (!sets) {
            return std::nullopt;
        }
        for (const auto& set : *sets) {
            if (set->ItemType() == content::ItemMaster::ItemType::Getsugaku &&
                set->characterID == characterID) {
                return MonthlySet{set->bundleName, set->characterID};
            }
        }
        return std::nullopt;
    }

    bool VersionCheckEnded() const override {
        using State = content::VersionUpdater::State;
        const auto* updater = content::VersionUpdater::instance();
        // Without an updater there is nothing to wait for, so the check counts as ended; returning
        // false would hold up a caller that waits for the end.
        if (!updater) {
            return true;
        }
        const State state = updater->VersionUpdateState();
        // YES and NO count as ended because the user has answered by then. WaitingForUserInput
        // does not, and VersionCheckAsksUser reports it separately.
        return state == State::VersionIsUpToDate || state == State::YES || state == State::NO;
    }

    bool VersionCheckAsksUser() const override {
        const auto* updater = content::VersionUpdater::instance();
        return updater &&
               updater->VersionUpdateState() == content::VersionUpdater::State::WaitingForUserInput;
    }

    void ResetLineCatalogue() override { voice::UseDescriptionSet::ResetUseDescDic(); }
    void AddLines(const std::string& bundleName) override {
        voice::UseDescriptionSet::AddSpeakPartToUseDescDic(AssetBundleManager::GetAssetBundle(bundleName));
    }

    bool IsLoaded(const std::string& bundleName) const override {
        return AssetBundleManager::IsBundleLoaded(bundleName);
    }
    bool IsCached(const std::string& bundleName) const override {
        return AssetBundleManager::IsBundleCached(bundleName);
    }
    void Unload(const std::string& bundleName) override {
        AssetBundleManager::Unload(bundleName, true, false);
    }

    // The character id is derived from the bundle name here, whereas VoiceAddress takes it from
    // the caller.
    std::string ScriptAddress(const std::string& bundleName) const override {
        return content::S3::GetScriptData(bundleName,
                                          AssetBundleManager::GetCharaterIDFromBundleName(bundleName));
    }
    std::string VoiceAddress(const std::string& bundleName, const std::string& characterID) const override {
        return content::S3::GetVoiceData(bundleName, characterID);
    }

    void Load(const std::string& bundleName, const std::string& url, Done done) override {
        AssetBundleManager::LoadAssetBundle(bundleName, url, Delivered(std::move(done)), false);
    }
    void LoadFromCacheOrDownload(const std::string& bundleName, const std::string& url, Done done) override {
        AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(bundleName, url,
                                                                               Delivered(std::move(done)));
    }

    // Takes one of three routes. A bundle that is not cached is loaded from the streaming assets;
    // a cached one with a stored record is downloaded by that record; a cached one without a
    // record has its info fetched first and then follows the same download.
    void LoadRecordedVersion(const std::string& bundleName, const std::string& characterID,
                             Done done) override {
        if (!AssetBundleManager::IsBundleCached(bundleName)) {
            // Moving the callback is fine here because this branch returns; withRecord below needs
            // it intact and takes its own copy.
            AssetBundleManager::LoadAssetBundleFromStreamingAsset(bundleName, Delivered(std::move(done)));
            return;
        }
        // An empty record can never be brought up to date: the load ends there instead of waiting.
        auto withRecord = [done](content::AssetBundleInfo info) {
            // Checked before the info is moved into the download. With a stored but empty record,
            // done(false) runs before LoadRecordedVersion returns, so callers must be ready for an
            // immediate answer.
            if (info.IsEmpty()) {
                log::Warning("no record of the voice bundle to bring up to date");
                done(false);
                return;
            }
            content::DownloadManager::Instance().DownloadAssetBundle(
                std::move(info),
                [done](content::DownloadAssetBundleCallback result) { done(result.isSuccessful); }, false,
                false);
        };
        // Both branches end in the same lambda: called directly with the stored record, or handed
        // over as the callback of the info request.
        if (AssetBundleManager::IsKeyExist(bundleName)) {
            withRecord(AssetBundleManager::LoadAssetBundleInfo(bundleName));
        } else {
            content::DownloadManager::Instance().DownloadAssetBundleInfo(
                content::S3::GetVoiceData(bundleName, characterID), std::move(withRecord));
        }
    }

    void CheckForUpdate() override { content::Home_BundleUpdater::Instance().CheckForUpdate(); }
    bool IsUpdateChecking() const override {
        // Uses the accessor that may give null, so asking before an updater exists answers "not
        // checking".
        const auto* updater = content::Home_BundleUpdater::instance();
        return updater && updater->IsChecking();
    }

    std::optional<std::string> TextAsset(const std::string& bundleName,
                                         const std::string& asset) const override {
        return AssetBundleManager::GetAsset(bundleName, asset, assets::AssetType::Text);
    }

    // Asks for the file size first and for the info only once the size has arrived, then calls
    // back once with both. The size is passed on as received, even when the flag says that no info
    // was found.
    void VoiceBundleOffer(const std::string& bundleName, const std::string& characterID,
                          std::function<void(std::int64_t, bool)> done) override {
        auto& downloads = content::DownloadManager::Instance();
        const std::string url = content::S3::GetVoiceData(bundleName, characterID);
        downloads.GetDownloadFileSize(url, [url, done](std::int64_t size) {
            content::DownloadManager::Instance().DownloadAssetBundleInfo(
                url, [size, done](content::AssetBundleInfo info) { done(size, !info.IsEmpty()); });
        });
    }

    // Always fetches the info anew and never looks at a stored record, unlike LoadRecordedVersion.
    // The callback gets false when either step fails: an empty info, or a download that reports no
    // success.
    void DownloadVoiceBundle(const std::string& bundleName, const std::string& characterID,
                             Done done) override {
        content::DownloadManager::Instance().DownloadAssetBundleInfo(
            content::S3::GetVoiceData(bundleName, characterID), [done](content::AssetBundleInfo info) {
                if (info.IsEmpty()) {
                    done(false);
                    return;
                }
                content::DownloadManager::Instance().DownloadAssetBundle(
                    std::move(info),
                    [done](content::DownloadAssetBundleCallback result) { done(result.isSuccessful); }, true,
                    false);
            });
    }
};

}  // namespace

// The caller owns the result. Since the source holds no data, separate instances behave alike and
// see the same shared managers.
std::unique_ptr<TalkContentSource> NewTalkContentSource() {
    return std::make_unique<ContentSource>();
}

}  // namespace lark::stage::talk
