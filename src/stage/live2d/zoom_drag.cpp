/*
 * Turns two-finger gestures into the size and position of the character camera, and keeps that
 * framing in the preferences. OnUpdate measures the fingers, then sets the size, then the
 * position, then saves, and that order matters because the pan bounds depend on the size. The
 * camera belongs to the presenter and may be absent, so every access goes through live2dCam() and
 * copes with null. Panels with a RaycastBlockerLive2D raise a touch count on the one ZoomDrag, and
 * a count above zero keeps OnUpdate from moving the camera.
 */
#include "stage/live2d/zoom_drag.h"

#include <cmath>

#include "foundation/save_data/save_data.h"
#include "platform/core/json.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "stage/live2d/live2d_main.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"

namespace lark::stage {
namespace {

constexpr const char* kHomeScene = "HomeScene";
constexpr const char* kCharacterSelectionScene = "CharacterSelection";
constexpr float kCharacterSelectionOrtho = 1.0f;

// Pan bounds: wide screens keep a fixed band, narrow ones follow the zoom.
constexpr float kWideAspect = 0.7f;
constexpr float kWideMinY = -0.75f;
constexpr float kWideMaxY = 0.65f;
constexpr float kNarrowReachY = 1.35f;

device::Preferences& Prefs() {
    return foundation::SaveData::Store();
}

Vec2 Screen() {
    return ui::ScreenSize();
}

float ClampValue(float value, float low, float high) {
    if (value > high) {
        return high;
    }
    if (value < low) {
        return low;
    }
    return value;
}

// Adds the transform when the camera object has none, so callers can write the position without a
// check.
ui::Transform2D* CameraTransform(ui::Camera& camera) {
    auto* transform = camera.Object().GetComponent<ui::Transform2D>();
    return transform ? transform : &camera.Object().AddComponent<ui::Transform2D>();
}

}  // namespace

float ZoomDrag::MinOrthoSize() {
    return Prefs().GetFloat(MIN_ORTHO_SIZE, kDefaultMinOrthoSize);
}

void ZoomDrag::SetMinOrthoSize(float size) {
    Prefs().SetFloat(MIN_ORTHO_SIZE, size);
}

float ZoomDrag::MaxOrthoSize() {
    return Prefs().GetFloat(MAX_ORTHO_SIZE, kDefaultMaxOrthoSize);
}

void ZoomDrag::SetMaxOrthoSize(float size) {
    Prefs().SetFloat(MAX_ORTHO_SIZE, size);
}

ui::Camera* ZoomDrag::live2dCam() {
    Live2DMain* presenter = Live2DMain::instance.Get().Get();
    return presenter ? presenter->camera() : nullptr;
}

// Without a camera this reports 1 and camPos() the origin, while the setters do nothing.
float ZoomDrag::orthoSize() {
    ui::Camera* camera = live2dCam();
    return camera ? camera->orthographicSize : 1;
}

void ZoomDrag::SetOrthoSize(float size) {
    if (ui::Camera* camera = live2dCam()) {
        const float low = MinOrthoSize();
        const float high = MaxOrthoSize();
        camera->orthographicSize = size < low ? low : (size > high ? high : size);
    }
}

Vec2 ZoomDrag::camPos() {
    ui::Camera* camera = live2dCam();
    return camera ? camera->Position() : Vec2{};
}

// An aspect of 0.75 at size 1 takes the wide branch: x reaches 0.75 * 0.75 * 1 = 0.5625 either way
// and y stays within -0.75 to 0.65 at any size. An aspect of 0.5 at size 0.5 takes the narrow one:
// x reaches 0.25 and y reaches (0.5 - 1) + 1.35 = 0.85 either way.
Rect ZoomDrag::PanBounds(float aspect, float size) {
    if (aspect > kWideAspect) {
        const float x = aspect * aspect * size;
        return Rect::FromMinMax({-x, kWideMinY}, {x, kWideMaxY});
    }
    const float x = aspect * size;
    const float reach = (size - 1) + kNarrowReachY;
    return Rect::FromMinMax({-x, -reach}, {x, reach});
}

void ZoomDrag::SetCamPos(Vec2 position) {
    ui::Camera* camera = live2dCam();
    if (camera == nullptr) {
        return;
    }
    const Vec2 screen = Screen();
    // The bounds come from the size the camera has now, so a new size must be set before the
    // position.
    const Rect bounds = PanBounds(screen.x / screen.y, camera->orthographicSize);
    CameraTransform(*camera)->position = {ClampValue(position.x, bounds.x, bounds.Right()),
                                          ClampValue(position.y, bounds.y, bounds.Top())};
}

void ZoomDrag::SaveData() {
    ui::Camera* camera = live2dCam();
    if (camera == nullptr) {
        return;
    }
    const Vec2 position = camera->Position();
    const Live2DFraming framing{position.x, position.y, 0, camera->orthographicSize};
    // One NaN or infinity drops the whole record, and the last good framing stays stored.
    for (float value : {framing.x, framing.y, framing.z, framing.w}) {
        if (!std::isfinite(value)) {
            return;
        }
    }
    const Json record = {{"x", framing.x}, {"y", framing.y}, {"z", framing.z}, {"w", framing.w}};
    Prefs().SetString(foundation::SaveData::GetKeyForCurrentCharacter(LIVE_2D_MODEL_SAVE_INFORMATION),
                      record.dump());
}

Live2DFraming ZoomDrag::LoadData() {
    const std::string stored = foundation::SaveData::GetStringSetting(LIVE_2D_MODEL_SAVE_INFORMATION, "");
    if (!stored.empty()) {
        try {
            const Json record = Json::parse(stored);
            Live2DFraming framing;
            // A missing field falls back to the camera's neutral value: 0 for the position, 1 for
            // the size.
            framing.x = record.value("x", 0.0f);
            framing.y = record.value("y", 0.0f);
            framing.z = record.value("z", 0.0f);
            framing.w = record.value("w", 1.0f);
            return framing;
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): see below
            // An unreadable framing gives way to the character's own.
        }
    }
    // Reached when nothing is stored or reading it threw. Without a current character the framing
    // keeps its defaults, the origin at size 1.
    Live2DFraming framing;
    if (const auto character = content::CharacterAsset::CurrentCharacter()) {
        const Vec2 position = character->DefaultLive2DPosition();
        framing.x = position.x;
        framing.y = position.y;
        framing.w = character->DefaultLive2DOrthographicSizeValue();
    }
    return framing;
}

