/*
 * Fetches the news index, keeps it and the read marks in the preferences, and shows one row per
 * item. Enabling the panel either reuses what is kept or downloads the index; when text, language
 * and rows are unchanged the rows are simply shown again. Otherwise the old rows go, new ones are
 * made in index order, and a separate request per item fills its row whenever the answer arrives.
 * All downloads run through one routine that handles the loading notice, the time limit and
 * errors. Index, items and cache key depend on the current menu language, so they have to be read
 * under the same one.
 */
#include "settings/news/news_contents_list.h"

#include <algorithm>
#include <utility>

#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/preferences.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"
#include "settings/news/notice_contents.h"
#include "settings/news/notice_header.h"
#include "settings/settings_common.h"

namespace lark::settings {

namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A JSON parser may refuse text that starts with this mark, so it is cut before parsing. The
// result owns its bytes and does not depend on the view passed in.
std::string WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return std::string(text);
}

// Any stored value other than Eigo counts as Nihongo, so an unexpected number still leads to an
// existing folder and cache key.
foundation::MenuHyouji CurrentMenu() {
    return Language::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo)
               ? foundation::MenuHyouji::Eigo
               : foundation::MenuHyouji::Nihongo;
}

device::Preferences& Store() {
    return foundation::SaveData::Store();
}

}  // namespace

// ---- Items

std::optional<NewsContents> NewsContents::Create(std::string_view utf8json) {
    try {
        return FromJsonText<NewsContents>(WithoutByteOrderMark(utf8json));
    } catch (const JsonError& error) {
        foundation::Debug::LogError(std::string("NewsContents.Create - the item does not parse | error : ") +
                                    error.what());
        // A broken item costs its own row alone: the caller skips filling it and the others go on.
        return std::nullopt;
    }
}

// Knows exactly two spellings of each type; a mixed one such as "Tts" gives None.
NewsContents::NewsType NewsContents::GetNewsType(std::string_view type) {
    if (type == "TTS" || type == "tts") {
        return NewsType::TTS;
    }
    if (type == "VOICE" || type == "voice") {
        return NewsType::Voice;
    }
    return NewsType::None;
}

// Drops everything up to the first slash, so "2020/04/01" becomes "04/01". A date without a slash
// comes back whole.
std::string NewsContents::DateString() const {
    const auto slash = date.find('/');
    return slash == std::string::npos ? date : date.substr(slash + 1);
}

std::vector<std::string> NewsContents::phoneticText() const {
    std::vector<std::string> sentences;
    sentences.reserve(PhoneticTexts.size());
    for (const auto& sentence : PhoneticTexts) {
        sentences.push_back(sentence.phoneticText);
    }
    return sentences;
}

// ---- The index, its cache and the read marks

std::optional<NewsContentsList> NewsContentsList::Parse(const std::string& json) {
    try {
        return FromJsonText<NewsContentsList>(WithoutByteOrderMark(json));
    } catch (const JsonError& error) {
        foundation::Debug::LogError(
            std::string("NewsContentsList.Parse - the index does not parse | error : ") + error.what());
        return std::nullopt;
    }
}

// Each menu language has its own entry, so switching the language does not overwrite the index
// kept for the other.
std::string NewsContentsList::CacheKey(foundation::MenuHyouji menu) {
    return std::string(NEWS_CONTENT_LIST_OFFLINE_DATA_PREFIX) + "_" +
           (menu == foundation::MenuHyouji::Eigo ? "Eigo" : "Nihongo");
}

std::string NewsContentsList::NEWS_CONTENT_LIST_OFFLINE_DATA() {
    return CacheKey(CurrentMenu());
}

