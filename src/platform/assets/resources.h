#pragma once
// The resources shipped inside the application, loaded by name without extension
// ("Character/CharacterMaster" is Character/CharacterMaster.json), and the shipped streaming files
// (the bundles that come with the application). A name is a path of safe parts inside the shipped
// folder; anything else finds nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/picture.h"

namespace lark {
class Runtime;
}

namespace lark::assets {

class Resources {
public:
    explicit Resources(Runtime& runtime) : runtime_(runtime) {}
    static Resources& Of(Runtime& runtime);

    // The folder that holds resources/ and streaming/.
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }

    bool Exists(std::string_view name) const { return Find(name).has_value(); }
    std::optional<std::string> LoadText(std::string_view name) const;
    // Decoded once; empty when missing or not a picture.
    Ref<Picture> LoadPicture(std::string_view name);
    // A shipped streaming file ("AssetBundles/Android/c001_live2d"), when it exists.
    std::optional<std::filesystem::path> StreamingFile(std::string_view relative) const;

private:
    std::optional<std::filesystem::path> Find(std::string_view name) const;

    Runtime& runtime_;
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
};

}  // namespace lark::assets
