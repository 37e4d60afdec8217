#pragma once
// Framing the character with two fingers: spreading zooms the character camera in, pinching zooms
// out, moving both pans it, and the framing is stored per character and restored on every screen
// that shows the character. Panels over the character count the touches that begin on them, so
// that those touches neither zoom nor pan.
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/geometry.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"

namespace lark::stage {

// The character camera's position and orthographic size, as stored.
struct Live2DFraming {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

class ZoomDrag : public Component {
public:
    static constexpr const char* MIN_ORTHO_SIZE = "MIN_ORTHO_SIZE";
    static constexpr const char* MAX_ORTHO_SIZE = "MAX_ORTHO_SIZE";
    static constexpr const char* LIVE_2D_MODEL_SAVE_INFORMATION = "LIVE_2D_MODEL_SAVE_INFORMATION";
    static constexpr float kDefaultMinOrthoSize = 0.33f;
    static constexpr float kDefaultMaxOrthoSize = 1.0f;

    static inline PerRun<Ref<ZoomDrag>> instance;
    static inline PerRun<bool> isAbleToZoom{true};
    static inline PerRun<bool> isAbleToMoveLive2DModel{true};
    static inline PerRun<bool> isMultiTouching{false};

    static float MinOrthoSize();
    static void SetMinOrthoSize(float size);
    static float MaxOrthoSize();
    static void SetMaxOrthoSize(float size);

    // The character camera: the camera of the current presenter.
    static ui::Camera* live2dCam();
    static float orthoSize();
    // Clamped to [MinOrthoSize, MaxOrthoSize].
    static void SetOrthoSize(float size);
    static Vec2 camPos();
    // Clamped to what keeps the character in view at the current size.
    static void SetCamPos(Vec2 position);
    // The pan bounds for a screen aspect (width / height) and an orthographic size.
    static Rect PanBounds(float aspect, float size);

    // Stores the framing of the current character; nothing when a value is not a number.
    static void SaveData();
    static Live2DFraming LoadData();
    // Puts the camera at the stored framing (waiting for the camera when it is not there yet).
    void RepositionLive2DModel();

    int raycastBlockerTouchNumber() const { return _raycastBlockerTouchNumber; }
    void SetRaycastBlockerTouchNumber(int count) { _raycastBlockerTouchNumber = count < 0 ? 0 : count; }
    bool isBlockedBecauseFirstTouchWasUIPanel() const { return _raycastBlockerTouchNumber > 0; }
    bool IsOnHomeScene() const { return isOnHomeScene; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    void EndGesture();
    static bool Apply(const Live2DFraming& framing);
    Routine RepositionWhenCameraExists();

    float multiplier = -1;
    float oSize = 1;
    float distanceBetween2Fingers = -1;
    Vec2 firstTouchPosition;
    Vec2 lastFrameTouchPosition;
    Vec2 deltaTouchPosition;
    int _raycastBlockerTouchNumber = 0;
    bool isOnHomeScene = false;
    SubscriptionId sceneLoadedSubscription = 0;
};

// On a panel over the character: touches that begin on it count as blocked for the zoom.
class RaycastBlockerLive2D : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
public:
    Ref<ZoomDrag> zoomDrag;

    void OnPointerDown(ui::PointerEventData& event) override;
    void OnPointerUp(ui::PointerEventData& event) override;

private:
    ZoomDrag* Target();
};

}  // namespace lark::stage
