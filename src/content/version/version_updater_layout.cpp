/*
 * Builds the version question under the given root: a shade with a panel, two texts and two
 * buttons, wired to a VersionUpdater on the root itself. The shade is switched off, while the root
 * that carries the updater is left as it is.
 */
#include "content/dialogs/content_widgets.h"
#include "content/version/version_updater.h"

namespace lark::content {
VersionUpdater& BuildVersionUpdater(SceneObject& root) {
    widgets::OverlayCanvas(root, widgets::kDialogSortingOrder);
    SceneObject& shade = widgets::Shade(root, "Question");
    SceneObject& panel = widgets::Panel(shade, "Panel", widgets::kDialogSize);
    widgets::Label(panel, "Title", widgets::kDialogTitleSize, widgets::kDialogTitlePosition,
                   widgets::kTitleSize)
        .text = "アップデートのお知らせ / Update";
    widgets::Label(panel, "Message", widgets::kDialogBodySize, widgets::kDialogBodyPosition).text =
        "新しいバージョンが公開されています。\nA new version of Lark is available.";
    shade.SetActive(false);
    auto& updater = root.AddComponent<VersionUpdater>();
    updater.panel = &shade;
    // The buttons are made after the component because their callbacks hold this reference to it.
    Ref<VersionUpdater> self(updater);
    widgets::LabelledButton(panel, "No", "あとで / Later", widgets::kLeftButtonPosition, false,
                            [self] { self->OnClickNO(); });
    widgets::LabelledButton(panel, "Yes", "ストアへ / Store", widgets::kRightButtonPosition, true,
                            [self] { self->OnClick_YES(); });
    return updater;
}

}  // namespace lark::content
