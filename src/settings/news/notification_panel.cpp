#include "settings/news/notification_panel.h"

#include "platform/scene/runtime.h"

namespace lark::settings {

NotificationPanel* NotificationPanel::instance() {
    return Engine().FindObjectOfType<NotificationPanel>(true);
}

void NotificationPanel::Show() {}

void NotificationPanel::Hide() {}

bool NotificationPanel::BlocksInput() const {
    return false;
}

}  // namespace lark::settings
