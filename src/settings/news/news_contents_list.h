#pragma once
// The news as the content server keeps them: an index that names the item files, one small JSON
// file per item, and a folder per menu language. Also the copy of each language's index kept for
// use without a connection, the read mark of each item, and the download routine that every news
// screen uses (a loading notice after half a second, the network error after five).
//
// Not for: showing the news (the panel, the dialog and the detail view do that).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dialogs/error_message.h"
#include "foundation/save_data/language_setting.h"
#include "platform/core/event.h"
#include "platform/core/json.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace lark::settings {

class NoticeContents;

// One news item.
struct NewsContents {
    enum class NewsType : int { None = 0, TTS = 1, Voice = 2 };
    struct PhoneticText {
        std::string phoneticText;
    };

    std::string date;
    std::string title;
    std::string message;
    std::string imageName;
    std::string url;
    std::string wavName;
    std::string type;
    std::vector<PhoneticText> PhoneticTexts;
    std::string linkText;
    std::string linkValue;
    std::string targetCharacterID;
    std::string useDescription;

    // The item, or nothing when the bytes are no item.
    static std::optional<NewsContents> Create(std::string_view utf8json);
    static NewsType GetNewsType(std::string_view type);
    NewsType Type() const { return GetNewsType(type); }
    // What the list shows: the part after the first "/", or the whole date without one.
    std::string DateString() const;
    std::vector<std::string> phoneticText() const;
};
LARK_JSON_RECORD(NewsContents::PhoneticText, phoneticText)
LARK_JSON_RECORD(NewsContents, date, title, message, imageName, url, wavName, type, PhoneticTexts, linkText,
                 linkValue, targetCharacterID, useDescription)

// The news index.
class NewsContentsList {
public:
    static constexpr const char* NEWS_CONTENT_LIST_OFFLINE_DATA_PREFIX = "NEWS_CONTENT_LIST_OFFLINE_DATA";
    static constexpr const char* NEWS_UNREAD = "NEWS_UNREAD";
    static constexpr const char* NEWS_LIST = "NEWS_LIST";

    std::vector<std::string> fileNames;

    // The index, or nothing when the text does not parse.
    static std::optional<NewsContentsList> Parse(const std::string& json);
    // The cache key of the current menu language.
    static std::string NEWS_CONTENT_LIST_OFFLINE_DATA();
    static std::string CacheKey(foundation::MenuHyouji menu);
    // The cached index text of the current menu language, or nothing.
    static std::optional<std::string> LoadNewsContentListJson();
    // Caches an index for the current menu language and raises OnNewsContentListJsonSaved. An empty
    // text, or one that is no index, changes nothing.
    static void SaveNewsContentListJson(const std::string& json);
    static inline PerRun<Event<>> OnNewsContentListJsonSaved{};

    // The file names of this index that are unread, in index order.
    std::vector<std::string> GetUnReadList() const;
    static bool IsUnRead(const std::string& fileName);
    static void MarkRead(const std::string& fileName);
    // Once per run: every item named by an index that an older version kept counts as read.
    static void ProcessForOldNews();

private:
    static inline PerRun<bool> oldNewsProcessed_{false};
};
LARK_JSON_RECORD(NewsContentsList, fileNames)

// The network error of the news; its click event runs when it is closed.
class NewsNetWorkError final : public foundation::ErrorMessage {
public:
    static NewsNetWorkError* instance() { return instance_.Get().Get(); }
    // The dialog, also before it has first been shown.
    static NewsNetWorkError* Find();
    Event<> clickEvent;

    using ErrorMessage::Open;
    void Open(std::function<void()> onClick);
    void OnClickCLose();

protected:
    void OnCreate() override;

private:
    static inline PerRun<Ref<NewsNetWorkError>> instance_{};
};

// Opens the news network error, wherever it is; logs when there is none.
void OpenNewsNetworkError();

// The download of one news file, run as a routine of the component that asked: all buttons rest
// for half a second, the loading notice opens after 0.5 s, and after 5 s the network error opens
// and nothing is delivered. A failed request is logged and delivers nothing.
class NewsRequest {
public:
    static constexpr double kLoadingAfterSeconds = 0.5;
    static constexpr double kGiveUpAfterSeconds = 5.0;
    static Routine Run(std::string url, std::function<void(std::string body)> callback, std::string caller);
};

class NoticeHeader;

// The rows of a news list, and the detail view they open.
class NewsListDrawer final : public Component {
public:
    Ref<NoticeContents> noticeContent;
    std::optional<Template> headerObjectTemplate;
    Ref<SceneObject> contentsParent;
    // True while the rows belong to the unread-news dialog.
    static inline PerRun<bool> IsFromDialog{false};

    void Create();
    // Fills the row at index; a row without a header is left alone.
    void Set(const NewsContents& content, bool isUnRead, const std::string& fileName, std::size_t index);
    // Parses first; an item that does not parse leaves the row empty.
    void Set(const std::string& utf8json, bool isUnRead, const std::string& fileName, std::size_t index);
    void Open(bool isFromDialog);
    void Close();
    void ChildDeleteAll();
    std::size_t ChildCount() const;
    NoticeHeader* Row(std::size_t index) const;

private:
    // Rows in order; a destroyed row leaves the list at once, not at the end of the frame.
    std::vector<Ref<SceneObject>> rows_;
};

// The list of the news panel: shows the rows built last, or downloads the index and builds them.
class NotificationList final : public Component {
public:
    static constexpr const char* NEWSLISTKEY = "NEWSLISTKEY";
    static constexpr const char* NEWSLANGUAGE = "NEWSLANGUAGE";
    static constexpr const char* kFolder = "NewsContents";
    static constexpr const char* kEnglishSuffix = "_English";
    static constexpr const char* kIndexFile = "newsList.json";

    Ref<NewsListDrawer> newsListDrawer;
    // Show the rows already built instead of downloading, once.
    static inline PerRun<bool> isFromCache{false};

    // The address of the news index for the current platform and menu language.
    static std::string newsListUrl();
    static std::string GetPath(const std::string& fileName);
    static std::string GetNewsContentsURL(std::string_view platform, foundation::MenuHyouji menuHyouji);
    static std::string newsListSaveData();
    static void SetNewsListSaveData(const std::string& text);
    static int newsLanguage();
    static void SetNewsLanguage(int language);

    void InstantiateNewsListTemplates(std::string utf8json);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CheckNews(const std::string& text);
};

}  // namespace lark::settings
