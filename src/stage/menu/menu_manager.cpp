#include "stage/menu/menu_manager.h"

#include "foundation/debug/debug.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"

namespace lark::stage {

MenuManager* MenuManager::Find() {
    return Engine().FindObjectOfType<MenuManager>();
}

void MenuManager::GoBackToHomeScene() {
    if (auto* sound = foundation::SoundController::instance()) {
        sound->PlaySE(foundation::SE::BUTTON_BACK);
    }
    foundation::Debug::Log("MenuManager.GoBackToHomeScreen - StackSceneManager.SceneChange('HomeScene')");
    foundation::StackSceneManager::SceneChange("HomeScene");
}

void MenuManager::OnClickClose() {
    menuActive = false;
}

}  // namespace lark::stage
