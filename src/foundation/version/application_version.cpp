/*
 * Reads dotted version texts into integers and decides whether a store's version is newer than the
 * installed one. The constructors give both platforms the same text and keep its first three
 * parts, while the comparison parses the texts again and does not use those stored parts. A text
 * that cannot be parsed counts as no update.
 */
#include "foundation/version/application_version.h"

#include <limits>

#include "foundation/debug/debug.h"
#include "platform/core/text.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {
namespace {

constexpr std::size_t kComparedParts = 3;

}  // namespace

ApplicationVersion::ApplicationVersion(const std::string& version)
    : ApplicationVersion(version, {}, ClickEvent::Nothing, ClickEvent::GoToStore, {}, {}) {}

ApplicationVersion::ApplicationVersion(const std::string& version, std::string_view, ClickEvent no,
                                       ClickEvent yes, std::string googlePlay, std::string appStore)
    : version_iOS(version),
      version_Android(version),
      eventNo(static_cast<int>(no)),
      eventYes(static_cast<int>(yes)),
      googlePlayURL(std::move(googlePlay)),
      appStoreURL(std::move(appStore)) {
    std::vector<int> parts;
    if (TryGetVersionABC(version, parts)) {
        a_ = parts[0];
        b_ = parts[1];
        c_ = parts[2];
    } else {
        Debug::LogError("Version is invalid !! Version : " + version);
    }
}

bool ApplicationVersion::TryGetVersionABC(std::optional<std::string_view> version,
                                          std::vector<int>& outValue) {
    // Cleared first, so a failed call leaves the output empty rather than holding old or partial
    // parts.
    outValue.clear();
    if (!version) {
        return false;
    }
    std::vector<int> parts;
    for (const auto& part : text::Split(*version, ".")) {
        long long value = 0;
        // The range is checked on the wide value before the cast, so 3000000000 is refused instead
        // of being changed by narrowing.
        if (!text::TryParseInt(text::Trim(part), value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            return false;
        }
        parts.push_back(static_cast<int>(value));
    }
    if (parts.size() < kComparedParts) {
        return false;
    }
    outValue = std::move(parts);
    return true;
}

bool ApplicationVersion::IsNewVersionAvailable(const ApplicationVersion& store) {
    const device::System& system = *Engine().Device().system;
    return IsNewVersionAvailable(store, system.Platform(), system.ApplicationVersion());
}

bool ApplicationVersion::IsNewVersionAvailable(const ApplicationVersion& store, std::string_view platform,
                                               std::string_view installed) {
    // Any platform name other than exactly "Android" reads the iOS version.
    const std::string& published = platform == "Android" ? store.version_Android : store.version_iOS;
    if (published == installed) {
        return false;
    }
    std::vector<int> theirs;
    std::vector<int> ours;
    if (!TryGetVersionABC(published, theirs) || !TryGetVersionABC(installed, ours)) {
        return false;
    }
    // The first differing part decides: for 1.10.0 against 1.9.5 the second parts give 10 > 9, so
    // it is newer, though a text comparison would say otherwise.
    for (std::size_t k = 0; k < kComparedParts; ++k) {
        if (theirs[k] != ours[k]) {
            return theirs[k] > ours[k];
        }
    }
    return false;
}

std::vector<std::string> ApplicationVersion::GetJapaneseStyleEnum() {
    return {"何もしない", "アプリを切る", "ストアへ行く"};
}

}  // namespace lark::foundation
