#include "platform/assets/resources.h"

#include <fstream>
#include <sstream>

#include "platform/assets/bundle_archive.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"

namespace lark::assets {
namespace {

constexpr const char* kExtensions[] = {"", ".json", ".txt", ".csv", ".svg", ".png", ".bytes"};

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

Resources& Resources::Of(Runtime& runtime) {
    if (auto* resources = runtime.Service<Resources>()) {
        return *resources;
    }
    return runtime.SetService(std::make_shared<Resources>(runtime));
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) const {
    if (root_.empty() || !IsSafeAssetName(name)) {
        return std::nullopt;
    }
    for (const char* extension : kExtensions) {
        const auto path = root_ / "resources" / (std::string(name) + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    const auto path = Find(name);
    return path ? ReadFile(*path) : std::nullopt;
}

Ref<Picture> Resources::LoadPicture(std::string_view name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        return Ref<Picture>(it->second.get());
    }
    const auto path = Find(name);
    auto* pictures = runtime_.Device().pictures;
    if (!path || pictures == nullptr) {
        return {};
    }
    const auto bytes = ReadFile(*path);
    if (!bytes) {
        return {};
    }
    try {
        auto picture = std::make_unique<Picture>(std::string(name), *pictures,
                                                 std::as_bytes(std::span(bytes->data(), bytes->size())));
        Ref<Picture> ref(picture.get());
        pictures_.emplace(std::string(name), std::move(picture));
        return ref;
    } catch (const std::exception& error) {
        log::Warning("the shipped picture {} cannot be read: {}", name, error.what());
        return {};
    }
}

std::optional<std::filesystem::path> Resources::StreamingFile(std::string_view relative) const {
    if (root_.empty() || !IsSafeAssetName(relative)) {
        return std::nullopt;
    }
    const auto path = root_ / "streaming" / std::string(relative);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? std::optional(path) : std::nullopt;
}

}  // namespace lark::assets
