#pragma once
// The news index and its cache. Here only what the home menu and its badges use.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"

namespace lark::settings {

class NewsContentsList {
public:
    // The index, or nothing when the text does not parse.
    static std::optional<NewsContentsList> Parse(const std::string& json);
    // The cached index text of the current menu language, or nothing.
    static std::optional<std::string> LoadNewsContentListJson();
    // Ignores an empty text; otherwise caches it and raises OnNewsContentListJsonSaved.
    static void SaveNewsContentListJson(const std::string& json);
    static inline PerRun<Event<>> OnNewsContentListJsonSaved{};

    // The file names of this index that are unread, in index order.
    std::vector<std::string> GetUnReadList() const;
};

namespace NotificationList {
// The address of the news index for the current menu language.
std::string newsListUrl();
}  // namespace NotificationList

}  // namespace lark::settings
