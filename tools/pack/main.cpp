// lark-pack: packs assets/ into the shipped resources and a content-server tree.
//   lark-pack --assets DIR --out DIR [--cache DIR] [--version V] [--root URL] [--jobs N]
//             [--settings FILE] [--no-clips]
// The speech archives' password is the "speech_data_password" of the application's settings file.
#include "packer.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

// Exit codes: 0 for a finished pack, 1 for refused content, 2 for a wrong command line.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this must come first;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lark::pack::Options options;
    options.jobs = 8;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Whatever comes next is taken: "--out --jobs 4" sets out to "--jobs" and then
        // stops at the unknown argument "4".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "lark-pack: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--assets") {
            options.assets = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--cache") {
            options.clipCache = value();
        } else if (arg == "--version") {
            options.version = value();
        } else if (arg == "--root") {
            options.root = value();
        } else if (arg == "--jobs") {
            options.jobs = std::stoi(value());
        } else if (arg == "--settings") {
            auto file = value();
            options.archivePassword = lark::pack::SettingFromFile(file, "speech_data_password");
            // A missing file, a missing key and an empty value all come back as empty and end
            // here.
            if (options.archivePassword.empty()) {
                std::cerr << "lark-pack: " << file << " sets no speech_data_password\n";
                return 2;
            }
        } else if (arg == "--no-clips") {
            options.recordClips = false;
        } else {
            std::cerr << "lark-pack: unknown argument " << arg << "\n";
            return 2;
        }
    }
    if (options.assets.empty() || options.out.empty()) {
        std::cerr
            << "usage: lark-pack --assets DIR --out DIR [--cache DIR] [--version V] [--root URL] [--jobs N]"
               " [--settings FILE] [--no-clips]\n";
        return 2;
    }
    // Waits until the loop is over because it depends on --out, which may come last. The folder
    // lies beside shipped/ and server/, outside the trees that the pack clears of old files.
    if (options.clipCache.empty()) {
        options.clipCache = options.out / ".cache";
    }
    auto start = std::chrono::steady_clock::now();
    // Runs on worker threads too while clips are made; MakeClips holds its lock around those
    // calls, which keeps the lines whole. It refers to start, so it must not be used after main
    // returns.
    options.progress = [&](const std::string& text) {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::cerr << "lark-pack [" << ms.count() / 1000.0 << " s] " << text << "\n";
    };
    auto result = lark::pack::Pack(options);
    for (const auto& w : result.warnings) {
        std::cerr << w.where << ": warning: " << w.what << "\n";
    }
    // Faults are printed after the warnings, so they stand next to the closing message.
    for (const auto& f : result.faults) {
        std::cerr << f.where << ": error: " << f.what << "\n";
    }
    if (!result.faults.empty()) {
        std::cerr << "lark-pack: refused the content (" << result.faults.size()
                  << " faults); nothing was written\n";
        return 1;
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << "lark-pack: " << result.written << " written, " << result.unchanged << " unchanged, "
              << result.removed << " removed; clips " << result.clipsMade << " made, " << result.clipsReused
              << " reused; " << seconds << " s\n";
    return 0;
}
