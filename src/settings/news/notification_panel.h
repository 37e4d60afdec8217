#pragma once
// The news panel over the home screen. Here only what the home menu uses.
#include "platform/scene/component.h"

namespace lark::settings {

class NotificationPanel : public Component {
public:
    // The panel while it exists, or null; an active panel object means the panel is open.
    static NotificationPanel* instance();

    void Show();
    void Hide();
    // True while its blocking image catches pointer hits (the connection is being tested).
    bool BlocksInput() const;
};

}  // namespace lark::settings
