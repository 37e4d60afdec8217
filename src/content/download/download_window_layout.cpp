/*
 * Builds the progress window under a given root and hands its moving parts to the download
 * service. The shade holds the panel, and the panel holds the bar and the three labels, so the
 * frame given to the service is the parent of everything drawn here. The service receives plain
 * pointers and does not own these objects.
 */
#include "content/download/download_window_layout.h"

#include "content/dialogs/content_widgets.h"
#include "content/download/download_manager.h"
#include "platform/ui/rect_transform.h"

namespace lark::content {
namespace {
constexpr Vec2 kPanelSize{900, 420};
constexpr Vec2 kBarSize{760, 48};
constexpr Vec2 kBarPosition{0, -10};
constexpr Vec2 kPercentagePosition{0, 70};
constexpr Vec2 kTimePosition{0, -100};
// Title and percentage sit 80 apart, exactly this height, so a taller text box would make them
// overlap.
constexpr Vec2 kTextSize{760, 80};
constexpr Vec2 kTitlePosition{0, 150};
}  // namespace

void BuildDownloadWindow(SceneObject& root, DownloadManager& service) {
    widgets::OverlayCanvas(root, widgets::kWindowSortingOrder);
    SceneObject& frame = widgets::Shade(root, "Backframe");
    SceneObject& panel = widgets::Panel(frame, "Panel", kPanelSize);

    SceneObject& track = panel.AddChild("Track");
    ui::RectOf(track).sizeDelta = kBarSize;
    ui::RectOf(track).anchoredPosition = kBarPosition;
    auto& trackImage = track.AddComponent<ui::Image>();
    // Half the bar's height, 24, as the radius gives fully round ends.
    trackImage.sprite = ui::Sprite::Rounded(kBarSize.y / 2);
    trackImage.colour = widgets::kNavy;

    SceneObject& fill = track.AddChild("FillBar");
    // Filling the whole track makes fillAmount a fraction of its width: 0.5 covers 380 of 760.
    ui::RectOf(fill).Stretch();
    auto& fillImage = fill.AddComponent<ui::Image>();
    fillImage.sprite = ui::Sprite::Rounded(kBarSize.y / 2);
    fillImage.colour = widgets::kAccent;
    fillImage.type = ui::ImageType::Filled;
    fillImage.fillMethod = ui::FillMethod::Horizontal;
    fillImage.fillAmount = 0;

    service.title = &widgets::Label(panel, "Title", kTextSize, kTitlePosition);
    service.title->text = "ダウンロード中";
    service.backframe = &frame;
    service.fillBar = &fillImage;
    service.percentage = &widgets::Label(panel, "Percentage", kTextSize, kPercentagePosition);
    service.estimateTime = &widgets::Label(panel, "EstimateTime", kTextSize, kTimePosition);
}

}  // namespace lark::content
