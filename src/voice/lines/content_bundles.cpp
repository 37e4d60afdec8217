/*
 * Serves clips and line lists out of the loaded asset bundles. GetClip and LineLists both go
 * through Current, which compares the archive loaded now with the one its entry was built from, so
 * nothing cached from an earlier load is returned. Bundles prefers an access set through
 * SetBundles and otherwise hands out one ContentBundles made on first use.
 */
#include <map>
#include <mutex>

#include "content/bundles/asset_bundle_manager.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/wav/wav_utility.h"

namespace lark::voice {

namespace {

// The loaded bundles as voice output sees them. Line lists and clips are read once per loaded
// bundle and kept while that bundle stays loaded, so that the catalogue's lines stay the same
// objects; once the bundle goes, so do they.
class ContentBundles final : public BundleAccess {
public:
    device::ClipHandle GetClip(std::string_view bundleName, std::string_view clipName) override {
        Entry* entry = Current(bundleName);
        if (entry == nullptr) {
            return nullptr;
        }
        auto it = entry->clips.find(std::string(clipName));
        if (it != entry->clips.end()) {
            return it->second;
        }
        device::ClipHandle clip;
        if (const auto* asset = entry->archive->Find(clipName, assets::AssetType::Audio)) {
            try {
                clip = std::make_shared<const device::AudioClip>(
                    WavUtility::ToAudioClip(entry->archive->Data(*asset), 0, std::string(clipName)));
            } catch (const std::exception& error) {
                log::Error("ContentBundles.GetClip - the clip {} of {} cannot be read | error : {}", clipName,
                           bundleName, error.what());
            }
        }
        // A missing or unreadable clip is stored as null too, so it is looked up and logged once
        // per load, not on every call.
        entry->clips.emplace(std::string(clipName), clip);
        return clip;
    }

    bool IsBundleLoaded(std::string_view bundleName) override {
        return content::AssetBundleManager::IsBundleLoaded(bundleName);
    }

    std::vector<std::string> LoadedBundles() override {
        return content::AssetBundleManager::LoadedBundleNames();
    }

    std::vector<std::shared_ptr<KakinFlag>> LineLists(std::string_view bundleName) override {
        Entry* entry = Current(bundleName);
        if (entry == nullptr) {
            return {};
        }
        if (!entry->listsRead) {
            // Set before reading, so a list that fails is not tried again on the next call; the
            // try inside the loop keeps the other lists.
            entry->listsRead = true;
            for (const auto* asset : entry->archive->FindAll(assets::AssetType::LineList)) {
                try {
                    entry->lists.push_back(KakinFlag::FromJson(ParseJson(entry->archive->Data(*asset))));
                } catch (const std::exception& error) {
                    log::Error("ContentBundles.LineLists - {} of {} cannot be read | error : {}", asset->name,
                               bundleName, error.what());
                }
            }
        }
        return entry->lists;
    }

private:
    // What was read from one load of a bundle; archive tells which load that was.
    struct Entry {
        content::AssetBundle archive;
        bool listsRead = false;
        std::vector<std::shared_ptr<KakinFlag>> lists;
        std::map<std::string, device::ClipHandle> clips;
    };

    // The entry of the bundle loaded now; a bundle unloaded or loaded anew starts afresh.
    Entry* Current(std::string_view bundleName) {
        const std::string name(bundleName);
        content::AssetBundle loaded = content::AssetBundleManager::GetAssetBundle(bundleName);
        if (!loaded) {
            entries.erase(name);
            return nullptr;
        }
        Entry& entry = entries[name];
        // A just created entry has no archive yet and differs as well, so a first load and a
        // reload take the same path. The assignment drops the cached lists and clips; whoever
        // still shares them keeps them alive.
        if (entry.archive != loaded) {
            entry = Entry{loaded, false, {}, {}};
        }
        // The pointer stays valid until this entry is erased, as std::map does not move its
        // elements when others come or go.
        return &entry;
    }

    std::map<std::string, Entry> entries;
};

PerRun<BundleAccess*> installed{nullptr};
PerRun<std::shared_ptr<ContentBundles>> content;

}  // namespace

BundleAccess* Bundles() {
    // An installed access goes before the real bundles; SetBundles(nullptr) brings those back.
    if (installed.Get()) {
        return installed.Get();
    }
    if (!content.Get()) {
        content = std::make_shared<ContentBundles>();
    }
    return content.Get().get();
}

void SetBundles(BundleAccess* access) {
    installed = access;
}

}  // namespace lark::voice
