#include "autostart.h"

#include <cstdlib>
#include <string>

#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/alarm_scheduler_store.h"

namespace lark::alarmd {
namespace {

// The Exec key quotes an argument with spaces or specials; inside quotes, " ` $ and \ are escaped.
std::string QuoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        // One level of escapes for Exec, and one for the entry's string value.
        if (c == '\\') {
            quoted += "\\\\\\\\";
            continue;
        }
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        }
        // A lone % would start a field code.
        if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path AutostartEntryPath() {
    return desktop::alarms::ConfigHomeDirectory() / "autostart" / "lark-alarmd.desktop";
}

void WriteAutostartEntry(const std::filesystem::path& program) {
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Lark alarms\n"
        "Comment=Rings Lark's alarms while Lark is closed\n"
        "Exec=" +
        QuoteExecArgument(program.string()) +
        "\n"
        "NoDisplay=true\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    auto path = AutostartEntryPath();
    if (desktop::posix::ReadFile(path) == entry) {
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    desktop::posix::WriteFileAtomically(path, entry);
}

void RemoveAutostartEntry() {
    std::error_code ignored;
    std::filesystem::remove(AutostartEntryPath(), ignored);
}

}  // namespace lark::alarmd
