/*
 * Opens web addresses and the web site's own pages in the user's browser by running an external
 * opener program. OpenUrl checks the address with Allows, finds the program, starts it and returns
 * without waiting for it; a background thread looks after the child. Refusals and failed starts
 * reach the caller as NativeError.
 */
#include "platform/desktop/browser_xdg.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/core/error.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/web_curl.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

constexpr auto kOpenerTimeout = 30s;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test comes first, because the comparison reads as many characters of `text` as
    // the prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// A name containing a slash is taken as a path, unchecked against PATH. Otherwise the first folder
// holding a regular file of that name wins, and an empty result means none did.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        auto colon = folders.find(':');
        std::filesystem::path candidate = std::filesystem::path(std::string(folders.substr(0, colon))) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
        // The last folder has no colon after it, so the whole rest is removed and the loop ends.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return {};
}

// Decodes in one pass: "%2e%2E" becomes "..". A percent sign without two hex digits after it is
// kept as it is.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

XdgBrowser::XdgBrowser(std::string webSiteRoot, std::string opener)
    : webSiteRoot_(std::move(webSiteRoot)), opener_(std::move(opener)) {}

bool XdgBrowser::Allows(std::string_view url) const {
    if (std::ranges::any_of(url, [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        return false;
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(url, scheme)) {
            auto host = url.substr(scheme.size());
            return !host.empty() && host.front() != '/';
        }
    }
    // Every address starts with an empty root, so an empty one has to be ruled out separately.
    if (webSiteRoot_.empty() || !url.starts_with(webSiteRoot_)) {
        return false;
    }
    // The opener decodes escapes before it opens a file, so an escaped dot climbs out as well.
    return PercentDecoded(url.substr(webSiteRoot_.size())).find("..") == std::string::npos;
}

void XdgBrowser::OpenUrl(std::string_view url) {
    if (!Allows(url)) {
        throw NativeError("Browser: only web addresses and the web site's pages are opened, not \"" +
                          std::string(url) + "\"");
    }
    auto program = FindProgram(opener_);
    if (program.empty()) {
        throw NativeError("Browser: " + opener_ + " was not found; install xdg-utils to open web pages");
    }
    try {
        auto options = posix::ChildProcess::WithArguments({program, EscapeAddress(url)});
        options.detached = true;
        auto opener = std::make_shared<posix::ChildProcess>(options);
        // The opener usually ends at once; one that waits for the browser is left to run, and
        // nothing here waits for it.
        std::thread([opener] {
            // The thread shares ownership of the child object, which therefore survives the return
            // of OpenUrl. It is released if it still runs after the timeout.
            if (!opener->Wait(kOpenerTimeout)) {
                opener->Release();
            }
        }).detach();
    } catch (const std::exception& error) {
        throw NativeError(std::string("Browser: ") + error.what());
    }
}

}  // namespace lark::desktop
