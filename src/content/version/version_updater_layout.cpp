#include "content/dialogs/content_widgets.h"
#include "content/version/version_updater.h"

namespace lark::content {
namespace {
constexpr Vec2 kDialogSize{widgets::kDialogWidth, widgets::kDialogHeight};
constexpr Vec2 kTitleSize{780, 100};
constexpr Vec2 kTitlePosition{0, 250};
constexpr Vec2 kBodySize{780, 260};
constexpr Vec2 kBodyPosition{0, 40};
constexpr Vec2 kLeftButton{-200, -230};
constexpr Vec2 kRightButton{200, -230};
}  // namespace

VersionUpdater& BuildVersionUpdater(SceneObject& root) {
    widgets::OverlayCanvas(root, widgets::kDialogSortingOrder);
    SceneObject& shade = widgets::Shade(root, "Question");
    SceneObject& panel = widgets::Panel(shade, "Panel", kDialogSize);
    widgets::Label(panel, "Title", kTitleSize, kTitlePosition).text = "アップデートのお知らせ / Update";
    widgets::Label(panel, "Message", kBodySize, kBodyPosition).text =
        "新しいバージョンが公開されています。\nA new version of Lark is available.";
    shade.SetActive(false);
    auto& updater = root.AddComponent<VersionUpdater>();
    updater.panel = &shade;
    Ref<VersionUpdater> self(updater);
    widgets::LabelledButton(panel, "No", "あとで / Later", kLeftButton, false, [self] { self->OnClickNO(); });
    widgets::LabelledButton(panel, "Yes", "ストアへ / Store", kRightButton, true,
                            [self] { self->OnClick_YES(); });
    return updater;
}

}  // namespace lark::content