std::optional<std::string> NewsContentsList::LoadNewsContentListJson() {
    const std::string key = NEWS_CONTENT_LIST_OFFLINE_DATA();
    if (!Store().HasKey(key)) {
        return std::nullopt;
    }
    std::string text = Store().GetString(key);
    // An empty entry is treated like a missing one, so callers have a single case to test.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

void NewsContentsList::SaveNewsContentListJson(const std::string& json) {
    // Text that does not parse is dropped, so a bad download cannot replace a usable index.
    if (json.empty() || !Parse(json)) {
        return;
    }
    Store().SetString(NEWS_CONTENT_LIST_OFFLINE_DATA(), json);
    // Raised after the write, so a listener that loads the index gets the new text.
    OnNewsContentListJsonSaved->Raise();
}

// Keeps the order of the index. Marks from the older format are moved over first, or news already
// read there would be listed as unread.
std::vector<std::string> NewsContentsList::GetUnReadList() const {
    ProcessForOldNews();
    std::vector<std::string> unread;
    for (const std::string& name : fileNames) {
        if (IsUnRead(name)) {
            unread.push_back(name);
        }
    }
    return unread;
}

bool NewsContentsList::IsUnRead(const std::string& fileName) {
    ProcessForOldNews();
    // The presence of the key is the mark; its value is not looked at. A name not seen before is
    // therefore unread.
    return !Store().HasKey(NEWS_UNREAD + fileName);
}

void NewsContentsList::MarkRead(const std::string& fileName) {
    Store().SetInt(NEWS_UNREAD + fileName, 1);
}

// Moves read marks out of the older format, which stored a whole index under one key: every file
// named in it is marked read. Later calls return at the flag.
void NewsContentsList::ProcessForOldNews() {
    if (oldNewsProcessed_) {
        return;
    }
    oldNewsProcessed_ = true;
    if (!Store().HasKey(NEWS_LIST)) {
        return;
    }
    const std::string old = Store().GetString(NEWS_LIST);
    if (!old.empty()) {
        if (auto index = Parse(old)) {
            for (const std::string& name : index->fileNames) {
                MarkRead(name);
            }
        }
    }
    // Deleted after the marks are set, and also when the old text was empty or did not parse, so
    // the move is not tried again.
    Store().DeleteKey(NEWS_LIST);
}

// ---- The network error

void NewsNetWorkError::OnCreate() {
    instance_ = Ref<NewsNetWorkError>(this);
}

void NewsNetWorkError::Open(std::function<void()> onClick) {
    // Handlers of an earlier opening would otherwise run again on this one's click.
    clickEvent.Clear();
    if (onClick) {
        clickEvent.Subscribe(std::move(onClick));
    }
    ErrorMessage::Open();
}

void NewsNetWorkError::OnClickCLose() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    clickEvent.Raise();
    Close();
}

NewsNetWorkError* NewsNetWorkError::Find() {
    // The instance is set in OnCreate, so a dialog that has not been created yet has to be
    // searched for in the scene.
    if (NewsNetWorkError* known = instance()) {
        return known;
    }
    return Runtime::Exists() ? Engine().FindObjectOfType<NewsNetWorkError>(true) : nullptr;
}

void OpenNewsNetworkError() {
    if (auto* dialog = NewsNetWorkError::Find()) {
        dialog->Open();
    } else {
        foundation::Debug::LogError("NewsNetWorkError.Open - there is no news network error dialog");
    }
}

// ---- The download routine

namespace {

// The loading notice, also before it has first been shown.
foundation::LoadingPanel* FindLoadingPanel() {
    if (foundation::LoadingPanel* known = foundation::LoadingPanel::instance()) {
        return known;
    }
    return Engine().FindObjectOfType<foundation::LoadingPanel>(true);
}

}  // namespace

namespace {

// The loading notice of one download: it closes however the download ends, also when the screen
// that asked goes first.
class LoadingNotice {
public:
    LoadingNotice() = default;
    LoadingNotice(const LoadingNotice&) = delete;
    LoadingNotice& operator=(const LoadingNotice&) = delete;
    // Ended with its routine: the notice is closed in the next frame, since no routine may start
    // while routines are being swept.
    ~LoadingNotice() {
        if (shown_ && Runtime::Exists()) {
            Engine().PostToMain([] {
                if (auto* loading = FindLoadingPanel()) {
                    loading->OnClickCLose();
                }
            });
        }
    }

