#pragma once
// Builds the profile panel (hidden) with its honorific panel, accent picker, birthday picker and
// dialogs, and the first-run question dialog, under a canvas of the screen that shows them.
#include "platform/scene/scene_object.h"

namespace lark::settings {

class UserSetting;
class LetUserDecideWhetherToInsertUserInformationOrNotMessage;

// The panel draws above the screen's own canvas at this sorting order.
inline constexpr int kProfileLayer = 30;

UserSetting& BuildUserSettingPanel(SceneObject& parent);
LetUserDecideWhetherToInsertUserInformationOrNotMessage& BuildFirstRunQuestion(SceneObject& parent);

}  // namespace lark::settings
