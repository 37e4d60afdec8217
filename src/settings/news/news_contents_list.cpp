#include "settings/news/news_contents_list.h"

namespace lark::settings {

std::optional<NewsContentsList> NewsContentsList::Parse(const std::string&) {
    return std::nullopt;
}

std::optional<std::string> NewsContentsList::LoadNewsContentListJson() {
    return std::nullopt;
}

void NewsContentsList::SaveNewsContentListJson(const std::string&) {}

std::vector<std::string> NewsContentsList::GetUnReadList() const {
    return {};
}

std::string NotificationList::newsListUrl() {
    return {};
}

}  // namespace lark::settings
