/*
 * Offers templates that fill a caller's Ref to a neighbouring component on demand, and thin
 * wrappers that add, remove or clear listeners on an event trigger. The Ref is the cache: the
 * caller keeps it and passes it in each time, and a new search runs only when detail::Usable
 * rejects it. The plain lookups can return null, while the GetOrAdd functions create what is
 * missing.
 */
#pragma once
// Lazily filled references to a component's neighbours, and listeners on a pointer-event trigger
// by event type.
#include <string>

#include "foundation/debug/debug.h"
#include "platform/core/method.h"
#include "platform/scene/component.h"
#include "platform/ui/controls.h"

namespace lark::foundation::SceneScriptExtension {

namespace detail {
// A component marked for destruction can still be reached through its Ref, so a filled Ref is not
// enough: neither the component nor its object may be pending. The emptiness test must come first,
// as the others dereference the value.
template <class T>
bool Usable(const Ref<T>& value) {
    return value && !value->DestroyPending() && !value->Object().DestroyPending();
}
}  // namespace detail

// Looked up again only when absent or gone; a lookup that finds nothing is retried next time.
template <class T>
T* GetAndAssignComponent(const Component& component, Ref<T>& value) {
    if (!detail::Usable(value)) {
        value = Ref<T>(component.Object().GetComponent<T>());
    }
    return value.Get();
}

template <class T>
T* GetAndAssignComponentInChildren(const Component& component, Ref<T>& value) {
    if (!detail::Usable(value)) {
        value = Ref<T>(component.Object().GetComponentInChildren<T>());
    }
    return value.Get();
}

// The cached component is tested for being alive, not for still being an ancestor. After a move to
// another parent the old one is returned until the caller empties the Ref.
template <class T>
T* GetAndAssignComponentInParent(const Component& component, Ref<T>& value) {
    if (!detail::Usable(value)) {
        value = Ref<T>(component.Object().GetComponentInParent<T>());
    }
    return value.Get();
}

template <class T>
T& GetOrAddComponent(SceneObject& object) {
    if (T* found = object.GetComponent<T>()) {
        return *found;
    }
    return object.AddComponent<T>();
}

template <class T>
T* GetOrAddAndAssignComponent(const Component& component, Ref<T>& value) {
    if (!detail::Usable(value)) {
        value = Ref<T>(&GetOrAddComponent<T>(component.Object()));
    }
    return value.Get();
}

template <class T>
void LogErrorIfComponentIsNull(const Component& component, const Ref<T>& value) {
    if (!value) {
        std::string name(TypeName<T>());
        // Keeps what follows the last "::", so "a::b::Image" is logged as "Image"; a name without
        // a namespace stays whole.
        if (auto colon = name.rfind("::"); colon != std::string::npos) {
            name = name.substr(colon + 2);
        }
        Debug::Log("Component '" + name + "' is not exist on SceneObject with name '" +
                   component.Object().Name() + "'.");
    }
}

}  // namespace lark::foundation::SceneScriptExtension

namespace lark::foundation::EventTriggerExtension {

// Keep the returned id: RemoveListener needs it together with the same trigger type.
inline SubscriptionId AddListener(ui::EventTrigger& eventTrigger, ui::TriggerType triggerType,
                                  std::function<void(ui::PointerEventData&)> callback) {
    return eventTrigger.On(triggerType).Subscribe(std::move(callback));
}

inline void RemoveListener(ui::EventTrigger& eventTrigger, ui::TriggerType triggerType,
                           SubscriptionId callback) {
    eventTrigger.On(triggerType).Unsubscribe(callback);
}

// Drops every listener of this type, including those added by other code.
inline void RemoveEntry(ui::EventTrigger& eventTrigger, ui::TriggerType triggerType) {
    eventTrigger.On(triggerType).Clear();
}

}  // namespace lark::foundation::EventTriggerExtension
