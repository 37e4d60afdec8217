/*
 * Gathers the settings by writing several sources into one LarkSettings, from the weakest to the
 * strongest, so that a later value replaces an earlier one and an absent key leaves it alone.
 * Roots given as folders are turned into file addresses on the way in, so the rest of the program
 * sees addresses only. RelaunchArguments goes the other way and turns the result back into a
 * command line that LoadSettings can resolve again.
 */
#include "platform/desktop/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"

namespace lark::desktop {
namespace {

std::string Trim(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() points just past the last character that is not a space, so that character survives:
    // in "ab  " the search stops at b and the erase starts at index 2.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// An empty root stays empty, because RelaunchArguments takes empty to mean unset.
std::string WithSlash(std::string root) {
    if (!root.empty() && root.back() != '/') {
        root += '/';
    }
    return root;
}

// An address stays as it is; a folder becomes a file address, relative to the file that names it.
std::string RootAddress(const std::string& value, const std::filesystem::path& base) {
    if (value.find("://") != std::string::npos) {
        return WithSlash(value);
    }
    auto folder = std::filesystem::weakly_canonical(base / value);
    return WithSlash("file://" + folder.string());
}

// A file that cannot be opened is passed over silently and not recorded, which makes the shipped
// and the user's file optional.
void ReadFile(const std::filesystem::path& file, LarkSettings& settings) {
    std::ifstream in(file);
    if (!in) {
        return;
    }
    settings.files.push_back(file);
    auto base = std::filesystem::absolute(file).parent_path();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = Trim(line);
        // Only a "#" at the start of the trimmed line marks a comment; further along it belongs to
        // the value.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first equals sign separates, so a value may contain more of them: "key = a=b" gives
        // "a=b".
        auto equals = line.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "lark: %s:%d: expected \"key = value\"; the line is skipped\n", file.c_str(),
                         number);
            continue;
        }
        std::string key = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        if (key == "content_root") {
            settings.contentRoot = RootAddress(value, base);
        } else if (key == "web_site_root") {
            settings.webSiteRoot = RootAddress(value, base);
        } else if (key == "speech_data_password") {
            settings.speechDataPassword = value;
        } else {
            // Names the key but not its value, which might be a password under a misspelt key.
            std::fprintf(stderr, "lark: %s:%d: unknown setting \"%s\" is ignored\n", file.c_str(), number,
                         key.c_str());
        }
    }
}

}  // namespace

std::filesystem::path ShippedSettingsFile() {
    return posix::OwnProgramDirectory() / "lark.conf";
}

std::filesystem::path UserSettingsFile() {
    return alarms::ConfigHomeDirectory() / "lark" / "settings.conf";
}

LarkSettings LoadSettings(const SettingsOptions& options, const std::filesystem::path& shippedFile,
                          const std::filesystem::path& userFile) {
    LarkSettings settings;
    settings.dataDir = alarms::DefaultDataDirectory();
    ReadFile(shippedFile, settings);
    ReadFile(userFile, settings);
    if (options.dataDir) {
        settings.dataDir = std::filesystem::absolute(*options.dataDir);
        settings.dataDirGiven = true;
    }
    settings.alarmRing = options.alarmRing;
    for (const auto& named : options.settingsFiles) {
        // Made absolute because the path is handed on by RelaunchArguments, and the relaunched
        // program may have another working folder.
        const auto file = std::filesystem::absolute(named);
        // Checked here since ReadFile would skip a missing file without a word.
        if (!std::filesystem::exists(file)) {
            throw std::invalid_argument("no settings file " + file.string());
        }
        ReadFile(file, settings);
        settings.commandLineFiles.push_back(file);
    }
    // Roots from the command line are relative to the working folder, not to a settings file, and
    // come last so that they override the files.
    auto here = std::filesystem::current_path();
    if (options.contentRoot) {
        settings.contentRoot = RootAddress(*options.contentRoot, here);
    }
    if (options.webSiteRoot) {
        settings.webSiteRoot = RootAddress(*options.webSiteRoot, here);
    }
    return settings;
}

// Passes the roots in effect, whichever source set them. They already contain "://", so
// RootAddress keeps them unchanged. The data folder is passed only when it was given explicitly,
// and the ring is left out.
std::vector<std::string> LarkSettings::RelaunchArguments() const {
    std::vector<std::string> arguments;
    if (dataDirGiven) {
        arguments.insert(arguments.end(), {"--data-dir", dataDir.string()});
    }
    // By file, so that a password never travels on a command line.
    for (const auto& file : commandLineFiles) {
        arguments.insert(arguments.end(), {"--settings", file.string()});
    }
    if (!contentRoot.empty()) {
        arguments.insert(arguments.end(), {"--content-root", contentRoot});
    }
    if (!webSiteRoot.empty()) {
        arguments.insert(arguments.end(), {"--web-site-root", webSiteRoot});
    }
    return arguments;
}

std::string LarkSettings::Describe() const {
    return "content root " + contentRoot + ", web site root " + webSiteRoot + ", data folder " +
           dataDir.string() + ", speech data password " + (speechDataPassword.empty() ? "not set" : "set");
}

}  // namespace lark::desktop
