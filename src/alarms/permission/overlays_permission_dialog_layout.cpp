/*
 * Builds the permission dialog as two layers: a root that carries the dialog component and a child
 * window that carries everything visible. The allowing button leads to the system's permission
 * screen and leaves the dialog open for the answer, while the other closes it as a refusal.
 */
#include "alarms/permission/overlays_permission_dialog.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"

namespace lark::alarms {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;

constexpr Vec2 kPanelSize{940, 900};
constexpr Vec2 kMessageSize{820, 440};
constexpr float kButtonGap = 40;

// The handler holds a Ref and tests it on each click, so a click after the dialog is destroyed
// does nothing.
template <class F>
void OnClick(foundation::LarkButton& button, Ref<OverlaysPermissionDialog> dialog, F action) {
    button.onClick.Subscribe([dialog, action] {
        if (dialog) {
            action(*dialog);
        }
    });
}

}  // namespace

Template OverlaysPermissionDialogTemplate() {
    return {OverlaysPermissionDialog::kObjectName, [](SceneObject& root) {
                // The dialog stays active all run to hear the system's answer; only its window hides.
                SceneObject& window = root.AddChild("Window");
                build::OverlayCanvas(window, look::kDialogLayer);
                SceneObject& panel = build::DialogFrame(window, "alarm.overlay.title", kPanelSize);
                auto& body = build::Label(build::Place(panel, "Message", {0.5f, 0.5f}, {0, 90}, kMessageSize),
                                          ui::ResolveText("alarm.overlay.message"), look::kBodyText);
                // A long text may shrink to fit the box, but not below the small text size.
                body.bestFit = true;
                body.minSize = look::kSmallText;
                const float row = look::kSpacing + look::kButtonSize.y / 2;
                // Half a button plus half the gap to each side of the centre. With buttons 300
                // wide the offsets would be 170 and -170, which leaves exactly kButtonGap between
                // them.
                const float across = (look::kButtonSize.x + kButtonGap) / 2;
                auto& allow = build::TextButton(panel, "Allow", "alarm.overlay.allow", {0.5f, 0.0f},
                                                {across, row}, true);
                auto& later = build::TextButton(panel, "Later", "alarm.overlay.later", {0.5f, 0.0f},
                                                {-across, row}, false);
                auto& dialog = root.AddComponent<OverlaysPermissionDialog>();
                auto& animator = window.AddComponent<foundation::DialogAnimator>();
                // The two components sit on different objects, so each is handed a reference to
                // the other.
                animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
                dialog.animator = Ref<foundation::DialogAnimator>(&animator);
                OnClick(allow, Ref<OverlaysPermissionDialog>(&dialog),
                        [](OverlaysPermissionDialog& d) { d.RequestPermission(); });
                OnClick(later, Ref<OverlaysPermissionDialog>(&dialog),
                        [](OverlaysPermissionDialog& d) { d.Close(); });
                // Hidden last, once all is wired. Hiding the root instead would also switch off
                // the component that listens for the answer.
                window.SetActive(false);
            }};
}

}  // namespace lark::alarms
