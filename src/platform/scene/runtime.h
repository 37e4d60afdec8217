#pragma once
// The runtime: scenes, the frame loop, routines, workers, native messages, input and time. One
// Runtime exists per run of the application; Runtime::Current() reaches it from the main thread.
//
// A frame:
//   1. native messages and posted work, then input (the UI's event system)
//   2. OnStart of new components, OnUpdate
//   3. routines
//   4. animators and layout, end-of-frame routines
//   5. destruction and scene changes
//   6. end-of-frame hooks (the preferences commit)
//   7. drawing, when anything changed
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/event.h"
#include "platform/device/device.h"
#include "platform/device/messages.h"
#include "platform/scene/input.h"
#include "platform/scene/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/workers.h"

namespace lark {

// A scene load in progress: progress runs from 0 to 1; done once the scene is active.
class SceneLoad {
public:
    const std::string& SceneName() const { return sceneName_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

private:
    friend class Runtime;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
};

struct Time {
    double delta = 0;          // scaled seconds since the previous frame
    double unscaledDelta = 0;  // real seconds since the previous frame
    double time = 0;           // scaled seconds since the run began
    double unscaledTime = 0;   // real seconds since the run began
    double scale = 1;
    std::uint64_t frame = 0;
};

enum class FramePhase { Input, Layout, EndOfFrame, Draw };

struct RuntimeOptions {
    device::Device device;
    std::map<std::string, SceneBuilder> scenes;
    std::uint32_t randomSeed = std::random_device{}();
    int workerThreads = 4;
};

class Runtime final : public device::MessageSink {
public:
    static constexpr int kDefaultFrameRate = 30;
    // Longer frames (a stall, a suspended laptop) count as this long for scaled time.
    static constexpr double kMaximumDelta = 1.0 / 3.0;
    // Paused (a minimised window), frames come about once a second on purpose; scaled time keeps up.
    static constexpr double kMaximumPausedDelta = 1.5;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit Runtime(RuntimeOptions options);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this run; throws when there is none.
    static Runtime& Current();
    static bool Exists();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    const device::Device& Device() const { return device_; }

    // ---- The frame loop.
    // Builds the first scene at once, before the first frame.
    void Start(const std::string& firstScene);
    void Frame();
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    const lark::Time& Time() const { return time_; }
    void SetTimeScale(double scale) { time_.scale = scale; }
    // Adds a system step to a phase, in order of registration.
    void AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Something on screen changed: the next frame draws.
    void MarkChanged() { changed_ = true; }
    bool Changed() const { return changed_; }

    // ---- Life cycle.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Quits at the end of the frame: OnQuit runs, workers are cancelled.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    bool HasQuit() const { return quit_; }

