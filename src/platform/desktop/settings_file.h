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
    // Arguments that none of the above took, in order, for the caller.
    std::vector<std::string> rest;

    // What a Lark started for a ring needs to find the same data folder, content and settings.
    std::vector<std::string> RelaunchArguments() const;
    // For the log: every value but the password, which shows only whether it is set.
    std::string Describe() const;
};

// The shipped file: lark.conf beside the program.
std::filesystem::path ShippedSettingsFile();
// $XDG_CONFIG_HOME/lark/settings.conf, or under ~/.config.
std::filesystem::path UserSettingsFile();

// Command line: --content-root URL, --web-site-root URL, --settings FILE (read after the user's
// file), --data-dir DIR, --alarm-ring RECORD. Problems in a file are reported on standard error and
// the line is skipped; a value missing after an option throws std::invalid_argument.
LarkSettings LoadSettings(const std::vector<std::string>& arguments,
                          const std::filesystem::path& shippedFile = ShippedSettingsFile(),
                          const std::filesystem::path& userFile = UserSettingsFile());

}  // namespace lark::desktop
