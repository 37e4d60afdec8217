/*
 * Builds the widget trees of the four download dialogs in code. Each builder lays a common frame
 * of canvas, shade, panel and title on the object it is given, adds the dialog component to that
 * same object and wires the buttons to the component's click methods. The component is returned
 * unopened, so the caller decides when it is shown and with which actions.
 */
#include "content/dialogs/download_dialogs_layout.h"

#include "content/content_settings.h"
#include "content/dialogs/content_widgets.h"
#include "content/dialogs/download_dialogs.h"

namespace lark::content {
namespace {

// Menu language 0 takes the Japanese text and any other value the English one. The language is
// read at the moment of the call, so a dialog keeps the texts it was built with.
const char* Choose(const char* japanese, const char* english) {
    return MenuLanguage() != 0 ? english : japanese;
}

// The panel hangs below the shade, which hangs below the root. Builders place their widgets on the
// returned panel but add the component to the root.
SceneObject& DialogPanel(SceneObject& root, const char* japaneseTitle, const char* englishTitle) {
    widgets::OverlayCanvas(root, widgets::kDialogSortingOrder);
    SceneObject& shade = widgets::Shade(root, "Shade");
    SceneObject& panel = widgets::Panel(shade, "Panel", widgets::kDialogSize);
    widgets::Label(panel, "Title", widgets::kDialogTitleSize, widgets::kDialogTitlePosition,
                   widgets::kTitleSize)
        .text = Choose(japaneseTitle, englishTitle);
    return panel;
}

}  // namespace

DownloadDialog& BuildDownloadDialog(SceneObject& root) {
    SceneObject& panel = DialogPanel(root, "ダウンロード", "Download");
    auto& dialog = root.AddComponent<DownloadDialog>();
    dialog.sizeAndTime =
        &widgets::Label(panel, "SizeAndTime", widgets::kDialogBodySize, widgets::kDialogBodyPosition);
    // The button actions run long after this function has returned, so they hold a copy of this
    // Ref and not a reference to a local.
    Ref<DownloadDialog> self(dialog);
    widgets::LabelledButton(panel, "No", Choose("いいえ", "No"), widgets::kLeftButtonPosition, false,
                            [self] { self->OnClick_NO(); });
    widgets::LabelledButton(panel, "Yes", Choose("はい", "Yes"), widgets::kRightButtonPosition, true,
                            [self] { self->OnClick_YES(); });
    return dialog;
}

DownloadFailed& BuildDownloadFailed(SceneObject& root) {
    SceneObject& panel = DialogPanel(root, "ダウンロードに失敗しました", "Download failed");
    widgets::Label(panel, "Message", widgets::kDialogBodySize, widgets::kDialogBodyPosition).text =
        Choose("通信できる場所でもう一度お試しください", "Please try again where you have a connection.");
    auto& notice = root.AddComponent<DownloadFailed>();
    Ref<DownloadFailed> self(notice);
    widgets::LabelledButton(panel, "Close", Choose("閉じる", "Close"), widgets::kLeftButtonPosition, false,
                            [self] { self->OnClick_Close(); });
    widgets::LabelledButton(panel, "Retry", Choose("再試行", "Retry"), widgets::kRightButtonPosition, true,
                            [self] { self->OnClick_Retry(); });
    return notice;
}

DownloadAssetBundleDialog& BuildDownloadAssetBundleDialog(SceneObject& root) {
    SceneObject& panel = DialogPanel(root, "お知らせ", "Notice");
    auto& dialog = root.AddComponent<DownloadAssetBundleDialog>();
    // The question over the size and time, each on its share of the body.
    constexpr float kQuestionShare = 0.55f;
    constexpr Vec2 kBody = widgets::kDialogBodySize;
    // Positions are centres, so half the height leads to the top edge. With a body 100 high
    // centred on 0, the top is 50; the question is 55 high around 22.5 and reaches down to -5, and
    // the size text takes the other 45 around -27.5. The two meet without overlapping.
    constexpr float kTop = widgets::kDialogBodyPosition.y + kBody.y / 2;
    constexpr float kQuestion = kBody.y * kQuestionShare;
    dialog.dialogText = &widgets::Label(panel, "Message", {kBody.x, kQuestion}, {0, kTop - kQuestion / 2});
    dialog.sizeAndTimeText = &widgets::Label(panel, "SizeAndTime", {kBody.x, kBody.y - kQuestion},
                                             {0, kTop - kQuestion - (kBody.y - kQuestion) / 2});
    Ref<DownloadAssetBundleDialog> self(dialog);
    widgets::LabelledButton(panel, "No", Choose("あとで", "Later"), widgets::kLeftButtonPosition, false,
                            [self] { self->OnNO(); });
    widgets::LabelledButton(panel, "OK", Choose("ダウンロード", "Download"), widgets::kRightButtonPosition,
                            true, [self] { self->OnOK(); });
    return dialog;
}

ErrorBandleDownload& BuildErrorBandleDownload(SceneObject& root) {
    SceneObject& panel = DialogPanel(root, "ダウンロードに失敗しました", "Download failed");
    widgets::Label(panel, "Message", widgets::kDialogBodySize, widgets::kDialogBodyPosition).text =
        Choose("データを受け取れませんでした", "The data could not be received.");
    auto& dialog = root.AddComponent<ErrorBandleDownload>();
    Ref<ErrorBandleDownload> self(dialog);
    widgets::LabelledButton(panel, "Close", Choose("閉じる", "Close"), widgets::kLeftButtonPosition, false,
                            [self] { self->OnClick_Close(); });
    widgets::LabelledButton(panel, "Retry", Choose("再試行", "Retry"), widgets::kRightButtonPosition, true,
                            [self] { self->OnClick_Retry(); });
    return dialog;
}

}  // namespace lark::content
