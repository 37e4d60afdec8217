#pragma once
// The user profile panel over the home screen. Here only what the home menu and the other screens
// use: the open panel, opening it and its back handler.
#include "platform/scene/component.h"

namespace lark::settings {

class UserSetting : public Component {
public:
    // The panel while it exists, or null; an active panel object means the panel is open.
    static UserSetting* singleton();

    void Open();
    void OnClick_BackButton();
    // Opens the panel in its first-run mode, whose OK hands the profile to the introduction;
    // false when there is no panel to open.
    static bool OpenFromFirstInitializationScreen();
};

}  // namespace lark::settings
