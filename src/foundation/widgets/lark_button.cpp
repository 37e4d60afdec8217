/*
 * Turns touches into clicks and state changes, and can block them all with one invisible image.
 * LarkButton shares a list of pressed buttons, a stop time and a switch between its instances: a
 * press adds to the list, and a served click empties it. CustomButton and Switch only start a
 * movement when touched and raise their events from OnUpdate once it has ended, while CheckButton
 * changes at once. RaycastBlocker keeps a single instance that is found or built on demand.
 */
#include "foundation/widgets/lark_button.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/look.h"
#include "platform/device/clock.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::foundation {
namespace {

std::chrono::system_clock::time_point UtcNow() {
    return Engine().Device().clock->Now();
}

float FrameSeconds() {
    return static_cast<float>(FrameTime().delta);
}

}  // namespace

// ---- LarkButton

bool LarkButton::isInteractable() const {
    // Both pauses must have fully passed: after a tap at 10.0 s and a general stop at 10.8 s, the
    // button reacts again only after 11.3 s. Unset times are the clock's epoch, so a new button
    // does not wait.
    const auto now = UtcNow();
    return allInteractableSwitch_ && now - tapTime_ > kOwnPause && now - allInteractable_.Get() > kAllStop;
}

// The two checks differ by more than their first letter: isInteractable covers the pauses and the
// global switch, IsInteractable the state of the base button.
void LarkButton::OnPointerDown(ui::PointerEventData& event) {
    // A button switched off by its screen (greyed out) takes no part in the gesture either.
    if (!isInteractable() || !IsInteractable()) {
        return;
    }
    ui::Button::OnPointerDown(event);
    buttonClickedEvents_->insert(buttonClickedEvents_->begin(), Ref<LarkButton>(this));
    isDown_ = true;
    isOnTop_ = true;
}

void LarkButton::OnPointerUp(ui::PointerEventData& event) {
    if (!isInteractable()) {
        return;
    }
    ui::Button::OnPointerUp(event);
    if (!isOnTop_) {
        isDown_ = false;
    }
}

void LarkButton::OnPointerExit(ui::PointerEventData& event) {
    if (!isInteractable()) {
        return;
    }
    ui::Button::OnPointerExit(event);
    isOnTop_ = false;
    // Leaving withdraws this button's press, so a click that follows finds no entry unless another
    // button is held. References to destroyed buttons are dropped too.
    std::erase_if(*buttonClickedEvents_, [this](const Ref<LarkButton>& b) { return !b || b.Get() == this; });
}

void LarkButton::OnPointerClick(ui::PointerEventData&) {
    // Any entry will do, not just this button's own. With two buttons pressed, the first click
    // empties the list and the second is ignored.
    if (!isInteractable() || buttonClickedEvents_->empty()) {
        return;
    }
    // Switched off between press and release: the gesture is spent and serves nothing.
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        buttonClickedEvents_->clear();
        return;
    }
    // The time is set and the list emptied before the listeners run, so a click triggered from
    // inside a listener is already refused. Raising comes last, so no member is used after a
    // listener that may remove the button.
    tapTime_ = UtcNow();
    buttonClickedEvents_->clear();
    onClick.Raise();
}

void LarkButton::AllStopHalfSeconds() {
    // Only the moment is stored; the stop ends by itself when isInteractable finds it old enough.
    allInteractable_ = UtcNow();
}

// ---- CustomButton

void CustomButton::OnCreate() {
    SceneObject& object = Object();
    if (auto* label = object.GetComponentInChildren<ui::Text>(true)) {
        text = Ref<ui::Text>(label);
        textFontSize = static_cast<int>(label->fontSize);
    }
    // The layout size at creation is the resting size, and OnUpdate pulls the rectangle back to it
    // after any other resize. With the default factor, 200 x 100 is pressed to 170 x 85.
    normalSize = sizeDelta();
    pressSize = normalSize * _pressSize;
}

void CustomButton::OnPointerDown(ui::PointerEventData&) {
    isPressing = true;
}

void CustomButton::OnPointerUp(ui::PointerEventData&) {
    isPressing = false;
}

