/*
 * Opens a notice when the name field is tapped on a locked device without a keyboard, and closes
 * it from the per-frame check once one shows.
 */
#include "settings/lock/keygurad_message.h"

#include <exception>

#include "foundation/debug/debug.h"
#include "foundation/widgets/lark_input_field.h"
#include "platform/device/device.h"
#include "platform/device/keyguard.h"
#include "platform/scene/runtime.h"

namespace lark::settings {

namespace {

constexpr float kKeyboardShare = 0.1f;

// A keyboard lower than a tenth of the panel counts as absent: for a panel of 2000, any height
// below 200.
bool NoKeyboard(float panelHeight) {
    return panelHeight * kKeyboardShare > static_cast<float>(foundation::LarkInputField::Height());
}

}  // namespace

void KeyguradMessage::OnClickScreen() {
    flag = false;
    Close();
}

std::optional<bool> KeyguradMessage::IsLocked() {
    device::Keyguard* keyguard = Runtime::Current().Device().keyguard;
    if (keyguard == nullptr) {
        return std::nullopt;
    }
    try {
        return keyguard->InKeyguardRestrictedInputMode();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("KeyguradMessage.IsLocked - ") + error.what());
        return std::nullopt;
    }
}

void KeyguradMessage::CheckOnTap(float panelHeight) {
    const auto locked = IsLocked();
    KeyguradMessage* notice = instance();
    // An unknown lock state counts as not locked here, so the notice stays closed.
    if (!locked || !*locked || notice == nullptr || !NoKeyboard(panelHeight)) {
        return;
    }
    notice->flag = true;
    notice->Open();
}

std::optional<bool> KeyguradMessage::CheckEachFrame(float panelHeight) {
    const auto locked = IsLocked();
    KeyguradMessage* notice = instance();
    // The flag limits this to a notice opened by CheckOnTap; one opened another way is left alone.
    if (locked && *locked && notice != nullptr && notice->flag && !NoKeyboard(panelHeight)) {
        notice->flag = false;
        notice->OnClickScreen();
    }
    return locked;
}

}  // namespace lark::settings
