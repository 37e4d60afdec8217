#pragma once
// The home menu. Here only what other screens use: whether the menu is open, closing it, and the
// back action that returns to the home screen.
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::stage {

class MenuManager : public Component {
public:
    // The home menu is open; kept across scenes so that returning home reopens it.
    static inline PerRun<bool> menuActive{false};

    // The menu of the active scene, or null.
    static MenuManager* Find();
    // The back action to the home screen: the back sound, then "HomeScene".
    static void GoBackToHomeScene();
    void OnClickClose();
};

}  // namespace lark::stage
