#pragma once
// lark-pack: reads the content sources under assets/ and writes two trees:
//   shipped/  the resources and bundles that ship inside the application
//   server/   a complete static content-server tree
// It refuses content with faults before writing anything, naming the file and the fault.
#include "lines.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lark::pack {

struct Options {
    std::filesystem::path assets;     // the source tree
    std::filesystem::path out;        // receives shipped/ and server/
    std::filesystem::path clipCache;  // recorded clips and pictures made before, shared between builds
    std::string version = "0.1.0";    // the application version, a folder of the server tree
    std::string root;                 // the content-server root address; default: file address of server/
    std::string archivePassword;      // of the speech archives
    int jobs = 8;
    bool recordClips = true;  // false: every phrase is synthesised at run time (no speech engine here)
    std::function<void(const std::string&)> progress;
};

struct Result {
    std::vector<Fault> faults;    // non-empty: nothing was written
    std::vector<Fault> warnings;  // written anyway
    int written = 0;
    int unchanged = 0;
    int removed = 0;
    int clipsMade = 0;
    int clipsReused = 0;
};

Result Pack(const Options& options);

// The value of "key = value" in a settings file ("#" starts a comment); empty when it is not set.
std::string SettingFromFile(const std::filesystem::path& file, const std::string& key);

}  // namespace lark::pack
