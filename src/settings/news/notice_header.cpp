/*
 * Shows a news item as a row and, on a tap, downloads the item and hands it to the page. The tap
 * starts a routine that switches every button off, checks the connection, fetches the file and
 * parses it. A failure at any of these steps switches the buttons on again and opens the network
 * error, while success shows the item before it is marked as read.
 */
#include "settings/news/notice_header.h"

#include "foundation/debug/debug.h"
#include "foundation/save_data/reachability.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"
#include "settings/news/notice_contents.h"
#include "settings/settings_common.h"

namespace lark::settings {

void NoticeHeader::OnCreate() {
    // The flag keeps a repeated call from subscribing twice, which would start two downloads for
    // one tap.
    if (button && !listening_) {
        listening_ = true;
        button->onClick.Subscribe([self = Ref<NoticeHeader>(this)] {
            if (self) {
                self->TryOpenContent();
            }
        });
    }
}

void NoticeHeader::OnEnable() {
    if (NewsListDrawer::IsFromDialog && background) {
        background->colour = dialogColor;
    }
}

void NoticeHeader::OnDestroy() {
    // A row that goes while it waits must not leave every button switched off.
    if (waiting_) {
        foundation::LarkButton::SetAllInteractable(true);
    }
}

void NoticeHeader::Init(const NewsContents& content, NoticeContents* notice, bool isUnRead,
                        const std::string& name) {
    fileName = name;
    // Rows are known by their item, so that a path names one.
    Object().SetName(name);
    targetNotice = Ref<NoticeContents>(notice);
    if (newImage) {
        newImage->SetActive(isUnRead);
    }
    if (dateText) {
        dateText->text = content.DateString();
    }
    if (titleText) {
        titleText->text = content.title;
    }
}

void NoticeHeader::Reflesh() {
    if (newImage) {
        // Asks the list again rather than keeping a flag, so the mark follows what MarkRead has
        // stored.
        newImage->SetActive(NewsContentsList::IsUnRead(fileName));
    }
}

void NoticeHeader::TryOpenContent() {
    // One download per row at a time; further taps are dropped without a sound.
    if (waiting_) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    StartRoutine(TryOpenContentTask());
}

void NoticeHeader::OnConnectionError() {
    // The task switched the buttons off, so they are back on before the error opens and can be
    // answered.
    foundation::LarkButton::SetAllInteractable(true);
    OpenNewsNetworkError();
}

Routine NoticeHeader::TryOpenContentTask() {
    waiting_ = true;
    foundation::LarkButton::SetAllInteractable(false);
    bool connected = false;
    try {
        connected = co_await foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
    } catch (const std::exception& error) {
        // A check that throws leaves connected at false and so ends as a missing connection.
        foundation::Debug::LogError(std::string("NoticeHeader.TryOpenContentTask - ") + error.what());
    }
    if (!connected || fileName.empty()) {
        waiting_ = false;
        OnConnectionError();
        co_return;
    }
    device::Web* web = Engine().Device().web;
    if (web == nullptr) {
        waiting_ = false;
        OnConnectionError();
        co_return;
    }
    const std::string url = NotificationList::GetPath(fileName);
    std::shared_ptr<device::WebRequest> request = web->Get(url);
    // The condition holds its own share of the request, which keeps it alive while the routine
    // sleeps.
    co_await Until([request] { return request->IsDone(); });
    // Cleared as soon as the answer is in; from here each way out switches the buttons on itself,
    // and OnDestroy need not.
    waiting_ = false;
    if (request->Failed()) {
        foundation::Debug::LogError("NoticeHeader.OpenContentRoutine - " + request->Error() +
                                    " - url : " + url);
        OnConnectionError();
        co_return;
    }
    // An item that does not parse is a failed download: it stays unread.
    const std::optional<NewsContents> item = NewsContents::Create(request->Body());
    if (!item) {
        OnConnectionError();
        co_return;
    }
    foundation::LarkButton::SetAllInteractable(true);
    if (targetNotice) {
        targetNotice->SetContent(*item, false, fileName);
    }
    // The mark is stored before the row redraws and the listeners are told, so both find the item
    // already read.
    NewsContentsList::MarkRead(fileName);
    Reflesh();
    OnHeaderClicked->Raise(*item);
}

}  // namespace lark::settings
