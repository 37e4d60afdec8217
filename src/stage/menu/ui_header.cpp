#include "stage/menu/ui_header.h"

#include "foundation/widgets/builders.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/home/home_widgets.h"

namespace lark::stage {

namespace build = foundation::build;
namespace theme = ui::theme;

namespace {

constexpr float kTitleWidth = 640;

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
    SceneObject& bar =
        build::Place(canvas, "Header", {0.5f, 1}, {0, -theme::kHeaderSize.y / 2}, theme::kHeaderSize);
    build::RoundedPanel(bar, theme::kPanel.WithAlpha(0.9f), 0).raycastTarget = true;
    auto& header = bar.AddComponent<UIHeader>();
    auto& back = home::RoundIconButton(bar, "Back", "back", {0, 0.5f},
                                       {home::look::kEdgeMargin + home::look::kIconButton / 2, 0},
                                       theme::kNight.WithAlpha(0.6f));
    header.button = Ref<foundation::LarkButton>(&back);
    // The icon sits at the far edge, across from the back button, so that a long title never meets it.
    SceneObject& iconObject =
        build::Place(bar, "Icon", {1, 0.5f}, {-home::look::kEdgeMargin - home::look::kIconButton / 2, 0},
                     {home::look::kIconSize, home::look::kIconSize});
    header.iconImage = Ref<ui::Image>(&home::IconImage(iconObject, iconName));
    header.icon = home::UiIcon(iconName);
    SceneObject& titleObject =
        build::Place(bar, "Title", {0.5f, 0.5f}, {}, {kTitleWidth, theme::kHeaderSize.y});
    auto& text = build::Label(titleObject, ui::ResolveText(titleKey), theme::kTitleText);
    text.bestFit = true;
    text.minSize = theme::kBodyText;
    header.titleText = Ref<ui::Text>(&text);
    return header;
}

}  // namespace lark::stage
