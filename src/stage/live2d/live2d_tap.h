#pragma once
// Touching the character: a tap on one of its drawn layers raises the process-wide model-tap event
// (the home screen's tap-to-talk and sleep mode listen), and a finger dragged over it makes it look
// at the finger.
#include <map>
#include <string>

#include "platform/core/method.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/event_system.h"

namespace lark::stage {

class Live2DTap : public Component, public ui::PointerClickHandler {
public:
    // The minimum time between two accepted taps, in seconds.
    float waitTime = 1;

    // A listener is known by its declaring type and method; the same method twice is one listener.
    // Listeners remove themselves when their screen ends. Null callbacks are ignored.
    static void AddOnLive2DTapListener(const Callback<>& callback);
    static void RemoveOnLive2DTapListener(const Callback<>& callback);
    static std::size_t ListenerCount() { return registeredAction->size(); }

    void OnPointerClick(ui::PointerEventData& event) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline PerRun<std::map<std::string, Callback<>>> registeredAction;

    float delay = 0;
};

// While a finger drags over the character, the character looks at it.
class TouchLook : public Component,
                  public ui::BeginDragHandler,
                  public ui::DragHandler,
                  public ui::EndDragHandler {
public:
    void OnBeginDrag(ui::PointerEventData& event) override;
    void OnDrag(ui::PointerEventData& event) override;
    void OnEndDrag(ui::PointerEventData& event) override;
};

}  // namespace lark::stage