void CustomButton::OnPointerExit(ui::PointerEventData&) {
    isPressing = false;
}

void CustomButton::OnPointerClick(ui::PointerEventData&) {
    isPressing = false;
    // The click is only noted here; OnUpdate raises it when the button is back at its normal size.
    isClicked = true;
}

float CustomButton::resizingSpeed() const {
    // This is the step for one frame: a screen 1920 high at 1/60 s gives 32 units.
    return ui::ScreenSize().y * FrameSeconds();
}

Vec2 CustomButton::sizeDelta() const {
    return ui::RectOf(Object()).sizeDelta;
}

void CustomButton::SetSizeDelta(Vec2 size) {
    ui::RectOf(Object()).sizeDelta = size;
    OwnerRuntime().MarkChanged();
}

void CustomButton::TesClick() {
    Debug::Log("CLICK!");
}

void CustomButton::OnUpdate() {
    const float step = resizingSpeed();
    const float fontStep = static_cast<float>(textFontSize) * FrameSeconds();
    // Sizes are kept whole by rounding down, so the step must be at least 1. At size 40 and 60
    // frames a second it would be about 0.67, and 34 + 0.67 would round back to 34 and never grow.
    auto settleFont = [&](float target) {
        if (text) {
            text->fontSize =
                std::floor(MoveTowards(text->fontSize, std::floor(target), std::max(fontStep, 1.0f)));
            text->maxSize = text->fontSize;
        }
    };
    // A noted click goes before a new press, so the button springs back and reports it before it
    // can shrink again.
    if (isClicked) {
        SetSizeDelta(MoveTowards(sizeDelta(), normalSize, step));
        settleFont(static_cast<float>(textFontSize));
        if (sizeDelta() == normalSize) {
            // Reset before raising, so the click is reported once and a listener may note a new
            // one.
            isClicked = false;
            onClick.Raise();
        }
    } else if (isPressing) {
        SetSizeDelta(MoveTowards(sizeDelta(), pressSize, step));
        settleFont(_pressSize * static_cast<float>(textFontSize));
    } else if (sizeDelta() != normalSize) {
        SetSizeDelta(MoveTowards(sizeDelta(), normalSize, step));
        settleFont(static_cast<float>(textFontSize));
    }
}

// ---- CheckButton

void CheckButton::SetValue(bool value) {
    // Setting the value does not raise onClick, so a listener can set the other buttons of a group
    // without starting a loop.
    value_ = value;
    if (image) {
        image->sprite = value ? spriteTrue : spriteFalse;
    }
    if (checkmark) {
        checkmark->Object().SetActive(value);
    }
    OwnerRuntime().MarkChanged();
}

void CheckButton::OnPointerClick(ui::PointerEventData&) {
    if (SoundController* sound = SoundController::instance()) {
        // The value is still the old one here: switching off plays ERROR and switching on plays
        // MUTE_DISABLE.
        sound->PlaySE(value_ ? SE::ERROR : SE::MUTE_DISABLE);
    }
    // Flipped before raising, so listeners read the new value.
    SetValue(!value_);
    onClick.Raise();
}

// ---- Switch

void Switch::OnCreate() {
    // Updates run only while the lever travels.
    SetEnabled(false);
}

void Switch::OnStart() {
    travelSpeed_ = ui::ScreenSize().y;
}

void Switch::OnClick() {
    if (isChangingValue) {
        return;
    }
    // The answer to the permission question may come after the switch is gone, so the action holds
    // a Ref and checks it instead of capturing this.
    Ref<Switch> self(this);
    auto travel = [self] {
        if (self) {
            self->StartTravel();
        }
    };
    if (permissionRequest_.Get()) {
        // Both answers get the same action: the lever travels whether the permission is granted or
        // refused.
        permissionRequest_.Get()(travel, travel);
    } else {
        travel();
    }
}

void Switch::StartTravel() {
    isChangingValue = true;
    SetEnabled(true);
}

// Puts the lever at its side at once, without travel and without raising onValueChanged.
void Switch::SetValue(bool v) {
    if (lever) {
        ui::RectOf(lever->Object()).anchoredPosition = v ? positionActive : positionInActive;
        lever->sprite = v ? active : inactive;
    }
    if (body) {
        body->colour = v ? kGreen : kRed;
    }
    value = v;
    OwnerRuntime().MarkChanged();
}

