#pragma once
// The lock screen, locked or not; it can also fail to answer.
#include "platform/core/error.h"
#include "platform/device/keyguard.h"

namespace lark::testing {

class FakeKeyguard : public device::Keyguard {
public:
    bool InKeyguardRestrictedInputMode() override {
        if (fail) {
            throw NativeError("Keyguard: the lock state cannot be asked");
        }
        return locked;
    }
    bool locked = false;
    bool fail = false;
};

}  // namespace lark::testing
