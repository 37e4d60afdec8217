#pragma once
// The character selection screen: one object for the whole run, hidden until it is opened. Here
// only what the home menu, the boot and content delivery use.
#include "platform/scene/component.h"

namespace lark::closet {

class CharacterSelection : public Component {
public:
    // The screen, or null when it was not made yet.
    static CharacterSelection* instance();
    // The screen, made (hidden, surviving scene loads) when there is none yet.
    static CharacterSelection& Ensure();

    // Opens the selection over the home screen.
    void Open();
    // Opens it in its first-run mode: no back button, the first download leads on to the
    // introduction.
    void OpenFromInitializeStartupMenu();
    // The back-key handler of the open screen.
    void OnClick_BackButton();
    bool IsShown() const;
};

}  // namespace lark::closet
