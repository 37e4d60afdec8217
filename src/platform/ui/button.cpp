/*
 * Keeps a control's tint in step with its flags and turns clicks into onClick. The pointer
 * handlers of Selectable change the pressed and over flags, then call ApplyTint, which picks the
 * colour. Button sends its clicks through Press, which application code can also call.
 */
#include "platform/ui/button.h"

#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::ui {

void Selectable::OnCreate() {
    // A graphic assigned before creation is kept.
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(Object().GetComponent<Graphic>());
    }
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    for (SceneObject* object = &Object(); object; object = object->Parent()) {
        if (auto* group = object->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->interactable) {
                return false;
            }
            // Tested after the group's own flag, so such a group can still forbid input itself.
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    if (!IsInteractable()) {
        graphic->tint = colours.disabled;
    } else if (pressed_ && over_) {
        // Needs both flags: dragging off a held control shows normal, and dragging back shows
        // pressed again.
        graphic->tint = colours.pressed;
    } else {
        graphic->tint = colours.normal;
    }
}

// Clears both flags, so a control disabled in mid-press doesn't come back looking pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    over_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    pressed_ = true;
    over_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    over_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    over_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Raise();
}

}  // namespace lark::ui