    // Called again on each frame past the threshold; shown_ makes it open once. If no panel is
    // found the flag stays false and the next frame tries again.
    void Open() {
        if (auto* loading = FindLoadingPanel(); loading && !shown_) {
            loading->OpenDialog();
            shown_ = true;
        }
    }
    void Close() {
        // Clears the flag before closing, so a second call, or the destructor afterwards, does not
        // close the panel again.
        if (!std::exchange(shown_, false)) {
            return;
        }
        if (auto* loading = FindLoadingPanel()) {
            loading->OnClickCLose();
        }
    }
    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace

// The arguments are taken by value because the routine outlives the call that started it. The
// callback runs only after a successful answer; every other end is logged, and running out of time
// also opens the error dialog.
Routine NewsRequest::Run(std::string url, std::function<void(std::string body)> callback,
                         std::string caller) {
    device::Web* web = Engine().Device().web;
    if (web == nullptr) {
        foundation::Debug::LogError(caller + " - no web access - url : " + url);
        co_return;
    }
    std::shared_ptr<device::WebRequest> request = web->Get(url);
    foundation::LarkButton::AllStopHalfSeconds();
    double waited = 0;
    LoadingNotice loading;
    while (!request->IsDone()) {
        co_await NextFrame();
        // Unscaled time keeps the limits in real seconds even when the scene's time is slowed or
        // stopped.
        waited += FrameTime().unscaledDelta;
        if (waited > kLoadingAfterSeconds) {
            loading.Open();
        }
        // IsDone is asked again because the answer may have come during this frame; it is then
        // used instead of cancelled.
        if (waited > kGiveUpAfterSeconds && !request->IsDone()) {
            // Closed first, so the loading notice does not stand together with the error dialog.
            loading.Close();
            request->Cancel();
            foundation::Debug::LogError(caller + " - no answer in time - url : " + url);
            OpenNewsNetworkError();
            co_return;
        }
    }
    loading.Close();
    if (request->Failed()) {
        foundation::Debug::LogError(caller + " - " + request->Error() + " - url : " + url);
        co_return;
    }
    if (callback) {
        callback(request->Body());
    }
}

// ---- The rows

void NewsListDrawer::Create() {
    if (!headerObjectTemplate || !contentsParent) {
        return;
    }
    rows_.push_back(Engine().Instantiate(*headerObjectTemplate, contentsParent.Get()));
}

// Null for an index past the end, a row that is gone or one without a header. Set then drops the
// content, which matters for answers that arrive after the rows were deleted.
NoticeHeader* NewsListDrawer::Row(std::size_t index) const {
    if (index >= rows_.size() || !rows_[index]) {
        return nullptr;
    }
    return rows_[index]->GetComponent<NoticeHeader>();
}

void NewsListDrawer::Set(const NewsContents& content, bool isUnRead, const std::string& fileName,
                         std::size_t index) {
    if (NoticeHeader* header = Row(index)) {
        header->Init(content, noticeContent.Get(), isUnRead, fileName);
    }
}

void NewsListDrawer::Set(const std::string& utf8json, bool isUnRead, const std::string& fileName,
                         std::size_t index) {
    // An item that does not parse leaves its row as the template made it.
    if (auto content = NewsContents::Create(utf8json)) {
        Set(*content, isUnRead, fileName, index);
    }
}

void NewsListDrawer::Open(bool isFromDialog) {
    IsFromDialog = isFromDialog;
    if (contentsParent) {
        contentsParent->SetActive(true);
    }
}

// Hides the rows without destroying them, so Open can show them again, and closes an open article
// as well.
void NewsListDrawer::Close() {
    if (contentsParent) {
        contentsParent->SetActive(false);
    }
    if (noticeContent) {
        noticeContent->SilentClose();
    }
}

void NewsListDrawer::ChildDeleteAll() {
    for (const Ref<SceneObject>& row : rows_) {
        if (row) {
            Engine().Destroy(*row);
        }
    }
    // Clearing the list brings ChildCount back to 0 and lets the next Create start at index 0
    // again.
    rows_.clear();
}

std::size_t NewsListDrawer::ChildCount() const {
    return rows_.size();
}

// ---- The panel's list

std::string NotificationList::GetNewsContentsURL(std::string_view platform,
                                                 foundation::MenuHyouji menuHyouji) {
    std::string url = content::S3::ROOT() + "/";
    if (platform == "iOS" || platform == "IPhonePlayer") {
        url += "iOS";
    }
    url += kFolder;
    if (menuHyouji == foundation::MenuHyouji::Eigo) {
        url += kEnglishSuffix;
    }
    return url + "/";
}

std::string NotificationList::GetPath(const std::string& fileName) {
    return GetNewsContentsURL(content::S3::PlatformString(), CurrentMenu()) + fileName;
}

std::string NotificationList::newsListUrl() {
    return GetPath(kIndexFile);
}

std::string NotificationList::newsListSaveData() {
    return Store().GetString(NEWSLISTKEY, "");
}

void NotificationList::SetNewsListSaveData(const std::string& text) {
    Store().SetString(NEWSLISTKEY, text);
}

int NotificationList::newsLanguage() {
    // -1 stands for no language stored yet.
    return Store().GetInt(NEWSLANGUAGE, -1);
}

void NotificationList::SetNewsLanguage(int language) {
    Store().SetInt(NEWSLANGUAGE, language);
}

void NotificationList::OnEnable() {
    if (!newsListDrawer) {
        return;
    }
    // The old rows are hidden until an index is accepted, so a failed download leaves the list
    // hidden.
    newsListDrawer->Close();
    // The flag serves one opening and is cleared at once. If there are neither rows nor a kept
    // index, the code falls through to the download.
    if (isFromCache) {
        isFromCache = false;
        if (newsListDrawer->ChildCount() > 0) {
            newsListDrawer->Open(false);
            return;
        }
        // A panel of a scene loaded since the rows were built has none: the kept index builds them.
        if (const std::optional<std::string> cached = NewsContentsList::LoadNewsContentListJson()) {
            InstantiateNewsListTemplates(*cached);
            return;
        }
    }
    // The answer may come after the panel is gone, so the callback tests this Ref instead of using
    // this.
    Ref<NotificationList> self(this);
    StartRoutine(NewsRequest::Run(
        newsListUrl(),
        [self](std::string body) {
            if (self) {
                self->InstantiateNewsListTemplates(std::move(body));
            }
        },
        "NotificationList.RequestData"));
}

void NotificationList::OnDisable() {
    // A request for the cache made before this point is lost, so it has to be set after the panel
    // was disabled and before it is enabled again.
    isFromCache = false;
}

// True means the rows already fit and are shown. The language is compared besides the text,
// because the same index text can name items in another language's folder. On false the old rows
// are gone and the new text and language are stored, so the caller must build the rows. The drawer
// must exist.
bool NotificationList::CheckNews(const std::string& text) {
    const int menu = static_cast<int>(CurrentMenu());
    if (text == newsListSaveData() && newsLanguage() == menu && newsListDrawer->ChildCount() > 0) {
        newsListDrawer->Open(false);
        return true;
    }
    SetNewsLanguage(menu);
    newsListDrawer->ChildDeleteAll();
    SetNewsListSaveData(text);
    return false;
}

void NotificationList::InstantiateNewsListTemplates(std::string utf8json) {
    if (!newsListDrawer) {
        return;
    }
    const std::string text = WithoutByteOrderMark(utf8json);
    // An index that does not parse is a failed download: the rows stay hidden and nothing is kept.
    const std::optional<NewsContentsList> index = NewsContentsList::Parse(text);
    if (!index) {
        return;
    }
    if (CheckNews(text)) {
        return;
    }
    NewsContentsList::SaveNewsContentListJson(text);
    // Taken once before the loop, so each row keeps the read state of this moment even when its
    // item arrives later.
    const std::vector<std::string> unread = index->GetUnReadList();
    Ref<NotificationList> self(this);
    for (const std::string& name : index->fileNames) {
        // The row is made before its request starts, which fixes the order on screen. Answers may
        // then come in any order.
        newsListDrawer->Create();
        const auto first = std::find(index->fileNames.begin(), index->fileNames.end(), name);
        // The index of the name's first occurrence picks the row to fill: in a list a, b, c the
        // item c goes to row 2.
        const auto position = static_cast<std::size_t>(first - index->fileNames.begin());
        const bool isUnRead = std::find(unread.begin(), unread.end(), name) != unread.end();
        StartRoutine(NewsRequest::Run(
            GetPath(name),
            [self, name, position, isUnRead](std::string body) {
                if (self && self->newsListDrawer) {
                    self->newsListDrawer->Set(body, isUnRead, name, position);
                }
            },
            "NotificationList.RequestData"));
    }
    // Shown without waiting for the items; the rows fill in as their answers come.
    newsListDrawer->Open(false);
}

}  // namespace lark::settings
