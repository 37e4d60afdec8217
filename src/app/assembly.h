#pragma once
// Hands one run's settings to the subsystems that read them and lets the subsystems lend each
// other their services: content delivery learns where the content server and the shipped content
// are, the speech engine gets the speech data's password, and the voice layer and the stage offer
// content delivery the speech engine, the line catalogue and the character presenter. The desktop
// program and the tests of its boot call this alike, after the runtime is made and before it
// starts, since all of it is state of the run.
#include <filesystem>
#include <string>

namespace lark::app {

struct RunSettings {
    // The content server's root address ("file://", "http://" or "https://"); empty: the packed
    // server tree beside the program.
    std::string contentRoot;
    // Opens the speech-data archives. Never logged.
    std::string speechDataPassword;
    // The folder that holds resources/ and streaming/; empty: the one beside the program.
    std::filesystem::path shipped;
};

void ConnectSubsystems(const RunSettings& settings);

}  // namespace lark::app
