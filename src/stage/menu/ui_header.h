#pragma once
// The header bar of the secondary screens: a title, an icon and a back button that raises the
// screen's back event. Titles are texts in the current language; a picture may stand in for one.
#include <string>

#include "foundation/widgets/lark_button.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::stage {

class UIHeader : public Component {
public:
    Ref<Picture> title;
    Ref<Picture> icon;
    Event<> backEvent;
    Ref<ui::Image> titleImage;
    Ref<ui::Image> iconImage;
    Ref<ui::Text> titleText;
    Ref<foundation::LarkButton> button;

    // Setting a picture title also shows it in the title image.
    void SetTitle(Ref<Picture> picture);

protected:
    void OnStart() override;
};

// Builds the header along the top of a screen's canvas: the labelled back button at the left, the
// title (a localisation key) in the middle and the icon at the right.
UIHeader& BuildHeader(SceneObject& canvas, const std::string& titleKey, const std::string& iconName);

}  // namespace lark::stage
