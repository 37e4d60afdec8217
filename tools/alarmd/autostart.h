#pragma once
// The XDG autostart entry that starts lark-alarmd after login, so that rings stored before a
// restart still come. It exists while rings are waiting.
#include <filesystem>

namespace lark::alarmd {

// $XDG_CONFIG_HOME/autostart/lark-alarmd.desktop, or under ~/.config.
std::filesystem::path AutostartEntryPath();
// Writes the entry for this program unless it is already there as it should be.
void WriteAutostartEntry(const std::filesystem::path& program);
void RemoveAutostartEntry();

}  // namespace lark::alarmd
