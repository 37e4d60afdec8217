#include "settings/profile/user_setting.h"

#include "platform/scene/runtime.h"

namespace lark::settings {

UserSetting* UserSetting::singleton() {
    return Engine().FindObjectOfType<UserSetting>(true);
}

void UserSetting::Open() {}

void UserSetting::OnClick_BackButton() {}

bool UserSetting::OpenFromFirstInitializationScreen() {
    return false;
}

}  // namespace lark::settings
