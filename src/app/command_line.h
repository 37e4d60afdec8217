#pragma once
// The command line of lark:
//   lark [--data-dir DIR] [--content-root URL] [--size WxH] [--help] [--version]
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace lark::app {

struct CommandLine {
    std::string dataDir;      // empty: the XDG folders
    std::string contentRoot;  // empty: the built-in content server
    std::optional<Vec2> windowSize;
    bool help = false;
    bool version = false;
    // Set when an argument is wrong: one line that says which and why.
    std::optional<std::string> error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string Usage();

// Where the run writes: the data folder (preferences, downloads) and the cache.
struct Folders {
    std::string data;
    std::string cache;
};
Folders ChooseFolders(const CommandLine& commandLine);

}  // namespace lark::app
