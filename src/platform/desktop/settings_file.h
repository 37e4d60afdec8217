#pragma once
// Where Lark finds its content, its web site and the speech data's password. The settings shipped
// beside the program come first, then the user's own file in the configuration folder, then the
// command line. Files hold "key = value" lines; "#" starts a comment.
//   content_root = https://example.org/lark/   the content server's root (or a folder, relative
//                                               to the file that names it)
//   web_site_root = https://example.org/        the web site's root, for help pages
//   speech_data_password = ...                  never logged, never on a command line
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lark::desktop {

// What the command line says about the settings, as the program's parser read and checked it.
struct SettingsOptions {
    std::optional<std::string> contentRoot;  // an address or a folder, relative to the working folder
    std::optional<std::string> webSiteRoot;
    std::vector<std::filesystem::path> settingsFiles;  // read after the user's file, in order
    std::optional<std::filesystem::path> dataDir;
    // The ring that lark-alarmd started this Lark for (--alarm-ring).
    std::optional<std::string> alarmRing;
};

struct LarkSettings {
    std::string contentRoot;  // ends with "/"
    std::string webSiteRoot;  // ends with "/"
    std::string speechDataPassword;
    std::filesystem::path dataDir;
    bool dataDirGiven = false;
    // The ring that lark-alarmd started this Lark for (--alarm-ring).
    std::optional<std::string> alarmRing;
    // The files that were read, in order, and those of them named with --settings.
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> commandLineFiles;

    // What a Lark started for a ring needs to find the same data folder, content and settings.
    std::vector<std::string> RelaunchArguments() const;
    // For the log: every value but the password, which shows only whether it is set.
    std::string Describe() const;
};

// The shipped file: lark.conf beside the program.
std::filesystem::path ShippedSettingsFile();
// $XDG_CONFIG_HOME/lark/settings.conf, or under ~/.config.
std::filesystem::path UserSettingsFile();

// The files, then what the command line gave. Problems in a file are reported on standard error and
// the line is skipped; a settings file named on the command line that does not exist throws
// std::invalid_argument.
LarkSettings LoadSettings(const SettingsOptions& options = {},
                          const std::filesystem::path& shippedFile = ShippedSettingsFile(),
                          const std::filesystem::path& userFile = UserSettingsFile());

}  // namespace lark::desktop
