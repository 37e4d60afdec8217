#pragma once
// The published version record: the newest version in each store and what the buttons of the
// update question do, with the comparison against the installed version.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.h"

namespace lark::foundation {

struct ApplicationVersion {
    enum class ClickEvent : int { Nothing = 0, ApplicationQuit = 1, GoToStore = 2 };

    std::string version_iOS;
    std::string version_Android;
    int eventNo = static_cast<int>(ClickEvent::Nothing);
    int eventYes = static_cast<int>(ClickEvent::GoToStore);
    std::string googlePlayURL;
    std::string appStoreURL;

    ApplicationVersion() = default;
    explicit ApplicationVersion(const std::string& version);
    ApplicationVersion(const std::string& version, std::string_view updatedTime, ClickEvent no,
                       ClickEvent yes, std::string googlePlayURL, std::string appStoreURL);

    int a() const { return a_; }
    int b() const { return b_; }
    int c() const { return c_; }
    const std::string& AppStoreURL() const { return appStoreURL; }

    // Every "."-separated part as a decimal integer; false for fewer than three parts or any
    // part that is no 32-bit integer.
    static bool TryGetVersionABC(std::optional<std::string_view> version, std::vector<int>& outValue);
    // The running platform's store version is newer than the installed one.
    static bool IsNewVersionAvailable(const ApplicationVersion& store);
    static bool IsNewVersionAvailable(const ApplicationVersion& store, std::string_view platform,
                                      std::string_view installed);
    // The editor labels of the button events, in member order.
    static std::vector<std::string> GetJapaneseStyleEnum();

private:
    int a_ = 0;
    int b_ = 0;
    int c_ = 0;
};
LARK_JSON_RECORD(ApplicationVersion, version_iOS, version_Android, eventNo, eventYes, googlePlayURL,
                 appStoreURL)

}  // namespace lark::foundation
