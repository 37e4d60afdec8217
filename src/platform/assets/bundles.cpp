#include "platform/assets/bundles.h"

#include "platform/core/log.h"
#include "platform/scene/runtime.h"

namespace lark::assets {

Bundle::Bundle(BundleArchive archive, device::Pictures* pictures, AudioDecoder* decoder)
    : archive_(std::move(archive)), pictures_(pictures), decoder_(decoder) {}

namespace {

// Loaded bundles are not shared between threads; a worker asks the main thread (and waits).
void RequireMainThread() {
    if (Runtime::Exists() && !Runtime::Current().IsMainThread()) {
        throw std::logic_error("loaded bundles belong to the main thread; post the lookup there");
    }
}

}  // namespace

Ref<Asset> Bundle::LoadAny(std::string_view name, Kind kind) {
    RequireMainThread();
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return Ref<Asset>(it->second.get());
    }
    const BundleAsset* entry = archive_.Find(name);
    if (entry == nullptr) {
        return {};
    }
    const Kind stored = entry->type == AssetType::Picture ? Kind::Picture
                        : entry->type == AssetType::Audio ? Kind::Audio
                                                          : Kind::Text;
    if (stored != kind || (kind == Kind::Picture && pictures_ == nullptr) ||
        (kind == Kind::Audio && (decoder_ == nullptr || !*decoder_))) {
        return {};
    }
    std::unique_ptr<Asset> asset;
    try {
        std::string data = archive_.Data(*entry);
        const auto bytes = std::as_bytes(std::span(data.data(), data.size()));
        if (kind == Kind::Picture) {
            asset = std::make_unique<Picture>(entry->name, *pictures_, bytes);
        } else if (kind == Kind::Audio) {
            asset = std::make_unique<AudioClipAsset>(entry->name, (*decoder_)(bytes, entry->name));
        } else {
            asset = std::make_unique<TextAsset>(entry->name, entry->type, std::move(data));
        }
    } catch (const std::exception& error) {
        log::Warning("bundle {}: asset {} cannot be read: {}", Name(), entry->name, error.what());
        return {};
    }
    Ref<Asset> ref(asset.get());
    loaded_.emplace(entry->name, std::move(asset));
    return ref;
}

Bundles::Bundles(Runtime& runtime) : runtime_(runtime) {}

Bundles& Bundles::Of(Runtime& runtime) {
    if (auto* bundles = runtime.Service<Bundles>()) {
        return *bundles;
    }
    return runtime.SetService(std::make_shared<Bundles>(runtime));
}

Ref<Bundle> Bundles::LoadArchive(BundleArchive archive) {
    RequireMainThread();
    if (bundles_.contains(archive.Name())) {
        throw BundleError("the bundle \"" + archive.Name() + "\" is loaded already; unload it first");
    }
    auto bundle = std::make_unique<Bundle>(std::move(archive), runtime_.Device().pictures, &decoder_);
    Ref<Bundle> ref(bundle.get());
    bundles_.emplace(bundle->Name(), std::move(bundle));
    return ref;
}

Ref<Bundle> Bundles::LoadFromMemory(std::string bytes) {
    return LoadArchive(BundleArchive::Parse(std::move(bytes)));
}

Ref<Bundle> Bundles::LoadFromFile(const std::filesystem::path& path) {
    return LoadArchive(BundleArchive::ReadFile(path));
}

Ref<Bundle> Bundles::Find(std::string_view name) const {
    RequireMainThread();
    auto it = bundles_.find(name);
    return it == bundles_.end() ? Ref<Bundle>() : Ref<Bundle>(it->second.get());
}

std::vector<Ref<Bundle>> Bundles::Loaded() const {
    std::vector<Ref<Bundle>> all;
    for (const auto& [name, bundle] : bundles_) {
        all.emplace_back(bundle.get());
    }
    return all;
}

void Bundles::Unload(std::string_view name, bool unloadAssets) {
    RequireMainThread();
    auto it = bundles_.find(name);
    if (it == bundles_.end()) {
        return;
    }
    if (!unloadAssets) {
        for (auto& [assetName, asset] : it->second->loaded_) {
            kept_.push_back(std::move(asset));
        }
        it->second->loaded_.clear();
    }
    bundles_.erase(it);
}

}  // namespace lark::assets
