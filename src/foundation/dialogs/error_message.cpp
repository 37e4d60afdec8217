/*
 * Drives the opening and closing of dialogs. ErrorMessage hands a state name to its animator,
 * which runs a coroutine that fades and scales the object and calls the hooks around it; without
 * an animator the same hooks run at once in the same order. Open and Close also add and remove the
 * dialog's back-key entry.
 */
#include "foundation/dialogs/error_message.h"

#include "foundation/navigation/back_button.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::foundation {

void DialogAnimator::Play(std::string_view state) {
    Object().SetActive(true);
    // A new state cuts off the running one, whose after hook is then not called. The new one
    // starts from its own beginning: a Close during opening starts at full opacity.
    if (routine_ != 0) {
        StopRoutine(routine_);
    }
    state_ = std::string(state);
    playing_ = true;
    routine_ = StartRoutine(Run(state_));
}

Routine DialogAnimator::Run(std::string state) {
    // Any state name other than "Open" closes.
    const bool opening = state == "Open";
    auto* group = Object().GetComponent<ui::CanvasGroup>();
    if (group == nullptr) {
        group = &Object().AddComponent<ui::CanvasGroup>();
    }
    auto& rect = ui::RectOf(Object());
    if (dialog) {
        opening ? dialog->OnBeforeOpen() : dialog->OnBeforeClose();
    }
    // Touches stop counting as soon as closing starts, not when the fade ends.
    group->blocksRaycasts = opening;
    double elapsed = 0;
    while (true) {
        // Capped at 1, so the last pass sets the exact end values. Halfway through opening, at 0.1
        // seconds, alpha is 0.5 and scale 0.95.
        const float t = static_cast<float>(std::min(elapsed / kDuration, 1.0));
        const float shown = opening ? t : 1 - t;
        group->alpha = shown;
        const float scale = kClosedScale + (1 - kClosedScale) * shown;
        rect.scale = {scale, scale};
        OwnerRuntime().MarkChanged();
        if (t >= 1) {
            break;
        }
        co_await NextFrame();
        // Unscaled time lets dialogs move while the scaled clock is slowed or stopped.
        elapsed += FrameTime().unscaledDelta;
    }
    playing_ = false;
    // Cleared before the after hook, so a hook that plays another state does not stop the routine
    // it is called from.
    routine_ = 0;
    Ref<ErrorMessage> target = dialog;
    if (!opening) {
        Object().SetActive(false);
    }
    if (target) {
        opening ? target->OnAfterOpen() : target->OnAfterClose();
    }
}

void ErrorMessage::Play(std::string_view state) {
    if (animator) {
        animator->Play(state);
        return;
    }
    // Without an animator the states take effect at once.
    if (state == "Open") {
        Object().SetActive(true);
        OnBeforeOpen();
        OnAfterOpen();
    } else {
        OnBeforeClose();
        Object().SetActive(false);
        OnAfterClose();
    }
}

void ErrorMessage::Open() {
    Play("Open");
    BackButton::Instance().Push(LARK_METHOD(this, ErrorMessage, Close), this);
}

void ErrorMessage::Close() {
    Play("Close");
    // Must name the same method and owner as the Push in Open for the entry to match.
    BackButton::Instance().PoppinParty(LARK_METHOD(this, ErrorMessage, Close), this);
}

bool ErrorMessage::IsOpen() const {
    const SceneObject& shown = animator ? animator->Object() : Object();
    // A closing dialog is still active until its fade ends, so the state is tested too.
    return shown.ActiveInHierarchy() && !(animator && animator->State() == "Close");
}

void ErrorMessage::UnparentFromMyCanvas(Vec2 offsetMax, Vec2 offsetMin) {
    SceneObject* parent = Object().Parent();
    if (parent == nullptr) {
        return;
    }
    // Moved out before the old parent is destroyed, or the dialog would go with it.
    Object().SetParent(parent->Parent());
    OwnerRuntime().Destroy(*parent);
    auto& rect = ui::RectOf(Object());
    rect.SetLocalPosition({0, 0});
    rect.SetOffsetMax(offsetMax);
    rect.SetOffsetMin(offsetMin);
}

}  // namespace lark::foundation
