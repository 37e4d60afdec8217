#pragma once
// Components: behaviour attached to a scene object. The frame loop calls the hooks:
//   OnCreate   once, when the object is first active (a scene or template is built whole first)
//   OnEnable   each time the component becomes active and enabled
//   OnStart    once, before its first OnUpdate
//   OnUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when destroyed (only if OnCreate ran)
//   OnPause(bool) when the application is paused (true) or resumed (false)
//   OnQuit     when the application quits
// What a hook throws is caught and logged by the frame loop; the other hooks still run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/method.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace lark {

class SceneObject;
class Runtime;

using RoutineId = std::uint64_t;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *object_; }
    Runtime& OwnerRuntime() const;
    // The component's full type name, e.g. "lark::stage::MenuManager".
    std::string_view ClassName() const { return typeName_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool DestroyPending() const { return destroyPending_; }

    // Starts a routine owned by this component: it ends when the component is destroyed or its
    // object is deactivated. The routine has already run to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Receives the named native message ("OnAlarmReceive") sent to this object's name.
    void ReceiveMessage(std::string method, std::function<void(const std::string& argument)> handler);

    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class Runtime;

    SceneObject* object_ = nullptr;
    std::string_view typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    std::size_t registryIndex_ = 0;
    std::unordered_map<std::string, std::function<void(const std::string&)>> messageHandlers_;
};

}  // namespace lark

#include "platform/scene/scene_object.h"

template <class T>
T* lark::Component::GetComponent() const {
    return object_->GetComponent<T>();
}
