#pragma once
// Pointer events: touches (and the mouse, which is a finger) are hit-tested against the graphics
// that are touch targets, topmost first, respecting masks, groups and canvas order. A component
// receives an event by deriving from the handler of that event; the event goes to the first object
// at or above the hit one that has such a handler, to every handler on that object.
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/ref.h"
#include "platform/scene/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/draw_list.h"

namespace lark {
class Runtime;
}

namespace lark::ui {

class Graphic;

struct PointerEventData {
    int finger = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    Vec2 scrollDelta;
    Ref<SceneObject> hit;       // what is under the pointer now
    Ref<SceneObject> pressed;   // the object that took the press
    Ref<SceneObject> dragging;  // the object that takes the drag, once it began
    bool eligibleForClick = false;
    bool dragStarted = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

// One touch target as the last walk of the interface found it, in drawing order.
struct HitTarget {
    Ref<SceneObject> object;
    Affine toLocal;  // screen -> the graphic's local coordinates
    Rect rect;
    std::optional<Rect> clip;  // in screen units
};

// The per-run service that walks the canvases, draws and routes pointer events.
class EventSystem {
public:
    // A drag begins once the pointer has moved this far from where it was pressed.
    static constexpr float kDragThreshold = 20;

    explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}
    static EventSystem& Of(Runtime& runtime);

    // The topmost touch target at a screen point, on the interface as it is now.
    SceneObject* HitTest(Vec2 point);
    // The same on the interface as the last walk found it, for many points between two changes.
    SceneObject* HitTestAsWalked(Vec2 point) const;
    // Walks the canvases: the draw list and the touch targets of this moment.
    const DrawList& Walk();
    const DrawList& LastDrawList() const { return drawn_; }
    // Writes the screen as it was last drawn to a PNG file (the platform installs how); false when
    // it cannot.
    bool CaptureScreen(const std::string& path) const { return capturer_ && capturer_(drawn_, path); }
    void SetCapturer(std::function<bool(const DrawList&, const std::string&)> capturer) {
        capturer_ = std::move(capturer);
    }
    // Called with every new draw list that differs from the last one.
    void SetPresenter(std::function<void(const DrawList&)> presenter) { presenter_ = std::move(presenter); }
    Colour background = kBlack;

    // The frame loop's steps.
    void ProcessInput();
    void Draw();
    // A headless run that looks at the screen only now and then skips the drawing step between
    // those frames. Input does not depend on it: a hit test walks the interface as it is.
    void SetDrawingSkipped(bool skipped) { drawingSkipped_ = skipped; }

    // What each press of this frame hit (empty where it hit nothing).
    const std::vector<Ref<SceneObject>>& PressesThisFrame() const { return presses_; }
    // The pointers that are down now, by finger.
    const std::map<int, PointerEventData>& Pointers() const { return pointers_; }

private:
    void Handle(const PointerEvent& event);
    void HandleScroll(const ScrollEvent& event);
    void UpdateTouches();

    // A pinch from the wheel plays as two fingers over three frames: down, apart (or together), up.
    struct PinchStep {
        Vec2 a;
        Vec2 b;
        Touch::Phase phase;
    };
    std::deque<PinchStep> pinchSteps_;
    std::map<int, Vec2> lastTouch_;
    std::vector<Touch> ended_;

    Runtime& runtime_;
    DrawList list_;
    DrawList drawn_;
    bool drawnOnce_ = false;
    bool drawingSkipped_ = false;
    std::vector<HitTarget> targets_;
    std::map<int, PointerEventData> pointers_;
    std::vector<Ref<SceneObject>> presses_;
    std::function<void(const DrawList&)> presenter_;
    std::function<bool(const DrawList&, const std::string&)> capturer_;
};

// Adds the event system and the drawing to the frame loop. The application and the test driver
// call it once after making the runtime.
void InstallUi(Runtime& runtime);

// The first object at or above from with an enabled component of handler type H; null if none.
template <class H>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* object = from; object; object = object->Parent()) {
        for (std::size_t k = 0; k < object->ComponentCount(); ++k) {
            Component& component = object->ComponentAt(k);
            if (dynamic_cast<H*>(&component) && component.IsActiveAndEnabled()) {
                return object;
            }
        }
    }
    return nullptr;
}

}  // namespace lark::ui
