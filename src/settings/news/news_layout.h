#pragma once
// The layouts of the news: the panel over the home screen with its list, a row, the detail page,
// the unread-news dialog and the news network error.
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::settings {

class NotificationPanel;

// The panel, hidden, and its input blocker, under the home screen's canvas.
NotificationPanel& BuildNewsPanel(SceneObject& homeCanvas);
Template NoticeHeaderTemplate();
Template NewsDialogTemplate();
Template NewsNetWorkErrorTemplate();

}  // namespace lark::settings
