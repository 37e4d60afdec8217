/*
 * Decodes clips and line lists out of loaded bundles on first request and answers later requests
 * from two maps. One object, held for the run, implements the voice interface, and
 * InstallBundleAccess hands voice output a plain pointer to it. The maps do not watch the bundles,
 * so ForgetDecodedAssets has to follow each unload or replacement of a bundle.
 */
#include "content/bundles/content_bundle_access.h"

#include <map>

#include "content/bundles/asset_bundle_manager.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/wav/wav_utility.h"

namespace lark::content {
namespace {

class ContentBundleAccess final : public voice::BundleAccess {
public:
    device::ClipHandle GetClip(std::string_view bundleName, std::string_view clipName) override {
        const std::string key = std::string(bundleName) + "/" + std::string(clipName);
        // A hit is answered without asking whether the bundle is still loaded. Only successful
        // decodes are stored, so a clip requested before its bundle is loaded is looked up again
        // next time.
        if (const auto it = clips_.find(key); it != clips_.end()) {
            return it->second;
        }
        const AssetBundle bundle = AssetBundleManager::GetAssetBundle(bundleName);
        const assets::BundleAsset* asset =
            bundle ? bundle->Find(clipName, assets::AssetType::Audio) : nullptr;
        if (!asset) {
            return nullptr;
        }
        try {
            auto clip = std::make_shared<const device::AudioClip>(
                voice::WavUtility::ToAudioClip(bundle->Data(*asset), 0, std::string(clipName)));
            clips_[key] = clip;
            return clip;
        } catch (const std::exception& error) {
            log::Warning("ContentBundleAccess.GetClip - '{}' of '{}' is no clip: {}", clipName, bundleName,
                         error.what());
            return nullptr;
        }
    }

    bool IsBundleLoaded(std::string_view bundleName) override {
        return AssetBundleManager::IsBundleLoaded(bundleName);
    }

    std::vector<std::string> LoadedBundles() override { return AssetBundleManager::LoadedBundleNames(); }

    std::vector<std::shared_ptr<voice::KakinFlag>> LineLists(std::string_view bundleName) override {
        const std::string name(bundleName);
        if (const auto it = lists_.find(name); it != lists_.end()) {
            return it->second;
        }
        const AssetBundle bundle = AssetBundleManager::GetAssetBundle(bundleName);
        // Returns without storing anything; an empty entry made here would hide the lists once the
        // bundle is loaded.
        if (!bundle) {
            return {};
        }
        std::vector<std::shared_ptr<voice::KakinFlag>> lists;
        // A list that does not read is logged and skipped, and the others of the bundle are still
        // returned.
        for (const assets::BundleAsset* asset : bundle->FindAll(assets::AssetType::LineList)) {
            try {
                if (auto list = voice::KakinFlag::FromJson(ParseJson(bundle->Data(*asset)))) {
                    lists.push_back(std::move(list));
                }
            } catch (const std::exception& error) {
                log::Warning("ContentBundleAccess.LineLists - '{}' of '{}' does not read: {}", asset->name,
                             name, error.what());
            }
        }
        lists_[name] = lists;
        return lists;
    }

    // The slash ends the bundle name in a clip key: forgetting "c001" drops "c001/hello" but keeps
    // "c001_a/hello".
    void Forget(std::string_view bundleName) {
        lists_.erase(std::string(bundleName));
        const std::string prefix = std::string(bundleName) + "/";
        std::erase_if(clips_, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
    }

private:
    std::map<std::string, device::ClipHandle> clips_;
    std::map<std::string, std::vector<std::shared_ptr<voice::KakinFlag>>> lists_;
};

PerRun<std::shared_ptr<ContentBundleAccess>> access{};

}  // namespace

void InstallBundleAccess() {
    if (!access.Get()) {
        access = std::make_shared<ContentBundleAccess>();
    }
    // Checked apart from the creation above, so a repeated call also puts this object back when
    // voice output points elsewhere.
    if (voice::Bundles() != access.Get().get()) {
        voice::SetBundles(access.Get().get());
    }
}

void ForgetDecodedAssets(std::string_view bundleName) {
    if (access.Get()) {
        access.Get()->Forget(bundleName);
    }
}

}  // namespace lark::content
