#pragma once
// The command line of lark:
//   lark [--data-dir DIR] [--content-root URL] [--size WxH] [--help] [--version]
// and, for the settings and the alarm daemon: [--settings FILE] [--web-site-root URL]
// [--alarm-ring RECORD].
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace lark::app {

struct CommandLine {
    std::string dataDir;      // empty: the XDG folders
    std::string contentRoot;  // empty: the content server of the settings
    std::string webSiteRoot;  // empty: the web site of the settings
    std::vector<std::string> settingsFiles;
    // The ring that the alarm daemon started this run for (JSON {alarmID, remainingDuration}).
    std::optional<std::string> alarmRing;
    std::optional<Vec2> windowSize;
    bool help = false;
    bool version = false;
    // Set when an argument is wrong: one line that says which and why.
    std::optional<std::string> error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string Usage();

// Where the run keeps its cache; the data folder comes with the settings (desktop::LoadSettings).
struct Folders {
    std::string cache;
};
Folders ChooseFolders(const CommandLine& commandLine);

}  // namespace lark::app
