#pragma once
// Hooks voice output into the layers below it at start: the speech engine, the line catalogue and
// the boot greeting as content delivery calls them, and the tag processor of every line.
#include <string>

namespace lark::voice {

// Call once per run, before the first character is initialised. The password is the speech-data
// archives' (the application's setting).
void InstallVoiceServices(const std::string& speechDataPassword);

}  // namespace lark::voice
