#pragma once
// The touch controls of every screen.
//   LarkButton     ignores a second click within 1 s, honours a global half-second block and a
//                  global switch, and lets only one button react per touch gesture.
//   CustomButton   shrinks while pressed and raises its click once it has sprung back.
//   CheckButton    a two-face toggle for radio groups; plays its own sound.
//   Switch         an on/off lever that travels to its new side, after the overlay question.
//   RaycastBlocker one invisible layer over everything that swallows every touch while busy.
#include <chrono>
#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace lark::foundation {

class LarkButton : public ui::Button {
public:
    static constexpr std::chrono::milliseconds kOwnPause{1000};
    static constexpr std::chrono::milliseconds kAllStop{500};

    bool isDown() const { return isDown_; }
    bool isOnTop() const { return isOnTop_; }
    bool isInteractable() const;

    void OnPointerDown(ui::PointerEventData& event) override;
    void OnPointerUp(ui::PointerEventData& event) override;
    void OnPointerExit(ui::PointerEventData& event) override;
    void OnPointerClick(ui::PointerEventData& event) override;

    // Every LarkButton ignores presses and clicks for the next half second.
    static void AllStopHalfSeconds();
    static bool AllInteractable() { return allInteractableSwitch_; }
    static void SetAllInteractable(bool value) { allInteractableSwitch_ = value; }

private:
    bool isDown_ = false;
    bool isOnTop_ = false;
    std::chrono::system_clock::time_point tapTime_{};

    static inline PerRun<std::vector<Ref<LarkButton>>> buttonClickedEvents_{};
    static inline PerRun<std::chrono::system_clock::time_point> allInteractable_{};
    static inline PerRun<bool> allInteractableSwitch_{true};
};

class CustomButton : public Component,
                     public ui::PointerDownHandler,
                     public ui::PointerUpHandler,
                     public ui::PointerExitHandler,
                     public ui::PointerClickHandler {
public:
    static constexpr float kPressSize = 0.85f;

    Ref<ui::Text> _buttonName;
    float _pressSize = kPressSize;
    Event<> onClick;
    Vec2 pressSize;
    Vec2 normalSize;
    bool isPressing = false;
    bool isClicked = false;
    Ref<ui::Text> text;
    int textFontSize = 0;

    void OnPointerClick(ui::PointerEventData& event) override;
    void OnPointerDown(ui::PointerEventData& event) override;
    void OnPointerUp(ui::PointerEventData& event) override;
    void OnPointerExit(ui::PointerEventData& event) override;

    void AddListener(std::function<void()> action) { onClick.Subscribe(std::move(action)); }
    void RemoveAllListener() { onClick.Clear(); }
    // Screen height per second: how fast the button shrinks and springs back.
    float resizingSpeed() const;
    Vec2 sizeDelta() const;
    void SetSizeDelta(Vec2 size);
    void TesClick();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class CheckButton final : public Component, public ui::PointerClickHandler {
public:
    ui::Sprite spriteTrue;
    ui::Sprite spriteFalse;
    Ref<ui::Image> image;
    Ref<ui::Image> checkmark;
    Event<> onClick;

    bool value() const { return value_; }
    void SetValue(bool value);
    void OnPointerClick(ui::PointerEventData& event) override;

private:
    bool value_ = false;
};

class Switch final : public Component, public ui::PointerClickHandler {
public:
    Ref<ui::Image> body;
    Ref<ui::Image> lever;
    ui::Sprite active;
    ui::Sprite inactive;
    Vec2 positionActive;
    Vec2 positionInActive;
    Event<> onValueChanged;
    bool value = false;
    bool isChangingValue = false;

    // Shared by every switch: the screen height per second.
    static float travelSpeed() { return travelSpeed_; }
    // Asks for the draw-over-other-apps permission and then runs one of the two actions. The alarms
    // install the real question; until then the permission counts as granted.
    using PermissionRequest =
        std::function<void(std::function<void()> granted, std::function<void()> refused)>;
    static void SetPermissionRequest(PermissionRequest request) { permissionRequest_ = std::move(request); }

    ui::Image* Body() const { return body.Get(); }
    void OnClick();
    void SetValue(bool v);
    void OnPointerClick(ui::PointerEventData&) override { OnClick(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartTravel();
    static inline PerRun<float> travelSpeed_{1920.0f};
    static inline PerRun<PermissionRequest> permissionRequest_{};
};

class RaycastBlocker final : public Component {
public:
    static RaycastBlocker& Instance();
    bool IsRaycastBlock() const;
    void SetRaycastBlock(bool block);
    // Builds the canvas and its image again.
    void OnInitialize();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<ui::Image> raycastBlockImage_;
    bool primary_ = false;
    static inline PerRun<Ref<RaycastBlocker>> instance_{};
};

}  // namespace lark::foundation
