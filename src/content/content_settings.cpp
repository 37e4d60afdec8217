/*
 * Holds the content settings and the menu language reader in per-run slots and derives the paths
 * of shipped content from them. Settings() fills an empty server root or shipped folder from the
 * program's own location whenever it is called, and the path functions go through it, so new
 * settings count from the next call. The file name helpers work on the text alone.
 */
#include "content/content_settings.h"

#include <fstream>
#include <sstream>

#include "foundation/save_data/language_setting.h"
#include "platform/assets/bundle_archive.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"

namespace lark::content {
namespace {
PerRun<ContentSettings> settings{};
PerRun<std::function<int()>> menuLanguageReader{};

std::filesystem::path PackedTree() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Two parents up from the program: /opt/app/bin/run gives /opt/app/share/lark. An unreadable
    // link gives an empty path.
    return error ? std::filesystem::path() : program.parent_path().parent_path() / "share" / "lark";
}
}  // namespace

ContentSettings& Settings() {
    ContentSettings& value = settings.Get();
    if (value.serverRoot.empty()) {
        value.serverRoot = "file://" + (PackedTree() / "server").string();
    }
    if (value.shippedFolder.empty()) {
        value.shippedFolder = PackedTree() / "shipped";
    }
    return value;
}

int MenuLanguage() {
    // An installed reader wins over the saved language setting.
    if (menuLanguageReader.Get()) {
        return menuLanguageReader.Get()();
    }
    try {
        return foundation::SaveData::UserSettings::LanguageSetting::menuHyouji() ==
                       static_cast<int>(foundation::MenuHyouji::Nihongo)
                   ? 0
                   : 1;
    } catch (const std::exception&) {
        // If the setting cannot be read, the menu falls back to Japanese.
        return 0;
    }
}

void SetMenuLanguageReader(std::function<int()> reader) {
    menuLanguageReader = std::move(reader);
}

void SetSettings(ContentSettings value) {
    // Strips every trailing slash. A root of "/" becomes empty, and Settings() then puts the
    // packed server folder in its place.
    while (!value.serverRoot.empty() && value.serverRoot.back() == '/') {
        value.serverRoot.pop_back();
    }
    settings = std::move(value);
}

std::filesystem::path ShippedStreamingFolder() {
    return Settings().shippedFolder / "streaming";
}

std::filesystem::path ShippedResourcePath(std::string_view path, std::string_view extension) {
    return Settings().shippedFolder / "resources" / (std::string(path) + std::string(extension));
}

std::optional<std::string> ReadShippedResource(std::string_view path, std::string_view extension) {
    // Segments are checked one by one, since the slashes between them are allowed; one refused
    // segment refuses the whole path.
    for (const std::string& part : text::Split(path, "/")) {
        if (!assets::IsSafeFileName(part)) {
            return std::nullopt;
        }
    }
    if (Settings().shippedFolder.empty()) {
        return std::nullopt;
    }
    std::ifstream in(ShippedResourcePath(path, extension), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string FileNameOf(std::string_view address) {
    // Without a slash the whole address is the name; after a trailing slash the name is empty.
    const auto slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string FileNameWithoutExtension(std::string_view address) {
    std::string name = FileNameOf(address);
    // Only the last extension goes: "a.tar.gz" becomes "a.tar", and ".x" becomes empty.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

bool IsPlainFileName(std::string_view name) {
    return assets::IsSafeFileName(name);
}

}  // namespace lark::content
