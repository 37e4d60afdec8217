#pragma once
// A row of the home menu. A row drawn from pictures shows its English text picture at its own size,
// a quarter larger; rows with text labels size themselves and need nothing.
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

namespace lark::stage {

class Home_MenuListButton : public Component {
public:
    static constexpr float kEnglishScale = 1.25f;

    Ref<Picture> Icon;
    Ref<Picture> TextSprite;
    Ref<ui::Image> iconIMG;
    Ref<ui::Image> textSpriteIMG;

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    void FitLanguage();
};

}  // namespace lark::stage