void Switch::OnUpdate() {
    if (!isChangingValue) {
        SetEnabled(false);
        return;
    }
    if (!lever) {
        return;
    }
    auto& rect = ui::RectOf(lever->Object());
    // During travel, value still names the side being left, so the target is the opposite one.
    const Vec2 target = value ? positionInActive : positionActive;
    rect.anchoredPosition = MoveTowards(rect.anchoredPosition, target, travelSpeed_ * FrameSeconds());
    OwnerRuntime().MarkChanged();
    if (rect.anchoredPosition == target) {
        lever->sprite = value ? inactive : active;
        if (body) {
            body->colour = value ? kRed : kGreen;
        }
        isChangingValue = false;
        // The flag, the value and the updates are all settled before the event, so a listener sees
        // the new value and can start another travel.
        value = !value;
        SetEnabled(false);
        onValueChanged.Raise();
    }
}

// ---- RaycastBlocker

RaycastBlocker& RaycastBlocker::Instance() {
    if (instance_.Get()) {
        return *instance_.Get();
    }
    if (auto* existing = Engine().FindObjectOfType<RaycastBlocker>(true)) {
        instance_ = Ref<RaycastBlocker>(existing);
        existing->OnInitialize();
        return *existing;
    }
    SceneObject& object = Engine().CreateObject("RaycastBlocker");
    auto& blocker = object.AddComponent<RaycastBlocker>();
    instance_ = Ref<RaycastBlocker>(&blocker);
    // OnCreate builds the image as well, so this builds it only if that has not happened yet.
    if (!blocker.raycastBlockImage_) {
        blocker.OnInitialize();
    }
    return blocker;
}

void RaycastBlocker::OnCreate() {
    // A second blocker removes itself before primary_ is set, so its OnDestroy leaves the
    // registered instance alone.
    if (instance_.Get() && instance_.Get() != this) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    primary_ = true;
    instance_ = Ref<RaycastBlocker>(this);
    if (Object().Parent() == nullptr) {
        OwnerRuntime().KeepAcrossLoads(Object());
    }
    if (!raycastBlockImage_) {
        OnInitialize();
    }
}

void RaycastBlocker::OnDestroy() {
    if (primary_ && instance_.Get() == this) {
        instance_ = Ref<RaycastBlocker>();
    }
}

void RaycastBlocker::OnInitialize() {
    SceneObject& object = Object();
    // The canvas is set up once; a repeated call replaces only the image.
    if (!object.GetComponent<ui::Canvas>()) {
        auto& canvas = object.AddComponent<ui::Canvas>();
        canvas.sortingOrder = look::kBlockerLayer;
        auto& scaler = object.AddComponent<ui::CanvasScaler>();
        scaler.referenceResolution = look::kScreen;
        scaler.matchMode = ui::ScreenMatchMode::Shrink;
        ui::RectOf(object).Stretch();
    }
    // Read before the old image is destroyed, so a rebuild in the middle of a block goes on
    // blocking.
    const bool blocking = raycastBlockImage_ && raycastBlockImage_->raycastTarget;
    if (raycastBlockImage_) {
        OwnerRuntime().Destroy(raycastBlockImage_->Object());
    }
    SceneObject& child = object.AddChild("RaycastBlockImage");
    auto& rect = ui::RectOf(child);
    rect.sizeDelta = look::kScreen;
    auto& image = child.AddComponent<ui::Image>();
    image.sprite = ui::Sprite::Solid();
    image.colour = kClear;
    image.raycastTarget = blocking;
    raycastBlockImage_ = Ref<ui::Image>(&image);
}

bool RaycastBlocker::IsRaycastBlock() const {
    return raycastBlockImage_ && raycastBlockImage_->raycastTarget;
}

void RaycastBlocker::SetRaycastBlock(bool block) {
    // Builds a lost image again first, so the reference below is valid.
    if (!raycastBlockImage_) {
        OnInitialize();
    }
    raycastBlockImage_->raycastTarget = block;
}

}  // namespace lark::foundation
