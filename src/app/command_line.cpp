/*
 * Turns the program's arguments into a CommandLine and picks the folder for cached data.
 * ParseCommandLine walks the arguments once, storing values as it goes and keeping the first
 * error. It neither prints nor exits, so the caller has to check error, help and version.
 * ChooseFolders then uses the parsed data folder or falls back to the environment.
 */
#include "app/command_line.h"

#include <cstdlib>

#include "platform/core/text.h"

namespace lark::app {
namespace {

// Both limits are inclusive and hold for width and height alike.
constexpr int kMinimumSide = 90;
constexpr int kMaximumSide = 16384;

std::optional<Vec2> ParseSize(const std::string& value) {
    // Lower-casing first lets 540X960 pass as well as 540x960. Exactly two parts must remain, so
    // 540x960x2 is refused.
    const auto parts = text::Split(text::AsciiLower(value), "x");
    long long w = 0;
    long long h = 0;
    if (parts.size() != 2 || !text::TryParseInt(parts[0], w) || !text::TryParseInt(parts[1], h) ||
        w < kMinimumSide || h < kMinimumSide || w > kMaximumSide || h > kMaximumSide) {
        return std::nullopt;
    }
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset name, and a std::string cannot be built from null. Unset
    // and empty look the same to the caller.
    return value ? value : "";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    auto fail = [&](std::string message) {
        // Later errors are dropped but parsing goes on, so --help is still seen after a bad
        // argument.
        if (!line.error) {
            line.error = std::move(message);
        }
    };
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string argument = arguments[k];
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits, so --settings=a=b gives the value a=b. The name alone
        // stays in argument, for the comparisons and messages below.
        if (const auto eq = argument.find('='); argument.starts_with("--") && eq != std::string::npos) {
            inlineValue = argument.substr(eq + 1);
            argument = argument.substr(0, eq);
        }
        // Call this once per option: without an inline value it moves k on to the next argument,
        // which the loop then skips.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (k + 1 < arguments.size()) {
                return arguments[++k];
            }
            fail(argument + " needs a value");
            return std::nullopt;
        };
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--data-dir") {
            if (auto v = value()) {
                if (v->empty()) {
                    fail("--data-dir needs a folder");
                }
                line.settings.dataDir = *v;
            }
        } else if (argument == "--content-root") {
            if (auto v = value()) {
                if (!(v->starts_with("http://") || v->starts_with("https://") || v->starts_with("file://"))) {
                    fail("--content-root must be an http://, https:// or file:// address, not \"" + *v +
                         "\"");
                }
                line.settings.contentRoot = *v;
            }
        } else if (argument == "--web-site-root") {
            if (auto v = value()) {
                if (!(v->starts_with("http://") || v->starts_with("https://") || v->starts_with("file://"))) {
                    fail("--web-site-root must be an http://, https:// or file:// address, not \"" + *v +
                         "\"");
                }
                line.settings.webSiteRoot = *v;
            }
        } else if (argument == "--settings") {
            if (auto v = value()) {
                // May be given more than once: the files add up in order, while for the other
                // options a later value replaces the earlier one.
                line.settings.settingsFiles.emplace_back(*v);
            }
        } else if (argument == "--alarm-ring") {
            if (auto v = value()) {
                line.settings.alarmRing = *v;
            }
        } else if (argument == "--size") {
            if (auto v = value()) {
                line.windowSize = ParseSize(*v);
                if (!line.windowSize) {
                    fail("--size must be WIDTHxHEIGHT in pixels, such as 540x960, not \"" + *v + "\"");
                }
            }
        } else {
            fail("unknown argument \"" + argument + "\"; see lark --help");
        }
    }
    return line;
}

std::string Usage() {
    return "Usage: lark [OPTIONS]\n"
           "An alarm clock with a character who wakes you by name.\n\n"
           "  --data-dir DIR      keep everything Lark writes in DIR (default: the XDG folders)\n"
           "  --content-root URL  take characters and news from this content server\n"
           "  --size WxH          open the window at this size in pixels\n"
           "  --settings FILE     read settings from FILE after the user's own\n"
           "  --web-site-root URL take help pages from this web site\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

Folders ChooseFolders(const CommandLine& commandLine) {
    // With --data-dir /d the cache is /d/cache. Otherwise XDG_CACHE_HOME=/c gives /c/lark, and
    // with that unset or empty HOME=/h gives /h/.cache/lark.
    if (const auto& dataDir = commandLine.settings.dataDir; dataDir && !dataDir->empty()) {
        return {(*dataDir / "cache").string()};
    }
    std::string cache = Environment("XDG_CACHE_HOME");
    if (cache.empty()) {
        cache = Environment("HOME") + "/.cache";
    }
    return {cache + "/lark"};
}

}  // namespace lark::app
