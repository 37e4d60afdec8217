#pragma once
// Where content comes from in this run: the content server's root address, the folder of content
// shipped with the application, and the folder of the bundle cache. The application sets them
// once at start; tests point them at a folder of their own.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lark::content {

struct ContentSettings {
    static constexpr const char* kDefaultServerRoot = "http://127.0.0.1:8470";

    // The content server's root address, without a trailing slash.
    std::string serverRoot = kDefaultServerRoot;
    // Holds "resources" (records, catalogues, pictures inside the application) and "streaming"
    // (the bundle files shipped inside the application).
    std::filesystem::path shippedFolder;
    // Empty: "bundles" under the device's private data folder.
    std::filesystem::path bundleCacheFolder;
    // A download fails when no byte arrives for this long.
    std::chrono::milliseconds stallTimeout{30'000};
};

ContentSettings& Settings();
// The menu language, 0 Japanese and 1 English, as the language settings give it; a test may
// install a reader of its own.
int MenuLanguage();
void SetMenuLanguageReader(std::function<int()> reader);
void SetSettings(ContentSettings settings);

// The folder of shipped bundle files and the path of one of them.
std::filesystem::path ShippedStreamingFolder();
// The text of a shipped resource, by its path without extension ("Character/CharacterMaster"),
// with the extension given; nothing when it is missing.
std::optional<std::string> ReadShippedResource(std::string_view path, std::string_view extension);
std::filesystem::path ShippedResourcePath(std::string_view path, std::string_view extension);

// The last "/"-separated segment of an address or path.
std::string FileNameOf(std::string_view address);
// The file name without its last extension.
std::string FileNameWithoutExtension(std::string_view address);
// True for a name that is one plain path component, safe to join to a folder of ours.
bool IsPlainFileName(std::string_view name);

}  // namespace lark::content
