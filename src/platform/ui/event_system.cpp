/*
 * Walks the canvases into a draw list and a list of touch targets, and routes queued pointer input
 * to handlers. One walk fills both lists, so the target drawn last is the first one tested for a
 * hit. HitTest walks again before it searches, so a change made by one handler already counts for
 * the next event of the same frame. Handlers are collected before the first is called and checked
 * again before each call, since one may disable or destroy another. InstallUi ties input, layout
 * and drawing to their frame phases.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/scene/runtime.h"
#include "platform/ui/animator.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {
namespace {

struct Walker {
    DrawList& list;
    std::vector<HitTarget>& targets;

    // Handed down by value: what an object changes reaches its own subtree and never its siblings.
    struct State {
        Affine transform;
        float alpha = 1;
        bool blocks = true;
        std::optional<lark::Rect> clip;
    };

    void Visit(SceneObject& object, State state, bool isCanvasRoot) {
        // Returning here drops the whole subtree, both its drawing and its touches.
        if (!object.ActiveSelf() || object.DestroyPending()) {
            return;
        }
        if (!isCanvasRoot) {
            // Walk gives such a canvas its own entry, so visiting it here as well would draw it
            // twice. The entry's own object comes in with isCanvasRoot set and passes.
            if (auto* canvas = object.GetComponent<Canvas>();
                canvas && canvas->Enabled() && canvas->overrideSorting) {
                return;  // drawn in its own turn
            }
        }
        auto* rect = object.GetComponent<RectTransform>();
        if (rect != nullptr) {
            // The root's transform already reaches the screen, and each level below adds only its
            // step to the parent. An object without a RectTransform hands its parent's transform
            // on unchanged.
            state.transform = isCanvasRoot ? rect->LocalToScreen() : state.transform * rect->LocalToParent();
        }
        if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Alphas multiply on the way down: a group of 0.5 inside one of 0.5 gives 0.25, or 0.5
            // when it ignores its parents.
            state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
            state.blocks = state.blocks && group->blocksRaycasts;
        }
        const auto* mask = object.GetComponent<Mask>();
        // The mask's shape is the object's rectangle, so without a RectTransform the mask has no
        // effect.
        const bool masking = mask && mask->Enabled() && rect != nullptr;
        for (std::size_t k = 0; k < object.ComponentCount(); ++k) {
            auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(k));
            if (graphic == nullptr || !graphic->Enabled() || graphic->DestroyPending()) {
                continue;
            }
            // Only drawing is skipped here. A hidden mask graphic or one faded to zero can still
            // become a touch target below.
            if (!(masking && !mask->showGraphic) && state.alpha > 0) {
                DrawContext context{list, state.transform, state.alpha};
                graphic->Draw(context);
            }
            // The clip stored is the one from above, because this object's own mask is applied
            // only after its graphics. The inverse transform lets a hit test bring a screen point
            // into local units.
            if (graphic->raycastTarget && state.blocks && rect != nullptr) {
                targets.push_back(
                    {Ref<SceneObject>(&object), state.transform.Inverse(), rect->LocalRect(), state.clip});
            }
        }
        if (masking) {
            const lark::Rect box = ScreenBox(state.transform, rect->LocalRect());
            // Nested masks narrow each other: an outer span of 0 to 100 and an inner one of 50 to
            // 150 leave 50 to 100. The pushed rectangle is therefore already the combined clip.
            state.clip = state.clip ? Intersection(*state.clip, box) : box;
            DrawCommand push;
            push.kind = DrawCommand::Kind::PushClip;
            push.rect = *state.clip;
            list.commands.push_back(push);
        }
        // Children come after the object's own graphics, and later children after earlier ones, so
        // they are drawn over them and hit before them.
        for (std::size_t k = 0; k < object.ChildCount(); ++k) {
            Visit(object.Child(k), state, false);
        }
        // Uses the same flag as the push, so every PushClip of the walk has its PopClip after the
        // children.
        if (masking) {
            DrawCommand pop;
            pop.kind = DrawCommand::Kind::PopClip;
            list.commands.push_back(pop);
        }
    }

    static lark::Rect ScreenBox(const Affine& m, const lark::Rect& r) {
        // All four corners are needed once there is rotation. A unit square turned by 45 degrees
        // has its Min and Max corners on one vertical line; those two alone would give a box of
        // zero width.
        const Vec2 a = m.Apply(r.Min());
        const Vec2 b = m.Apply(r.Max());
        const Vec2 c = m.Apply({r.x, r.Top()});
        const Vec2 d = m.Apply({r.Right(), r.y});
        const Vec2 low{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
        const Vec2 high{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
        return lark::Rect::FromMinMax(low, high);
    }
};

// A canvas drawn in its own turn still lies under the groups above it: they fade it and can stop
// its touches, as they do for everything else below them.
Walker::State InheritedState(const SceneObject& canvasObject) {
    Walker::State state;
    // Starts at the parent because Visit applies the canvas object's own group; starting at the
    // object would count its alpha twice. The clip stays empty, so masks above do not cut this
    // canvas.
    for (const SceneObject* p = canvasObject.Parent(); p; p = p->Parent()) {
        const auto* group = p->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->Enabled()) {
            continue;
        }
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
        // Checked after the group's own values are applied: this group still counts, and those
        // above it do not.
        if (group->ignoreParentGroups) {
            break;
        }
    }
    return state;
}

// Calls every active handler of type H on this one object, in component order. It does not climb
// to parents; callers find the object with FindHandler first.
template <class H, class F>
void Execute(Runtime& runtime, SceneObject* object, F&& call) {
    if (object == nullptr) {
        return;
    }
    Ref<SceneObject> alive(object);
    std::vector<Ref<Component>> handlers;
    // Collected before any call, because a handler may add or remove components and shift the
    // indices of this loop.
    for (std::size_t k = 0; k < object->ComponentCount(); ++k) {
        Component& component = object->ComponentAt(k);
        if (dynamic_cast<H*>(&component) && component.IsActiveAndEnabled()) {
            handlers.emplace_back(&component);
        }
    }
    for (const Ref<Component>& handler : handlers) {
        // An earlier handler in the list may have disabled or destroyed this one. The cast below
        // cannot give null, since the component passed the same cast when it was collected.
        if (Component* component = handler.Get(); component && component->IsActiveAndEnabled()) {
            runtime.Guard(std::string(component->ClassName()) + " pointer event",
                          [&] { call(*dynamic_cast<H*>(component)); });
        }
    }
}

}  // namespace

// Creates the service on first use and stores it in the runtime, so later calls with that runtime
// reach the same state.
EventSystem& EventSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.Service<EventSystem>()) {
        return *system;
    }
    return runtime.SetService(std::make_shared<EventSystem>(runtime));
}

// The result refers to list_, which the next walk or hit test overwrites. A caller that needs it
// for longer must copy it.
const DrawList& EventSystem::Walk() {
    list_.commands.clear();
    list_.background = background;
    targets_.clear();
    struct Entry {
        int order;
        std::size_t index;
        SceneObject* object;
        bool receivesInput;
    };
    std::vector<Entry> canvases;
    for (Canvas* canvas : runtime_.FindObjectsOfType<Canvas>()) {
        // Other canvases are reached through their parents during the walk and need no entry.
        if (canvas->IsRoot() || canvas->overrideSorting) {
            canvases.push_back(
                {canvas->sortingOrder, canvases.size(), &canvas->Object(), canvas->receivesInput});
        }
    }
    // std::sort does not keep equal elements in order, so the index breaks ties. Without it,
    // canvases of equal sortingOrder could swap from frame to frame and force repaints.
    std::sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    Walker walker{list_, targets_};
    for (const Entry& entry : canvases) {
        const std::size_t before = targets_.size();
        walker.Visit(*entry.object, InheritedState(*entry.object), true);
        // A canvas without input is still drawn. Cutting back to the earlier size removes just the
        // targets it added.
        if (!entry.receivesInput) {
            targets_.resize(before);
        }
    }
    return list_;
}

SceneObject* EventSystem::HitTest(Vec2 point) {
    Walk();
    return HitTestAsWalked(point);
}

SceneObject* EventSystem::HitTestAsWalked(Vec2 point) const {
    // Targets are stored in drawing order, so going backwards finds the topmost first.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->object) {
            continue;
        }
        // The clip is in screen units and takes the point as it is, while the rectangle is local
        // and needs the point mapped. A rotated graphic is thus hit by its real shape, not by its
        // bounding box.
        if (it->clip && !it->clip->Contains(point)) {
            continue;
        }
        if (it->rect.Contains(it->toLocal.Apply(point))) {
            return it->object.Get();
        }
    }
    return nullptr;
}

void EventSystem::ProcessInput() {
    Input& input = runtime_.Input();
    presses_.clear();
    while (!input.Pointers().empty()) {
        // Copied and removed before it is handled, so the reference does not dangle and input
        // queued by a handler is taken in this same loop.
        const PointerEvent event = input.Pointers().front();
        input.Pointers().pop_front();
        Handle(event);
    }
    // The wheel scrolls what can scroll under it; elsewhere, unless a control is under it, it is a
    // pinch.
    std::vector<Vec2> scrolledAt;
    while (!input.Scrolls().empty()) {
        const ScrollEvent event = input.Scrolls().front();
        input.Scrolls().pop_front();
        if (FindHandler<ScrollHandler>(HitTest(event.position)) != nullptr) {
            HandleScroll(event);
            scrolledAt.push_back(event.position);
        }
    }
    while (!input.Pinches().empty()) {
        const PinchEvent pinch = input.Pinches().front();
        input.Pinches().pop_front();
        // Positions are compared exactly: a pinch is dropped when its centre equals the place of a
        // scroll that found a handler.
        const bool scrolled =
            std::any_of(scrolledAt.begin(), scrolledAt.end(), [&](Vec2 p) { return p == pinch.centre; });
        // Over a control (a button, a panel that keeps touches from the character) two fingers
        // would press it, so the wheel there zooms nothing.
        if (scrolled || pointers_.size() > 0 || FindHandler<PointerDownHandler>(HitTest(pinch.centre))) {
            continue;
        }
        // The two fingers start 150 units either side of the centre. A scale of 1.2 moves them to
        // 180, so their distance grows from 300 to 360.
        constexpr float kHalfSpan = 150;
        const Vec2 half{kHalfSpan, 0};
        const Vec2 apart = half * pinch.scale;
        pinchSteps_.push_back({pinch.centre - half, pinch.centre + half, Touch::Phase::Began});
        pinchSteps_.push_back({pinch.centre - apart, pinch.centre + apart, Touch::Phase::Moved});
        pinchSteps_.push_back({pinch.centre - apart, pinch.centre + apart, Touch::Phase::Ended});
    }
    // Runs after the pointer queue, so the touches show where the fingers stand at the end of this
    // frame's input.
    UpdateTouches();
}

void EventSystem::UpdateTouches() {
    // These numbers share lastTouch_ with the real fingers, so no real pointer may use 100 or 101.
    constexpr int kPinchFingerA = 100;
    constexpr int kPinchFingerB = 101;
    // Lifted fingers have already left pointers_, so their Ended touches come from here, once
    // each.
    std::vector<Touch> touches = std::move(ended_);
    ended_.clear();
    std::map<int, Vec2> now;
    for (const auto& [finger, data] : pointers_) {
        Touch touch;
        touch.finger = finger;
        touch.position = data.position;
        auto last = lastTouch_.find(finger);
        // Compares with the previous call, not the previous event. Moves from 10 to 14 to 17
        // within one frame give a single Moved touch with a delta of 7.
        touch.phase = last == lastTouch_.end()        ? Touch::Phase::Began
                      : last->second == data.position ? Touch::Phase::Stationary
                                                      : Touch::Phase::Moved;
        touch.delta = last == lastTouch_.end() ? Vec2{} : data.position - last->second;
        now[finger] = data.position;
        touches.push_back(touch);
    }
    // One step is played per frame, so two queued pinches take six frames.
    if (!pinchSteps_.empty()) {
        const PinchStep step = pinchSteps_.front();
        pinchSteps_.pop_front();
        for (const auto& [finger, position] :
             {std::pair{kPinchFingerA, step.a}, std::pair{kPinchFingerB, step.b}}) {
            auto last = lastTouch_.find(finger);
            const Vec2 delta = last == lastTouch_.end() ? Vec2{} : position - last->second;
            touches.push_back({finger, position, delta, step.phase});
            // An ended finger is left out, so the next pinch starts as a new touch with zero delta
            // instead of a jump from the old position.
            if (step.phase != Touch::Phase::Ended) {
                now[finger] = position;
            }
        }
    }
    lastTouch_ = std::move(now);
    runtime_.Input().SetTouches(std::move(touches));
}

void EventSystem::Handle(const PointerEvent& event) {
    SceneObject* hit = HitTest(event.position);
    switch (event.kind) {
        case PointerEvent::Kind::Down: {
            // The reference stays valid while handlers run, as a std::map does not move its
            // elements. The reset clears what an earlier press of the same finger left.
            PointerEventData& data = pointers_[event.finger];
            data = {};
            data.finger = event.finger;
            data.position = event.position;
            data.pressPosition = event.position;
            data.hit = Ref<SceneObject>(hit);
            presses_.emplace_back(hit);
            Execute<PointerEnterHandler>(runtime_, FindHandler<PointerEnterHandler>(hit),
                                         [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
            // A down handler wins over a click handler further up. A child with only a down
            // handler inside a clickable parent takes the press, and the parent gets no click on
            // release.
            SceneObject* press = FindHandler<PointerDownHandler>(hit);
            if (press != nullptr) {
                Execute<PointerDownHandler>(runtime_, press,
                                            [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            } else {
                // Only remembered as the press for a later click; no down event is sent.
                press = FindHandler<PointerClickHandler>(hit);
            }
            data.pressed = Ref<SceneObject>(press);
            data.eligibleForClick = true;
            // Chosen at the press, long before any drag; dragStarted tells whether one has begun.
            data.dragging = Ref<SceneObject>(FindHandler<DragHandler>(hit));
            break;
        }
        case PointerEvent::Kind::Move: {
            auto found = pointers_.find(event.finger);
            if (found == pointers_.end()) {
                return;  // a mouse moving with no button down: no touch
            }
            PointerEventData& data = found->second;
            data.delta = event.position - data.position;
            data.position = event.position;
            SceneObject* before = data.hit.Get();
            if (before != hit) {
                SceneObject* exitTarget = FindHandler<PointerExitHandler>(before);
                SceneObject* enterTarget = FindHandler<PointerEnterHandler>(hit);
                // Moving between two children of one control changes the hit but not the handler's
                // object, so the control sees no exit and enter.
                if (exitTarget != enterTarget) {
                    Execute<PointerExitHandler>(runtime_, exitTarget,
                                                [&](PointerExitHandler& h) { h.OnPointerExit(data); });
                }
                // Set between the two calls: the exit handler still sees the old hit, the enter
                // handler the new one.
                data.hit = Ref<SceneObject>(hit);
                if (exitTarget != enterTarget) {
                    Execute<PointerEnterHandler>(runtime_, enterTarget,
                                                 [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
                }
            }
            // Measured straight from the press, so small moves add up: 12 across and 16 up make 20
            // and start the drag.
            if (data.dragging && !data.dragStarted &&
                Distance(data.position, data.pressPosition) >= kDragThreshold) {
                data.dragStarted = true;
                Execute<BeginDragHandler>(runtime_, data.dragging.Get(),
                                          [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
                // When a parent takes over the drag, such as a list around a button, the button is
                // released and loses its click. Resetting pressed keeps the lift from sending it a
                // second up event. If one object has both, it keeps the press.
                if (data.pressed.Get() != data.dragging.Get()) {
                    Execute<PointerUpHandler>(runtime_, data.pressed.Get(),
                                              [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                    data.eligibleForClick = false;
                    data.pressed.Reset();
                }
            }
            // The move that begins a drag also delivers its first OnDrag. The object is tested
            // again because OnBeginDrag may have destroyed it.
            if (data.dragStarted && data.dragging) {
                Execute<DragHandler>(runtime_, data.dragging.Get(), [&](DragHandler& h) { h.OnDrag(data); });
            }
            break;
        }
        case PointerEvent::Kind::Up:
        case PointerEvent::Kind::Cancel: {
            auto found = pointers_.find(event.finger);
            if (found == pointers_.end()) {
                return;
            }
            // Copied and erased before any handler runs, so handlers find this finger gone from
            // Pointers() while the data they receive stays valid.
            PointerEventData data = found->second;
            pointers_.erase(found);
            // Must come before data.position is updated, or the last delta would be zero.
            ended_.push_back(
                {event.finger, event.position, event.position - data.position, Touch::Phase::Ended});
            data.delta = event.position - data.position;
            data.position = event.position;
            data.hit = Ref<SceneObject>(hit);
            if (SceneObject* pressed = data.pressed.Get()) {
                Execute<PointerUpHandler>(runtime_, pressed,
                                          [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                // A cancelled touch gets its up event but no click. The release must lead to the
                // same click handler as the press, and pressed is tested again because OnPointerUp
                // may have destroyed it.
                if (event.kind == PointerEvent::Kind::Up && data.eligibleForClick && data.pressed &&
                    FindHandler<PointerClickHandler>(hit) == data.pressed.Get()) {
                    Execute<PointerClickHandler>(runtime_, data.pressed.Get(),
                                                 [&](PointerClickHandler& h) { h.OnPointerClick(data); });
                }
            }
            if (data.dragStarted && data.dragging) {
                Execute<EndDragHandler>(runtime_, data.dragging.Get(),
                                        [&](EndDragHandler& h) { h.OnEndDrag(data); });
            }
            // A finger that lifts leaves whatever it was over.
            Execute<PointerExitHandler>(runtime_, FindHandler<PointerExitHandler>(hit),
                                        [&](PointerExitHandler& h) { h.OnPointerExit(data); });
            break;
        }
    }
}

void EventSystem::HandleScroll(const ScrollEvent& event) {
    SceneObject* hit = HitTest(event.position);
    PointerEventData data;
    data.position = event.position;
    data.scrollDelta = event.delta;
    data.hit = Ref<SceneObject>(hit);
    Execute<ScrollHandler>(runtime_, FindHandler<ScrollHandler>(hit),
                           [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Draw() {
    if (drawingSkipped_) {
        return;
    }
    // Comes before the walk, because a RawImage copies the commands its render target holds at
    // that moment.
    RenderCameras(runtime_);
    const DrawList& list = Walk();
    // Without drawnOnce_, an empty first frame on black would equal the default list and never
    // reach the presenter.
    if (drawnOnce_ && list == drawn_) {
        return;
    }
    // A copy is needed because hit tests overwrite list_, while LastDrawList and CaptureScreen
    // read what was last drawn.
    drawn_ = list;
    drawnOnce_ = true;
    if (presenter_) {
        presenter_(drawn_);
    }
}

void InstallUi(Runtime& runtime) {
    EventSystem& system = EventSystem::Of(runtime);
    runtime.AddFrameHook(FramePhase::Input, [&system] { system.ProcessInput(); });
    runtime.AddFrameHook(FramePhase::Layout, [&runtime] {
        // Animators go first so that layout works with the values they set for this frame.
        RunAnimators(runtime);
        RunLayout(runtime);
    });
    runtime.AddFrameHook(FramePhase::Draw, [&system] { system.Draw(); });
}

}  // namespace lark::ui