    // ---- Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.contains(name); }
    // Replaces the active scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Builds the scene over the next frames; the load reports progress and completion.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() const { return *active_; }
    Scene& PersistentScene() const { return *persistent_; }
    // The scene in which a new root object is created.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Keeps a root object (or the root of the given object) across scene loads.
    void KeepAcrossLoads(SceneObject& object);
    // Moves a root object into the active scene, so that it ends with it.
    void MoveToActiveScene(SceneObject& object);
    Ref<SceneObject> Instantiate(const Template& what, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene&, Scene&> activeSceneChanged;  // old, new

    // ---- Search, among the loaded scenes.
    // The first active object of that name, or a path of names from a root ("Canvas/Menu").
    SceneObject* FindObject(std::string_view nameOrPath) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every component of type T in the loaded scenes, active or not, in hierarchy order. Cached until
    // the tree changes, so systems can ask for their components every frame.
    template <class T>
    const std::vector<T*>& AllOfType() const;
    // Objects were added, removed or moved: cached searches start again.
    void StructureChanged() { ++structureGeneration_; }

    // Calls a method bound earlier with LARK_METHOD on the live component of its type, if any.
    bool InvokeOnLiveComponent(const MethodId& method) const;

    // ---- Messages and work from other threads.
    // Thread-safe: the message is delivered at the start of a later frame.
    void Post(device::NativeMessage message) override;
    // Thread-safe: runs on the main thread at the start of a later frame, in posting order.
    void PostToMain(std::function<void()> action);
    WorkerPool& Workers() { return *workers_; }

    // Systems above the scene layer (the UI's event system, the draw list) keep their per-run state
    // here; it ends with the runtime, after the scenes.
    template <class T>
    T* Service() const {
        auto it = services_.find(std::string(TypeName<T>()));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& SetService(std::shared_ptr<T> service) {
        T& ref = *service;
        services_[std::string(TypeName<T>())] = std::move(service);
        return ref;
    }

    lark::Input& Input() { return input_; }
    lark::Random& Random() { return random_; }

    // ---- Errors caught by the frame loop (tests assert on them).
    std::size_t CaughtErrors() const { return caughtErrors_; }
    // Runs f, catching and logging what it throws as coming from `where`. Returns false if it threw.
    bool Guard(std::string_view where, const std::function<void()>& f);

    // Used by routines of components.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineId id) const;
    // Routines held now, running or stopped and not yet swept; long-run checks watch it.
    std::size_t RoutineCount() const { return routines_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    struct RoutineEntry {
        RoutineId id = 0;
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };

    void Register(Component& component);
    void CallHook(Component& component, std::string_view hook, void (Component::*method)());
    void Activate(Component& component);
    void Deactivate(Component& component);
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void RunRoutines(bool endOfFrame);
    void DeliverMessages();
    void ProcessDestruction();
    void ProcessSceneLoads();
    void SwitchTo(const std::string& name);
    void DestroyNow(SceneObject& object);
    void TearDownObject(SceneObject& object);
    void TearDownComponent(Component& component);
    void SweepRoutines();
    void CompactRegistry();
    void TearDownScene(Scene& scene);
    void Shutdown();
    template <class F>
    void ForEachObject(F&& f, bool includeInactive) const;

    device::Device device_;
    std::thread::id mainThread_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Scene>> retired_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;

    std::vector<Component*> components_;  // all registered, in creation order; null when gone
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<Component>> pendingStart_;
    int buildDepth_ = 0;
    // Held by reference: what waits to be destroyed can end before its turn, with its scene.
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;

    std::map<FramePhase, std::vector<std::function<void()>>> hooks_;
    lark::Time time_;
    std::optional<std::chrono::nanoseconds> lastFrameAt_;
    int targetFrameRate_ = kDefaultFrameRate;
    bool changed_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quit_ = false;
    bool inFrame_ = false;

    std::mutex postMutex_;
    std::deque<device::NativeMessage> messages_;
    std::deque<std::function<void()>> posted_;
    device::MessageQueue* queue_ = nullptr;

    std::map<std::string, std::shared_ptr<void>> services_;
    std::uint64_t structureGeneration_ = 1;
    struct TypeCache {
        std::uint64_t generation = 0;
        std::shared_ptr<void> list;
    };
    mutable std::map<std::string_view, TypeCache> typeCaches_;
    lark::Input input_;
    lark::Random random_;
    std::unique_ptr<WorkerPool> workers_;
    std::size_t caughtErrors_ = 0;
};

template <class F>
void Runtime::ForEachObject(F&& f, bool includeInactive) const {
    std::function<void(SceneObject&)> visit = [&](SceneObject& object) {
        if (!includeInactive && !object.ActiveSelf()) {
            return;
        }
        f(object);
        for (std::size_t k = 0; k < object.ChildCount(); ++k) {
            visit(object.Child(k));
        }
    };
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        for (std::size_t k = 0; k < scene->RootCount(); ++k) {
            visit(scene->Root(k));
        }
    }
}

template <class T>
const std::vector<T*>& Runtime::AllOfType() const {
    TypeCache& cache = typeCaches_[TypeName<T>()];
    if (cache.generation != structureGeneration_ || !cache.list) {
        auto list = std::make_shared<std::vector<T*>>();
        ForEachObject(
            [&](SceneObject& object) {
                for (T* candidate : object.GetComponents<T>()) {
                    list->push_back(candidate);
                }
            },
            true);
        cache.list = list;
        cache.generation = structureGeneration_;
    }
    return *static_cast<const std::vector<T*>*>(cache.list.get());
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (T* candidate : AllOfType<T>()) {
        if (includeInactive || candidate->IsActiveAndEnabled()) {
            return candidate;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (T* candidate : AllOfType<T>()) {
        if (includeInactive || candidate->IsActiveAndEnabled()) {
            found.push_back(candidate);
        }
    }
    return found;
}

// Short forms for the current runtime.
inline Runtime& Engine() {
    return Runtime::Current();
}
inline const Time& FrameTime() {
    return Runtime::Current().Time();
}

}  // namespace lark
