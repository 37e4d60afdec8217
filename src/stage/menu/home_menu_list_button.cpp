/*
 * Enlarges the row's text picture at start and on each enabling, unless the language is Japanese
 * or there is no picture.
 */
#include "stage/menu/home_menu_list_button.h"

#include "foundation/localization/localization_main.h"
#include "platform/ui/rect_transform.h"

namespace lark::stage {

void Home_MenuListButton::OnStart() {
    FitLanguage();
}

void Home_MenuListButton::OnEnable() {
    FitLanguage();
}

void Home_MenuListButton::FitLanguage() {
    if (foundation::LocalizationMain::CurrentLanguage() == foundation::LanguageType::Japanese ||
        !textSpriteIMG || textSpriteIMG->sprite.Empty()) {
        return;
    }
    textSpriteIMG->SetNativeSize();
    // The scale is set, not multiplied, so repeated calls do not make it grow.
    ui::RectOf(textSpriteIMG->Object()).scale = {kEnglishScale, kEnglishScale};
}

}  // namespace lark::stage
