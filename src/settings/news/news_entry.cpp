/*
 * Connects the news screens to the rest of the app: it hands the command interface a set of
 * callbacks and builds the news objects of each home screen. The callbacks look up the panel or
 * dialog at the moment of the call, so they hold no pointer into a scene that may be gone. A
 * request to show the news again that finds no panel is kept in a flag, which a small component on
 * the next home screen takes up.
 */
#include "settings/news/news_entry.h"

#include <utility>

#include "foundation/commands/app_interface.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/dialogs/common_dialogs_layout.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "settings/developer/developer_entry.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_layout.h"
#include "settings/news/notice_contents.h"
#include "settings/news/notification_panel.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::settings::news {

namespace {

constexpr const char* kDialogPlace = "NewsDialogPlace";

// Asked to show the news again while no panel exists (a command left the home screen): the next
// home screen shows them once it starts.
PerRun<bool> returnToNews{false};

class NewsReturn final : public Component {
protected:
    void OnStart() override {
        // Reading the flag also clears it, so one request shows the news once and later home
        // screens start normally.
        if (std::exchange(returnToNews.Get(), false)) {
            if (NotificationPanel* panel = NotificationPanel::instance()) {
                panel->ShowCache();
            }
        }
    }
};

NotificationPanel* ShownPanel() {
    NotificationPanel* panel = NotificationPanel::instance();
    return panel != nullptr && panel->Object().ActiveInHierarchy() ? panel : nullptr;
}

// Leaves the unread-news dialog, hidden and silent, across the scene that a command opens.
void KeepDialogAside() {
    NewsDialog* dialog = NewsDialog::Find();
    if (dialog == nullptr) {
        return;
    }
    // Reading stops while the dialog is still in its place. The object then leaves its parent
    // before it is marked to be kept, so that it does not go down with the home canvas.
    NewsDialog::StopPlayer();
    SceneObject& object = dialog->Object();
    object.SetParent(nullptr);
    Engine().KeepAcrossLoads(object);
    object.SetActive(false);
}

}  // namespace

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    developer::AddScenes(scenes);
}

void Install() {
    foundation::AppInterface::Screens screens;
    screens.newsPanelShown = [] { return ShownPanel() != nullptr; };
    screens.newsPanelBlocksInput = [] {
        NotificationPanel* panel = NotificationPanel::instance();
        return panel != nullptr && panel->BlocksInput();
    };
    screens.closeNewsPanel = [] {
        if (NotificationPanel* panel = NotificationPanel::instance()) {
            panel->Close(false);
        }
    };
    // The result tells the caller whether there was a dialog to close.
    screens.closeNewsDialog = [] {
        NewsDialog* dialog = NewsDialog::Find();
        if (dialog == nullptr) {
            return false;
        }
        dialog->Close();
        return true;
    };
    screens.showNewsFromCache = [] {
        if (NotificationPanel* panel = NotificationPanel::instance()) {
            panel->ShowCache();
        } else {
            returnToNews = true;
        }
    };
    screens.newsFillingFromCache = [] { return NotificationList::isFromCache.Get(); };
    screens.homeNewsClose = KeepDialogAside;
    foundation::AppInterface::InstallScreens(screens);
    developer::Install();
}

void BuildHomePanels(SceneObject& homeCanvas) {
    BuildNewsPanel(homeCanvas);
    foundation::build::Fill(homeCanvas, kDialogPlace).AddComponent<NewsReturn>();
    // The error dialog and the loading panel are made without a parent and only when none is
    // found, so building the home panels again adds no second copy.
    if (NewsNetWorkError::Find() == nullptr) {
        Engine().Instantiate(NewsNetWorkErrorTemplate());
    }
    if (Engine().FindObjectOfType<foundation::LoadingPanel>(true) == nullptr) {
        Engine().Instantiate(foundation::LoadingPanelTemplate());
    }
}

}  // namespace lark::settings::news
