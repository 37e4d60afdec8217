#pragma once
// The lock screen: whether Lark is shown over a locked device, where no keyboard comes up.
namespace lark::device {

class Keyguard {
public:
    virtual ~Keyguard() = default;
    // Throws NativeError when the lock state cannot be asked.
    virtual bool InKeyguardRestrictedInputMode() = 0;
};

}  // namespace lark::device