bool ZoomDrag::Apply(const Live2DFraming& framing) {
    ui::Camera* camera = live2dCam();
    if (camera == nullptr) {
        return false;
    }
    // The position is written as it was stored, without PanBounds; only the size below is clamped,
    // on the selection screen too.
    CameraTransform(*camera)->position = {framing.x, framing.y};
    // The selection screen shows every character at the same size, whatever framing was kept.
    SetOrthoSize(Engine().ActiveScene().Name() == kCharacterSelectionScene ? kCharacterSelectionOrtho
                                                                           : framing.w);
    return true;
}

void ZoomDrag::RepositionLive2DModel() {
    // Apply fails only for want of a camera; the routine then repeats the work once one exists.
    if (!Apply(LoadData())) {
        StartRoutine(RepositionWhenCameraExists());
    }
    isOnHomeScene = OwnerRuntime().ActiveScene().Name() == kHomeScene;
}

Routine ZoomDrag::RepositionWhenCameraExists() {
    co_await Until([] { return live2dCam() != nullptr; });
    // The framing is loaded again after the wait, and the scene name is read again as well, since
    // either may have changed meanwhile.
    Apply(LoadData());
    isOnHomeScene = OwnerRuntime().ActiveScene().Name() == kHomeScene;
}

void ZoomDrag::OnCreate() {
    instance = Ref<ZoomDrag>(this);
    isAbleToMoveLive2DModel = true;
    Ref<ZoomDrag> self(this);
    // A panel that goes away with its scene may never report the release of a touch. Its count
    // would then block zooming for good, so each scene load starts again from zero. The Ref keeps
    // the handler harmless once this object is gone.
    sceneLoadedSubscription = OwnerRuntime().sceneLoaded.Subscribe([self](Scene&) {
        if (ZoomDrag* zoom = self.Get()) {
            zoom->SetRaycastBlockerTouchNumber(0);
        }
    });
}

void ZoomDrag::OnStart() {
    RepositionLive2DModel();
}

void ZoomDrag::OnDestroy() {
    OwnerRuntime().sceneLoaded.Unsubscribe(sceneLoadedSubscription);
    // Cleared only while it still points here, so that a newer ZoomDrag that has taken the place
    // is kept.
    if (instance.Get().Get() == this) {
        instance = Ref<ZoomDrag>();
    }
}

