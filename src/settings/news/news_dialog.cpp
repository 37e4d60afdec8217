/*
 * Lists the unread news in a dialog and keeps the home screen's model still while it is up.
 * Creation blocks moving the model and pushes a back-button handler; closing undoes both and marks
 * the run's news processing as done. A routine of the dialog makes the rows one by one and fills
 * each when its download ends. The closed_ flag links the two ways out: OnDestroy releases the
 * shared state only when Close has not done so already.
 */
#include "settings/news/news_dialog.h"

#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/sound/sound_controller.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"
#include "settings/news/news_layout.h"
#include "settings/news/news_yomiage.h"
#include "settings/news/notice_contents.h"
#include "settings/settings_common.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/playback/speak_part_player.h"

namespace lark::settings {

using State = NewsYomiage::NewsYomiageState;

NewsDialog* NewsDialog::Find() {
    return Engine().FindObjectOfType<NewsDialog>();
}

NewsDialog& NewsDialog::Create(SceneObject& parent) {
    Ref<SceneObject> made = Engine().Instantiate(DialogTemplate(), &parent);
    return *made->GetComponent<NewsDialog>();
}

Template NewsDialog::DialogTemplate() {
    return NewsDialogTemplate();
}

void NewsDialog::OnCreate() {
    NoticeContents::playNewsRoutine = NoticeContents::ReadingRoutine{};
    stage::ZoomDrag::isAbleToMoveLive2DModel = false;
    foundation::BackButton::Instance().Push(LARK_METHOD(this, NewsDialog, OnClickOkButton));
}

void NewsDialog::OnDestroy() {
    stage::Home_SerifuBox::OnSerifuBoxShowed().RemoveAllListeners();
    NewsYomiage::State = State::Closed;
    if (!closed_) {
        // Gone with its scene: the character may move again and nothing waits for the news.
        stage::ZoomDrag::isAbleToMoveLive2DModel = true;
        isNewsDialogProcessDone = true;
    }
}

Routine NewsDialog::UnReadNewsList(std::vector<std::string> list) {
    StartRoutine(FillRows(std::move(list)));
    co_return;
}

Routine NewsDialog::FillRows(std::vector<std::string> list) {
    if (!newsListDrawer) {
        co_return;
    }
    newsListDrawer->Open(true);
    device::Web* web = Engine().Device().web;
    for (std::size_t position = 0; position < list.size(); ++position) {
        const std::string& name = list[position];
        // The row is made before its request starts, so the rows keep the order of the list even
        // when a download fails. A failed request, or a device without web access, leaves its row
        // empty.
        newsListDrawer->Create();
        if (web == nullptr) {
            continue;
        }
        const std::string url = NotificationList::GetPath(name);
        std::shared_ptr<device::WebRequest> request = web->Get(url);
        // One request runs at a time, and the next row is not made before this one is done. The
        // routine holds its own copy of the list, so name stays valid across the wait.
        co_await Until([request] { return request->IsDone(); });
        if (request->Failed()) {
            foundation::Debug::LogError("NewsDialog.RequestData - " + request->Error() + " - url : " + url);
            continue;
        }
        const auto first = std::find(list.begin(), list.end(), name);
        newsListDrawer->Set(request->Body(), true, name, static_cast<std::size_t>(first - list.begin()));
    }
}

void NewsDialog::OnClickOkButton() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    Close();
}

void NewsDialog::Close() {
    if (closed_) {
        return;
    }
    // Set before Destroy, because OnDestroy reads it to tell a normal close from the loss of the
    // whole scene. It also makes a second Close do nothing.
    closed_ = true;
    StopPlayer();
    isNewsDialogProcessDone = true;
    stage::ZoomDrag::isAbleToMoveLive2DModel = true;
    if (newsListDrawer && newsListDrawer->noticeContent) {
        newsListDrawer->noticeContent->SilentClose();
    }
    OwnerRuntime().Destroy(Object());
    if (auto* back = foundation::BackButton::Existing()) {
        back->PoppinParty(LARK_METHOD(this, NewsDialog, OnClickOkButton));
    }
}

void NewsDialog::StopPlayer() {
    NoticeContents::StopReading();
    voice::SpeakPartPlayer::Stop(nullptr, true);
    NewsYomiage::isSpeakPermissionAvailable = true;
    if (NewsYomiage::State == State::TTS || NewsYomiage::State == State::LastTTS) {
        NewsYomiage::DiscardPendingSentence();
    }
}

}  // namespace lark::settings
