/*
 * Keeps a component's enabled flag and passes the rest on to the Runtime, which runs the hooks and
 * holds the routines.
 */
#include "platform/scene/component.h"

#include "platform/scene/runtime.h"

namespace lark {

Runtime& Component::OwnerRuntime() const {
    return object_->OwnerRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    OwnerRuntime().MarkChanged();
    // On an inactive object just the flag changes; Activate reads it when the object becomes
    // active.
    if (!object_->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        OwnerRuntime().Activate(*this);
    } else {
        OwnerRuntime().Deactivate(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return OwnerRuntime().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    OwnerRuntime().StopRoutine(id);
}
void Component::StopAllRoutines() {
    OwnerRuntime().StopRoutinesOf(*this);
}
bool Component::IsRoutineRunning(RoutineId id) const {
    return OwnerRuntime().IsRoutineRunning(id);
}

void Component::ReceiveMessage(std::string method, std::function<void(const std::string&)> handler) {
    // A second handler for the same method replaces the first.
    messageHandlers_[std::move(method)] = std::move(handler);
}

}  // namespace lark
