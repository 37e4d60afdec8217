#pragma once
// Buttons: a selectable tints its target graphic by state and can be switched off; a button raises
// onClick when a press is released over it. The pointer handlers are virtual so that the
// application's buttons can add their own rules (throttling, one button per gesture) around them.
#include "platform/core/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace lark::ui {

struct ColourBlock {
    Colour normal = kWhite;
    Colour highlighted{0.96f, 0.96f, 0.96f, 1};
    Colour pressed{0.78f, 0.78f, 0.78f, 1};
    Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    Ref<Graphic> targetGraphic;
    ColourBlock colours;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable itself and not inside a group that forbids it.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool over_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& event) override;
    // Raises onClick as a click would, when interactable.
    void Press();
};

}  // namespace lark::ui
