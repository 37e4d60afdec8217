#pragma once
// Loaded bundles: the engine's side of the bundle archives. A loaded bundle hands out its assets
// by name, each made once and held by Ref; unloading the bundle with its assets ends them (every
// Ref to them tests false), unloading it without them leaves the assets that were taken out alive
// for the rest of the run. Bundles are for the main thread: called from a worker, every operation
// throws std::logic_error, and the worker posts its lookup to the main thread instead.
//
//   Ref<Bundle> bundle = Bundles::Of(runtime).LoadFromFile(path);
//   Ref<TextAsset> lines = bundle->Load<TextAsset>("lines/morning");
//   Bundles::Of(runtime).Unload("c001_voice", true);
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/bundle_archive.h"
#include "platform/assets/picture.h"
#include "platform/device/audio.h"

namespace lark {
class Runtime;
}

namespace lark::assets {

// Text, JSON, models, motions, line lists and raw bytes: the asset's bytes as they are.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, AssetType type, std::string bytes)
        : Asset(std::move(name)), type_(type), bytes_(std::move(bytes)) {}
    AssetType Type() const { return type_; }
    const std::string& Text() const { return bytes_; }

private:
    AssetType type_;
    std::string bytes_;
};

class AudioClipAsset final : public Asset {
public:
    AudioClipAsset(std::string name, device::ClipHandle clip)
        : Asset(std::move(name)), clip_(std::move(clip)) {}
    const device::ClipHandle& Clip() const { return clip_; }
    double Seconds() const { return clip_ ? clip_->Seconds() : 0; }

private:
    device::ClipHandle clip_;
};

using AudioDecoder =
    std::function<device::ClipHandle(std::span<const std::byte> bytes, const std::string& name)>;

class Bundle final : public Trackable {
public:
    Bundle(BundleArchive archive, device::Pictures* pictures, AudioDecoder* decoder);

    const std::string& Name() const { return archive_.Name(); }
    Hash128 ContentHash() const { return archive_.ContentHash(); }
    bool Contains(std::string_view name) const { return archive_.Find(name) != nullptr; }

    // The asset of that name as T (TextAsset, Picture or AudioClipAsset); empty when absent, of
    // another type, or undecodable (the reason is logged). The same asset gives the same object.
    template <class T>
    Ref<T> Load(std::string_view name) {
        return RefCast<T>(LoadAny(name, Wanted<T>()));
    }

private:
    friend class Bundles;
    enum class Kind { Text, Picture, Audio };
    template <class T>
    static constexpr Kind Wanted() {
        if constexpr (std::is_same_v<T, Picture>) {
            return Kind::Picture;
        } else if constexpr (std::is_same_v<T, AudioClipAsset>) {
            return Kind::Audio;
        } else {
            return Kind::Text;
        }
    }
    Ref<Asset> LoadAny(std::string_view name, Kind kind);

    BundleArchive archive_;
    device::Pictures* pictures_;
    AudioDecoder* decoder_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded_;
};

// The per-run registry of loaded bundles.
class Bundles {
public:
    explicit Bundles(Runtime& runtime);
    static Bundles& Of(Runtime& runtime);

    // Throws BundleError when the bytes are no bundle or a bundle of that name is loaded already.
    Ref<Bundle> LoadFromMemory(std::string bytes);
    Ref<Bundle> LoadFromFile(const std::filesystem::path& path);
    Ref<Bundle> LoadArchive(BundleArchive archive);
    Ref<Bundle> Find(std::string_view name) const;
    std::vector<Ref<Bundle>> Loaded() const;
    // Unloading a name that is not loaded does nothing.
    void Unload(std::string_view name, bool unloadAssets);

    // How audio assets become clips (the platform's WAV decoder).
    void SetAudioDecoder(AudioDecoder decoder) { decoder_ = std::move(decoder); }

private:
    Runtime& runtime_;
    AudioDecoder decoder_;
    std::map<std::string, std::unique_ptr<Bundle>, std::less<>> bundles_;
    // Assets of bundles unloaded without them: they live until the run ends.
    std::vector<std::unique_ptr<Asset>> kept_;
};

}  // namespace lark::assets
