#pragma once
// The command line of lark:
//   lark [--data-dir DIR] [--content-root URL] [--size WxH] [--help] [--version]
// and, for the settings and the alarm daemon: [--settings FILE] [--web-site-root URL]
// [--alarm-ring RECORD].
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/desktop/settings_file.h"

namespace lark::app {

struct CommandLine {
    // What the settings take from the command line; empty fields leave the files' values.
    desktop::SettingsOptions settings;
    std::optional<Vec2> windowSize;
    bool help = false;
    bool version = false;
    // Set when an argument is wrong: one line that says which and why.
    std::optional<std::string> error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string Usage();

// Where the run keeps its cache; the data folder comes with the settings (desktop::LoadSettings),
// which read the same parsed line.
struct Folders {
    std::string cache;
};
Folders ChooseFolders(const CommandLine& commandLine);

}  // namespace lark::app
