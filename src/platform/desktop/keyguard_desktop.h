#pragma once
// A desktop shows Lark only when the session is unlocked.
#include "platform/device/keyguard.h"

namespace lark::desktop {

class DesktopKeyguard : public device::Keyguard {
public:
    bool InKeyguardRestrictedInputMode() override { return false; }
};

}  // namespace lark::desktop
