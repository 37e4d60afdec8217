#pragma once
// Observing a value: the getter is read once per frame and onChanged runs with the new value each
// time it differs from the last one read. The observation belongs to the component, like a routine:
// it ends with the component or when its object is deactivated.
//
//   ObserveValue<int>(*this, [this] { return alarms.size(); }, [this](int n) { Refresh(n); });
#include <functional>
#include <utility>

#include "platform/scene/component.h"

namespace lark {

namespace observe_detail {
template <class T>
Routine Watch(std::function<T()> getter, std::function<void(const T&)> onChanged) {
    T last = getter();
    while (true) {
        co_await NextFrame();
        T now = getter();
        if (!(now == last)) {
            last = now;
            onChanged(last);
        }
    }
}
}  // namespace observe_detail

template <class T>
RoutineId ObserveValue(Component& owner, std::function<T()> getter, std::function<void(const T&)> onChanged) {
    return owner.StartRoutine(observe_detail::Watch<T>(std::move(getter), std::move(onChanged)));
}

}  // namespace lark