void ZoomDrag::OnPause(bool paused) {
    // A release can be missed while the app is paused, so the count starts afresh on return.
    if (!paused) {
        SetRaycastBlockerTouchNumber(0);
    }
}

void ZoomDrag::EndGesture() {
    // A distance is never negative, so -1 marks that no gesture is running and the next two-finger
    // frame becomes a new start.
    multiplier = -1;
    distanceBetween2Fingers = -1;
    isMultiTouching = false;
}

void ZoomDrag::OnUpdate() {
    if (!isAbleToZoom || !isAbleToMoveLive2DModel) {
        return;
    }
    const auto& all = OwnerRuntime().Input().Touches();
    std::vector<Touch> fingers;
    for (const Touch& touch : all) {
        if (touch.phase != Touch::Phase::Ended) {
            fingers.push_back(touch);
        }
    }
    if (fingers.size() < 2) {
        EndGesture();
        return;
    }
    // A third finger suspends the gesture without ending it: the starting distance and size are
    // kept.
    if (fingers.size() > 2) {
        return;
    }
    if (isBlockedBecauseFirstTouchWasUIPanel()) {
        return;
    }
    if (isOnHomeScene) {
        if (auto* blocker = SpeechRecognizerRaycastBlocker::Instance();
            blocker && blocker->isBlockingRaycast) {
            return;
        }
    }
    ui::Camera* camera = live2dCam();
    if (camera == nullptr) {
        return;
    }
    isMultiTouching = true;
    // The midpoint is measured from the screen's centre, with half the height worth one
    // orthographic size. On a 1000 x 2000 screen at size 1, fingers at x 300 and 500 have their
    // middle 100 pixels left of centre: -100 / 500 * (1 * 1000 / 2000) = -0.1.
    const Vec2 screen = Screen();
    const float w = screen.x;
    const float h = screen.y;
    const float s = camera->orthographicSize;
    const Vec2 a = fingers[0].position;
    const Vec2 b = fingers[1].position;
    // The fingers' midpoint in camera units.
    const Vec2 midpoint{((a.x - w / 2) + (b.x - w / 2)) / 2 / (w / 2) * (s * w / h),
                        ((a.y - h / 2) + (b.y - h / 2)) / 2 / (h / 2) * s};
    const float distance = Distance(a, b);
    // The first frame only records the start, with factor 1 and no movement, so the picture does
    // not jump when the second finger lands.
    if (distanceBetween2Fingers < 0) {
        multiplier = 1;
        oSize = s;
        distanceBetween2Fingers = distance;
        firstTouchPosition = midpoint;
        lastFrameTouchPosition = midpoint;
        deltaTouchPosition = {};
    } else {
        // The factor is relative to the start of the gesture, not to the last frame. Fingers that
        // began 200 apart and are now 400 apart give 0.5, so a starting size of 1 becomes 0.5 and
        // the character looks twice as large. Fingers at the same point keep the last factor
        // instead of dividing by zero.
        multiplier = distance > 0 ? distanceBetween2Fingers / distance : multiplier;
        // Last minus current moves the camera against the fingers, which makes the character
        // follow them.
        deltaTouchPosition = lastFrameTouchPosition - midpoint;
    }
    SetOrthoSize(oSize * multiplier);
    SetCamPos(camera->Position() + deltaTouchPosition);
    lastFrameTouchPosition = midpoint;
    SaveData();
}

// ---- Panels over the character.

ZoomDrag* RaycastBlockerLive2D::Target() {
    // Looked up on first use and again whenever the reference has become empty.
    if (!zoomDrag) {
        zoomDrag = Ref<ZoomDrag>(OwnerRuntime().FindObjectOfType<ZoomDrag>(true));
    }
    return zoomDrag.Get();
}

void RaycastBlockerLive2D::OnPointerDown(ui::PointerEventData&) {
    if (ZoomDrag* zoom = Target()) {
        zoom->SetRaycastBlockerTouchNumber(zoom->raycastBlockerTouchNumber() + 1);
    }
}

void RaycastBlockerLive2D::OnPointerUp(ui::PointerEventData&) {
    if (ZoomDrag* zoom = Target()) {
        // If the count was reset while the finger was down, this would ask for -1; the setter
        // holds it at 0.
        zoom->SetRaycastBlockerTouchNumber(zoom->raycastBlockerTouchNumber() - 1);
    }
}

}  // namespace lark::stage
