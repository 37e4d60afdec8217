/*
 * Builds the object trees of the dialogs and wires them to their components. Each template pairs a
 * name with a function that fills an empty root: canvas, framed panel, texts and buttons first,
 * then the dialog component that needs references to them. Button handlers hold a Ref to the
 * dialog and call its own close method, so sound, event and back-key handling stay in the
 * component. The connection error and the loading panel are left inactive until they are opened,
 * while the licence panel hides itself when created.
 */
#include "foundation/dialogs/common_dialogs_layout.h"

#include "foundation/dialogs/common_dialogs.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"

namespace lark::foundation {
namespace {

constexpr Vec2 kNoticeSize{900, 620};
constexpr Vec2 kLoadingSize{700, 320};
constexpr Vec2 kLicenceSize{960, 1740};
constexpr float kButtonRow = 0.0f;
// The notices of what Lark speaks, listens and draws with, under the characters' copyrights, with
// the lines each takes at the small text size.
struct Notice {
    // Serves both as the text key and as the name of the line's object.
    const char* key;
    int lines;
};
constexpr Notice kNotices[] = {{"licence.voice", 3},
                               {"licence.speech", 2},
                               {"licence.recognition", 2},
                               {"licence.fonts", 2},
                               {"licence.software", 3}};
// Height of one line of a notice: three lines make a row 168 high.
constexpr float kNoticeLine = 56;

// The animator plays the dialog's states on the dialog's own object.
template <class Dialog>
Dialog& Animated(SceneObject& root) {
    // The links run both ways: the dialog plays its states through the animator, and the animator
    // calls the dialog's hooks. Without the first link, ErrorMessage::Play would switch the states
    // at once, with no fade.
    auto& dialog = root.AddComponent<Dialog>();
    auto& animator = root.AddComponent<DialogAnimator>();
    animator.dialog = Ref<ErrorMessage>(&dialog);
    dialog.animator = Ref<DialogAnimator>(&animator);
    return dialog;
}

}  // namespace

Template ConnectionErrorTemplate() {
    return {"ConnectionError", [](SceneObject& root) {
                build::OverlayCanvas(root, look::kDialogLayer);
                SceneObject& panel = build::DialogFrame(root, "", kNoticeSize);
                auto& body = build::Label(build::Place(panel, "Message", {0.5f, 0.5f}, {0, 80}, {780, 300}),
                                          ui::ResolveText("common.error.network"), look::kBodyText);
                // Lets a long translation shrink as far as the small text size to stay within its
                // box.
                body.bestFit = true;
                body.minSize = look::kSmallText;
                // Anchored to the panel's bottom edge and raised by half its height plus one
                // spacing, so one spacing stays free below it.
                auto& close = build::TextButton(panel, "Close", "messageButtonClose", {0.5f, kButtonRow},
                                                {0, look::kSpacing + look::kButtonSize.y / 2}, true);
                auto& dialog = Animated<ConnectionError>(root);
                // The Ref turns a click that arrives after the dialog is gone into nothing, where
                // a plain pointer would dangle.
                close.onClick.Subscribe([ref = Ref<ConnectionError>(&dialog)] {
                    if (ref) {
                        ref->OnClickCLose();
                    }
                });
                // Hidden until Open, whose Play makes the object active again.
                root.SetActive(false);
            }};
}

Template LoadingPanelTemplate() {
    return {"LoadingPanel", [](SceneObject& root) {
                build::OverlayCanvas(root, look::kDialogLayer);
                SceneObject& panel = build::DialogFrame(root, "", kLoadingSize);
                build::Label(build::Place(panel, "Message", {0.5f, 0.5f}, {0, 40}, {600, 80}),
                             ui::ResolveText("common.loading"), look::kBodyText);
                SceneObject& ring = build::Place(panel, "Ring", {0.5f, 0.5f}, {0, -70}, {240, 40});
                auto& indicator = ring.AddComponent<LoadingAnimation>();
                constexpr int kDots = 5;
                constexpr int kMiddleDot = kDots / 2;
                for (int k = 0; k < kDots; ++k) {
                    // Centred on the middle dot: k from 0 to 4 gives x of -96, -48, 0, 48 and 96.
                    SceneObject& dot = build::Place(ring, "Dot" + std::to_string(k), {0.5f, 0.5f},
                                                    {static_cast<float>(k - kMiddleDot) * 48, 0}, {32, 32});
                    indicator.images.emplace_back(&build::RoundedPanel(dot, look::kQuietText, 16));
                    // The first colour is the accent and the others rise in opacity from 0.52 to
                    // 0.88. As StartAnimation moves the images along these colours, the dot just
                    // left by the accent gets 0.88 and the ones further behind fade, which gives
                    // the highlight a tail. Both lists need one entry per dot.
                    indicator.colors.push_back(k == 0 ? look::kAccent
                                                      : look::kQuietText.WithAlpha(0.4f + 0.12f * k));
                }
                Animated<LoadingPanel>(root);
                root.SetActive(false);
            }};
}

Template CopyrightTemplate() {
    return {"Copyright", [](SceneObject& root) {
                auto& rect = ui::RectOf(root);
                rect.sizeDelta = {kLicenceSize.x - 2 * look::kSpacing, 90};
                auto& label =
                    build::Label(build::Fill(root, "Text"), "", look::kSmallText, ui::TextAnchor::MiddleLeft);
                // SetText writes through this reference; without it the line would stay blank.
                root.AddComponent<Copyright>().copyrightText = Ref<ui::Text>(&label);
            }};
}

Template LicensePanelTemplate() {
    return {"LicensePanel", [](SceneObject& root) {
                build::OverlayCanvas(root, look::kDialogLayer);
                SceneObject& panel = build::DialogFrame(root, "settings.licence", kLicenceSize);
                // Counts on DialogFrame giving the root a child named "Shade" that carries an
                // image.
                auto& shade = *root.Find("Shade")->GetComponent<ui::Image>();
                SceneObject& list = build::Place(panel, "List", {0.5f, 0.5f}, {0, 40}, {880, 1340});
                ui::Node::Of(list).Add(ui::Column({}).Named("Entries").At(ui::Anchor::Top));
                // Found by the name given on the line above, so the two must change together.
                SceneObject& entries = *list.Find("Entries");
                for (const Notice& notice : kNotices) {
                    SceneObject& line = entries.AddChild(notice.key);
                    ui::RectOf(line).sizeDelta = {kLicenceSize.x - 2 * look::kSpacing,
                                                  static_cast<float>(notice.lines) * kNoticeLine};
                    build::Label(build::Fill(line, "Text"), ui::ResolveText(notice.key), look::kSmallText,
                                 ui::TextAnchor::MiddleLeft, look::kQuietText);
                }
                auto& licences = list.AddComponent<LicenseList>();
                licences.contentParent = Ref<SceneObject>(&entries);
                licences.copyrightTemplate = CopyrightTemplate();
                auto& ok = build::TextButton(panel, "OK", "common.ok", {0.5f, 0},
                                             {0, look::kSpacing + look::kButtonSize.y / 2}, true);
                auto& licence = root.AddComponent<LicensePanel>();
                licence.raycastBlockimage = Ref<ui::Image>(&shade);
                // Goes through the Hide without parameters, which plays the back sound and also
                // takes the panel off the back-key stack.
                ok.onClick.Subscribe([ref = Ref<LicensePanel>(&licence)] {
                    if (ref) {
                        ref->OnClick_OK();
                    }
                });
            }};
}

}  // namespace lark::foundation
