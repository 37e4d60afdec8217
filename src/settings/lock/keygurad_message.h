#pragma once
// The notice that the name cannot be typed while the device is locked: over the lock screen the
// soft keyboard does not come up. It goes once a keyboard shows, or when tapped.
#include <optional>

#include "foundation/dialogs/error_message.h"
#include "platform/core/per_run.h"

namespace lark::settings {

class KeyguradMessage final : public foundation::ErrorMessage {
public:
    static KeyguradMessage* instance() { return instance_.Get().Get(); }
    static void SetInstance(KeyguradMessage* notice) { instance_ = Ref<KeyguradMessage>(notice); }

    // Opened by the lock-screen rule and not closed since.
    bool flag = false;

    void OnClickScreen();

    // The lock state, or nothing when it cannot be asked.
    static std::optional<bool> IsLocked();
    // A tap on the name field: opens the notice on a locked device without a keyboard.
    static void CheckOnTap(float panelHeight);
    // Every frame while the profile panel is open: closes the notice once a keyboard shows.
    // Returns the lock state read, when one was.
    static std::optional<bool> CheckEachFrame(float panelHeight);

private:
    static inline PerRun<Ref<KeyguradMessage>> instance_{};
};

}  // namespace lark::settings
