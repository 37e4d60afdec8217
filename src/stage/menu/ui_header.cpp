#include "stage/menu/ui_header.h"

#include "foundation/widgets/builders.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/home/home_widgets.h"

namespace lark::stage {

namespace build = foundation::build;

namespace {

// A little see-through, over the screen's backdrop.
constexpr float kOpacity = 0.9f;

void Copy(const Ref<Picture>& picture, const Ref<ui::Image>& image) {
    if (picture && image) {
        image->sprite = ui::Sprite::Of(*picture);
        image->preserveAspect = true;
    }
}

}  // namespace

void UIHeader::SetTitle(Ref<Picture> picture) {
    title = std::move(picture);
    Copy(title, titleImage);
}

void UIHeader::OnStart() {
    Copy(title, titleImage);
    Copy(icon, iconImage);
    if (button) {
        Ref<UIHeader> self(this);
        button->onClick.Subscribe([self] {
            if (self) {
                self->backEvent.Raise();
            }
        });
    }
}

UIHeader& BuildHeader(SceneObject& canvas, const std::string& titleKey, const std::string& iconName) {
    // The bar, the title and the labelled back button that every screen with a way back has.
    const build::HeaderBar bar = build::Header(canvas, "Header", titleKey, kOpacity);
    auto& header = bar.bar.AddComponent<UIHeader>();
    header.button = Ref<foundation::LarkButton>(&bar.back);
    header.titleText = Ref<ui::Text>(&bar.title);
    // The icon sits at the far edge, across from the back button, so that a long title never meets it.
    SceneObject& iconObject =
        build::Place(bar.bar, "Icon", {1, 0.5f}, {-home::look::kEdgeMargin - home::look::kIconButton / 2, 0},
                     {home::look::kIconSize, home::look::kIconSize});
    header.iconImage = Ref<ui::Image>(&home::IconImage(iconObject, iconName));
    header.icon = home::UiIcon(iconName);
    return header;
}

}  // namespace lark::stage
