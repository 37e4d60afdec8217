#include "stage/live2d/live2d_tap.h"

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::stage {

void Live2DTap::AddOnLive2DTapListener(const Callback<>& callback) {
    if (!callback) {
        return;
    }
    registeredAction->try_emplace(callback.Key(), callback);
}

void Live2DTap::RemoveOnLive2DTapListener(const Callback<>& callback) {
    if (!callback) {
        return;
    }
    registeredAction->erase(callback.Key());
}

void Live2DTap::OnStart() {
    // The first tap of a screen counts.
    delay = waitTime;
}

void Live2DTap::OnUpdate() {
    delay += static_cast<float>(FrameTime().delta);
}

void Live2DTap::OnPointerClick(ui::PointerEventData& event) {
    // A drag that ends where it began is a look, not a tap.
    if (ZoomDrag::isMultiTouching || delay < waitTime || event.dragStarted) {
        return;
    }
    delay = 0;
    Live2DMain* presenter = Live2DMain::instance.Get().Get();
    // The hit test goes through the same mapping the picture is drawn with, so a tap lands on the
    // layer the user sees under the finger at any screen size, zoom and pan.
    if (presenter == nullptr || !presenter->Raycast(event.position)) {
        return;
    }
    const std::map<std::string, Callback<>> listeners = registeredAction.Get();
    for (const auto& [key, listener] : listeners) {
        if (!listener.Alive()) {
            continue;
        }
        try {
            listener();
        } catch (const std::exception& error) {
            foundation::Debug::LogError("Live2DTap.OnPointerClick - " + key + " failed: " + error.what());
        }
    }
}

void TouchLook::OnBeginDrag(ui::PointerEventData& event) {
    OnDrag(event);
}

void TouchLook::OnDrag(ui::PointerEventData& event) {
    if (Live2DMain* presenter = Live2DMain::instance.Get().Get()) {
        presenter->LookAt(event.position);
    }
}

void TouchLook::OnEndDrag(ui::PointerEventData&) {
    if (Live2DMain* presenter = Live2DMain::instance.Get().Get()) {
        presenter->StopLook();
    }
}

}  // namespace lark::stage
