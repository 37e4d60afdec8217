// Writes frames into a preferences file for ever, for the kill test: each frame deletes a record
// and writes it again with the frame's number, as the application's stores do, then commits and
// appends the number to FILE.log.
//   prefs_writer FILE          until killed
//   prefs_writer FILE --fill   until a commit fails (run under a file-size limit), then checks that
//                              nothing was lost in memory and ends 0
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/error.h"
#include "platform/desktop/preferences_sqlite.h"

namespace {

std::string Record(int frame) {
    return "frame " + std::to_string(frame) + " " + std::string(4000, 'a' + frame % 26);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::filesystem::path file = argv[1];
    bool fill = argc > 2 && std::string(argv[2]) == "--fill";
    // A file-size limit must fail the write, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    lark::desktop::SqlitePreferences preferences(file);
    std::ofstream log(file.string() + ".log", std::ios::app);
    for (int frame = preferences.GetInt("frame", 0) + 1;; ++frame) {
        preferences.DeleteKey("record");
        preferences.SetString("record", Record(frame));
        preferences.SetInt("frame", frame);
        preferences.SetFloat("half", static_cast<float>(frame) / 2.0f);
        if (fill) {
            preferences.SetString("filler" + std::to_string(frame), std::string(64 * 1024, 'f'));
        }
        try {
            preferences.Commit();
        } catch (const lark::NativeError& error) {
            log << "failed " << error.what() << std::endl;
            bool kept =
                preferences.GetInt("frame") == frame && preferences.GetString("record") == Record(frame);
            return fill && kept ? 0 : 1;
        }
        log << frame << std::endl;
    }
}
