/*
 * Runs the news panel's life around an asynchronous connection test. Show blocks touches and
 * starts the test; the answer comes back on the main thread to OnConnectSucessed, which activates
 * the panel, or to OnConnectFailed, which opens an error instead, and both lift the block. Zooming
 * is switched off while the panel is open and on again in HideNow. Hide is the full way out: it
 * goes through Close, which drops the back-key entry, and then sees that the menu can be closed
 * with the back key.
 */
#include "settings/news/notification_panel.h"

#include "content/update/home_bundle_updater.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/reachability.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/scene/runtime.h"
#include "settings/settings_common.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/menu/menu_manager.h"
#include "stage/talk/talk_manager2.h"

namespace lark::settings {

namespace {

// Hands a worker's answer to the main thread, through the dispatcher when there is one.
std::function<void()> OnMainThread(Runtime& runtime, std::function<void()> action) {
    // A false from Post means the action was not taken, so the runtime's own queue gets it. The
    // runtime is captured by reference and has to outlive the callback.
    return [&runtime, action = std::move(action)] {
        if (!foundation::MainThreadHelper::Post(action)) {
            runtime.PostToMain(action);
        }
    };
}

}  // namespace

NotificationPanel* NotificationPanel::instance() {
    // Nothing is cached before the first show, so until then the panel is looked up in the scene.
    if (NotificationPanel* known = instance_.Get().Get()) {
        return known;
    }
    return Engine().FindObjectOfType<NotificationPanel>(true);
}

void NotificationPanel::OnCreate() {
    // The panel is made hidden: this runs when it is first shown.
    instance_ = Ref<NotificationPanel>(this);
}

void NotificationPanel::OnDestroy() {
    SetBlocking(false);
    // Clears the shared reference only while it points here, so a panel registered later keeps its
    // place.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<NotificationPanel>();
    }
}

void NotificationPanel::SetBlocking(bool blocking) {
    if (raycastBlockimage) {
        raycastBlockimage->raycastTarget = blocking;
        raycastBlockimage->Object().SetActive(blocking);
    }
}

bool NotificationPanel::BlocksInput() const {
    return raycastBlockimage && raycastBlockimage->raycastTarget &&
           raycastBlockimage->Object().ActiveInHierarchy();
}

void NotificationPanel::Show() {
    SetBlocking(true);
    // The answer can arrive after the panel is gone, so the callbacks hold a Ref and test it
    // before use.
    Ref<NotificationPanel> self(this);
    Runtime& runtime = OwnerRuntime();
    foundation::SaveData::AppData::IsConnectedToInternetAsyncTaskWithCallback(
        OnMainThread(runtime,
                     [self] {
                         if (self) {
                             self->OnConnectSucessed();
                         }
                     }),
        OnMainThread(runtime, [self] {
            if (self) {
                self->OnConnectFailed();
            }
        }));
}

void NotificationPanel::ShowCache() {
    NotificationList::isFromCache = true;
    OnConnectSucessed();
}

void NotificationPanel::OnConnectSucessed() {
    Object().SetActive(true);
    SetBlocking(false);
    stage::ZoomDrag::isAbleToZoom = false;
}

void NotificationPanel::OnConnectFailed() {
    SetBlocking(false);
    OpenNewsNetworkError();
}

void NotificationPanel::HideNow(bool play) {
    if (play) {
        foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    }
    Object().SetActive(false);
    stage::ZoomDrag::isAbleToZoom = true;
}

void NotificationPanel::Close(bool isPlay) {
    HideNow(isPlay);
    if (auto* back = foundation::BackButton::Existing()) {
        back->PoppinParty(LARK_METHOD(this, NotificationPanel, Hide));
    }
    if (foundation::SaveData::UserSettings::LoginCount() > 1) {
        content::Home_BundleUpdater::Instance().CheckForUpdate();
    }
    if (stage::TalkManager2* talk = stage::TalkManager2::Find(); talk && talk->UserSpeechParent) {
        talk->UserSpeechParent->SetActive(false);
    }
}

void NotificationPanel::Hide() {
    Close(true);
    // Counted after Close has removed the panel's own entry; an entry still on the stack keeps the
    // back key.
    if (foundation::BackButton& back = foundation::BackButton::Instance(); back.Count() == 0) {
        if (stage::MenuManager* menu = stage::MenuManager::Find()) {
            back.Push(LARK_METHOD(menu, stage::MenuManager, OnClickClose));
        }
    }
}

}  // namespace lark::settings
