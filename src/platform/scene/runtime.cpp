/*
 * Runs the application one frame at a time and owns what lives in it: an active and a persistent
 * scene, the component registry, routines, workers and posted work. A frame goes from the clock
 * through messages, OnStart, OnUpdate, routines, layout, end-of-frame routines, destruction and
 * scene loads to the draw hooks. Destroy marks an object and LoadScene stores a name; the end of
 * the frame carries both out, so a hook does not lose the object it runs on. What component hooks
 * throw is caught, counted and logged. One Runtime exists at a time, and Shutdown ends it by
 * tearing down both scenes.
 */
#include "platform/scene/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"

namespace lark {
namespace {

Runtime* current = nullptr;
constexpr int kMaxDestructionRounds = 8;
constexpr float kAsyncLoadStep = 0.3f;
constexpr float kAsyncLoadReady = 0.9f;

double Seconds(std::chrono::nanoseconds d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : device_(options.device),
      mainThread_(std::this_thread::get_id()),
      builders_(std::move(options.scenes)),
      random_(options.randomSeed) {
    if (current != nullptr) {
        throw std::logic_error("a Runtime already exists; end the previous run before starting another");
    }
    if (device_.clock == nullptr) {
        throw std::invalid_argument(
            "the device has no clock; assemble the Device with every service it needs");
    }
    // Without a message sink from the device the runtime fills the role itself, and Post collects
    // the messages. A given sink is drained each frame if it is a MessageQueue; for another kind
    // the cast gives null and DeliverMessages skips it.
    if (device_.messages == nullptr) {
        device_.messages = this;
    } else {
        queue_ = dynamic_cast<device::MessageQueue*>(device_.messages);
    }
    current = this;
    persistent_ = std::make_unique<Scene>(*this, kPersistentSceneName);
    persistent_->loaded_ = true;
    active_ = std::make_unique<Scene>(*this, "");
    active_->loaded_ = true;
    workers_ = std::make_unique<WorkerPool>(*device_.clock, std::max(1, options.workerThreads));
    lastFrameAt_ = device_.clock->Monotonic();
    RoutineClock::Current() = {};
}

Runtime::~Runtime() {
    Shutdown();
}

Runtime& Runtime::Current() {
    if (current == nullptr) {
        throw std::logic_error("no Runtime is running");
    }
    return *current;
}

bool Runtime::Exists() {
    return current != nullptr;
}

void Runtime::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_[phase].push_back(std::move(hook));
}

bool Runtime::Guard(std::string_view where, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& error) {
        ++caughtErrors_;
        log::Caught(where, error.what());
    } catch (...) {
        ++caughtErrors_;
        log::Caught(where, "unknown error");
    }
    return false;
}

// ---- Components and their hooks.

void Runtime::Register(Component& component) {
    // While a build is open the component is queued and gets its hooks from EndBuild, when the
    // rest of the tree exists too. Outside a build it is activated at once, so OnCreate and
    // OnEnable have run by the time Register returns.
    ++structureGeneration_;
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    if (buildDepth_ > 0) {
        pendingCreate_.emplace_back(&component);
        return;
    }
    if (component.Object().ActiveInHierarchy()) {
        Activate(component);
    }
}

void Runtime::CallHook(Component& component, std::string_view hook, void (Component::*method)()) {
    // The message is only composed when something threw: hooks run thousands of times a frame.
    try {
        (component.*method)();
    } catch (const std::exception& error) {
        ++caughtErrors_;
        log::Caught(std::string(component.ClassName()) + "." + std::string(hook), error.what());
    } catch (...) {
        ++caughtErrors_;
        log::Caught(std::string(component.ClassName()) + "." + std::string(hook), "unknown error");
    }
}

// Brings a component as far as its state allows: OnCreate once, then OnEnable if it is enabled on
// an active object and has not been told so yet. Calling it again repeats neither, because
// created_ and enabledCalled_ are set before the hooks run; that also covers a hook that comes
// back here through SetEnabled.
void Runtime::Activate(Component& component) {
    if (component.destroyPending_ || (buildDepth_ > 0 && !component.created_)) {
        return;
    }
    if (!component.created_) {
        component.created_ = true;
        Ref<Component> alive(&component);
        CallHook(component, "OnCreate", &Component::OnCreate);
        // OnCreate may have led to the component's removal, so the Ref is checked before the
        // component is touched again.
        if (!alive) {
            return;
        }
    }
    if (component.enabled_ && !component.enabledCalled_ && component.Object().ActiveInHierarchy()) {
        component.enabledCalled_ = true;
        CallHook(component, "OnEnable", &Component::OnEnable);
        if (!component.started_) {
            pendingStart_.emplace_back(&component);
        }
    }
}

void Runtime::Deactivate(Component& component) {
    // Pairs with the OnEnable that set the flag: a component that had no OnEnable gets no
    // OnDisable, and clearing the flag first keeps a nested call from running the hook twice.
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        CallHook(component, "OnDisable", &Component::OnDisable);
    }
}

void Runtime::EndBuild() {
    // Builds nest, as when a scene builder instantiates a template. The inner call takes the depth
    // from 2 to 1 and returns; the outer one reaches 0 and activates what was queued.
    if (--buildDepth_ > 0) {
        return;
    }
    // The queue is emptied before the hooks run, because an OnCreate may instantiate a template
    // and so fill and drain the same queue again.
    std::vector<Ref<Component>> created = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (const Ref<Component>& component : created) {
        if (component && component->Object().ActiveInHierarchy()) {
            Activate(*component);
        }
    }
}

// ---- The frame.

void Runtime::Start(const std::string& firstScene) {
    SwitchTo(firstScene);
}

void Runtime::Frame() {
    if (quit_) {
        return;
    }
    inFrame_ = true;
    const auto now = device_.clock->Monotonic();
    // A clock that steps back gives 0. Otherwise unscaled time takes the whole gap, while delta is
    // capped first and scaled second: if the cap were 0.1, a gap of 0.5 s at scale 0.5 would add
    // 0.5 to unscaledTime and 0.05 to time.
    const double unscaled = lastFrameAt_ ? std::max(0.0, Seconds(now - *lastFrameAt_)) : 0.0;
    lastFrameAt_ = now;
    time_.unscaledDelta = unscaled;
    time_.delta = std::min(unscaled, paused_ ? kMaximumPausedDelta : kMaximumDelta) * time_.scale;
    time_.unscaledTime += unscaled;
    time_.time += time_.delta;
    ++time_.frame;
    RoutineClock::Current() = {time_.frame, time_.time, time_.unscaledTime, false};

    input_.BeginFrame();
    DeliverMessages();
    for (auto& hook : hooks_[FramePhase::Input]) {
        Guard("input", hook);
    }

    // Taking the list first means that components enabled by an OnStart wait for the next frame.
    // One switched off and on before its start is listed twice, and started_ drops the second
    // entry; one that is inactive now goes back on the list.
    std::vector<Ref<Component>> starting = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& component : starting) {
        if (!component || component->started_) {
            continue;
        }
        if (!component->IsActiveAndEnabled()) {
            pendingStart_.push_back(component);
            continue;
        }
        component->started_ = true;
        CallHook(*component, "OnStart", &Component::OnStart);
    }

    // Hooks may add components, which can move the vector's storage, so the walk goes by index up
    // to the old count. Destroyed components leave a null slot, which keeps the indices of the
    // others in place.
    const std::size_t count = components_.size();
    for (std::size_t k = 0; k < count; ++k) {
        Component* component = components_[k];
        if (component && component->started_ && component->IsActiveAndEnabled()) {
            CallHook(*component, "OnUpdate", &Component::OnUpdate);
        }
    }

    RunRoutines(false);
    for (auto& hook : hooks_[FramePhase::Layout]) {
        Guard("layout", hook);
    }
    RoutineClock::Current().endOfFrame = true;
    RunRoutines(true);
    RoutineClock::Current().endOfFrame = false;

    // Destruction runs before the load so that objects destroyed in this frame are gone first, and
    // again after it for whatever the load's own hooks destroyed.
    ProcessDestruction();
    ProcessSceneLoads();
    ProcessDestruction();

    // Quit just sets a flag, so the frame in which it was called still runs to its end. Once quit_
    // is set, Frame returns at once and Shutdown does not send OnQuit a second time.
    if (quitRequested_ && !quit_) {
        for (std::size_t k = 0; k < components_.size(); ++k) {
            if (Component* component = components_[k]; component && component->IsActiveAndEnabled()) {
                CallHook(*component, "OnQuit", &Component::OnQuit);
            }
        }
        workers_->Cancel();
        quit_ = true;
    }

    // Everything this frame wrote reaches the store together, so a kill keeps all of it or none.
    if (device_.preferences) {
        Guard("preferences", [this] { device_.preferences->Commit(); });
    }
    for (auto& hook : hooks_[FramePhase::EndOfFrame]) {
        Guard("end of frame", hook);
    }
    for (auto& hook : hooks_[FramePhase::Draw]) {
        Guard("drawing", hook);
    }
    changed_ = false;
    inFrame_ = false;
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    const std::size_t count = components_.size();
    for (std::size_t k = 0; k < count; ++k) {
        Component* component = components_[k];
        if (component && component->IsActiveAndEnabled()) {
            Guard(std::string(component->ClassName()) + ".OnPause", [&] { component->OnPause(paused); });
        }
    }
}

void Runtime::Quit() {
    quitRequested_ = true;
}

// ---- Routines.

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    const RoutineId id = nextRoutineId_++;
    // A routine that finished before its first wait is not stored. Its error is still reported,
    // and the id returned matches no entry, so IsRoutineRunning answers false for it.
    if (routine.Done()) {
        if (auto error = routine.Error()) {
            Guard(std::string(owner.ClassName()) + " routine", [&] { std::rethrow_exception(error); });
        }
        return id;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = id;
    entry->owner = Ref<Component>(&owner);
    entry->routine = std::move(routine);
    routines_.push_back(std::move(entry));
    return id;
}

// Marks the entry and leaves its removal to SweepRoutines: a routine may stop itself, and its
// coroutine frame must not be freed while it runs, nor the vector shrink while RunRoutines walks
// it.
void Runtime::StopRoutine(RoutineId id) {
    for (auto& entry : routines_) {
        if (entry->id == id) {
            entry->stopped = true;
        }
    }
}

void Runtime::StopRoutinesOf(const Component& owner) {
    for (auto& entry : routines_) {
        if (entry->owner.Get() == &owner) {
            entry->stopped = true;
        }
    }
}

bool Runtime::IsRoutineRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const auto& entry) { return entry->id == id && !entry->stopped; });
}

// In the end-of-frame pass only routines that wait for the end of the frame (perhaps deep inside a
// nested routine) are ready; RoutineClock tells them which pass this is.
void Runtime::RunRoutines(bool) {
    // Routines started during the pass lie beyond count and wait for the next pass. Entries are
    // held by pointer, so the reference stays good when the vector grows.
    const std::size_t count = routines_.size();
    for (std::size_t k = 0; k < count; ++k) {
        RoutineEntry& entry = *routines_[k];
        if (entry.stopped) {
            continue;
        }
        Component* owner = entry.owner.Get();
        if (owner == nullptr || owner->destroyPending_) {
            entry.stopped = true;
            continue;
        }
        if (!owner->Object().ActiveInHierarchy()) {
            continue;
        }
        if (entry.routine.Step()) {
            entry.stopped = true;
            if (auto error = entry.routine.Error()) {
                Guard(std::string(owner->ClassName()) + " routine", [&] { std::rethrow_exception(error); });
            }
        }
    }
}

void Runtime::SweepRoutines() {
    std::erase_if(routines_, [](const auto& entry) { return entry->stopped; });
}

// ---- Destruction and scenes.

void Runtime::Destroy(SceneObject& object) {
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        destroyObjects_.emplace_back(&object);
        MarkChanged();
    }
}

void Runtime::Destroy(Component& component) {
    if (!component.destroyPending_) {
        destroyComponents_.emplace_back(&component);
        component.destroyPending_ = true;
        ++structureGeneration_;
        MarkChanged();
    }
}

// Sends the last hooks and gives up the registry slot, but does not free the component; the caller
// does that. destroyPending_ is set before OnDisable, so during both hooks IsActiveAndEnabled is
// false and Activate does nothing.
void Runtime::TearDownComponent(Component& component) {
    StopRoutinesOf(component);
    const bool wasCalled = component.enabledCalled_;
    component.destroyPending_ = true;
    if (wasCalled) {
        component.enabledCalled_ = false;
        CallHook(component, "OnDisable", &Component::OnDisable);
    }
    if (component.created_) {
        CallHook(component, "OnDestroy", &Component::OnDestroy);
    }
    if (component.registryIndex_ < components_.size() &&
        components_[component.registryIndex_] == &component) {
        components_[component.registryIndex_] = nullptr;
    }
}

void Runtime::TearDownObject(SceneObject& object) {
    object.destroyPending_ = true;
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
        TearDownComponent(*object.components_[k]);
    }
    for (std::size_t k = 0; k < object.children_.size(); ++k) {
        TearDownObject(*object.children_[k]);
    }
}

void Runtime::DestroyNow(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    TearDownObject(object);
    // A hook may have removed the object itself; then there is nothing left to unlink.
    if (!alive) {
        return;
    }
    // Stopped routines are freed first, while the components that own them still exist. Erasing
    // the owning pointer then frees the object and the subtree below it.
    SweepRoutines();
    auto& siblings = object.parent_ ? object.parent_->children_ : object.OwnerScene()->roots_;
    std::erase_if(siblings, [&](const auto& p) { return p.get() == &object; });
    ++structureGeneration_;
}

void Runtime::ProcessDestruction() {
    for (int round = 0; round < kMaxDestructionRounds; ++round) {
        if (destroyObjects_.empty() && destroyComponents_.empty()) {
            break;
        }
        // Swapping out the list lets hooks queue more destruction while this batch runs; the next
        // round picks it up.
        const std::vector<Ref<Component>> components = std::exchange(destroyComponents_, {});
        for (const Ref<Component>& component : components) {
            if (!component) {
                continue;
            }
            TearDownComponent(*component);
            SweepRoutines();
            if (component) {
                auto& owned = component->Object().components_;
                Component* target = component.Get();
                std::erase_if(owned, [&](const auto& p) { return p.get() == target; });
                ++structureGeneration_;
            }
        }
        const std::vector<Ref<SceneObject>> objects = std::exchange(destroyObjects_, {});
        for (const Ref<SceneObject>& object : objects) {
            if (object) {
                DestroyNow(*object);
            }
        }
    }
    SweepRoutines();
    CompactRegistry();
}

void Runtime::CompactRegistry() {
    // Not while the update pass walks the registry: it is only called between passes.
    const auto nulls = static_cast<std::size_t>(std::count(components_.begin(), components_.end(), nullptr));
    // Compacts when at least half the slots are null: with 10 slots, 4 nulls leave it alone and 5
    // trigger it. The remaining components then get their new index, which TearDownComponent needs
    // to find the slot.
    if (nulls == 0 || nulls * 2 < components_.size()) {
        return;
    }
    std::erase(components_, nullptr);
    for (std::size_t k = 0; k < components_.size(); ++k) {
        components_[k]->registryIndex_ = k;
    }
}

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

void Runtime::LoadScene(const std::string& name) {
    pendingLoad_ = name;
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = name;
    asyncLoads_.push_back(load);
    return load;
}

void Runtime::ProcessSceneLoads() {
    if (pendingLoad_) {
        // The request is copied and cleared first, so a LoadScene from the new scene's hooks is
        // kept for the next frame.
        const std::string name = *pendingLoad_;
        pendingLoad_.reset();
        SwitchTo(name);
    }
    if (!asyncLoads_.empty()) {
        // Loads advance one at a time from the front. Starting at 0, progress goes to 0.3, 0.6 and
        // 0.9 over three frames, and the fourth switches scene; further loads wait their turn.
        auto load = asyncLoads_.front();
        if (load->progress_ < kAsyncLoadReady) {
            load->progress_ = std::min(kAsyncLoadReady, load->progress_ + kAsyncLoadStep);
        } else {
            asyncLoads_.erase(asyncLoads_.begin());
            SwitchTo(load->sceneName_);
            load->progress_ = 1;
            load->done_ = true;
        }
    }
}

void Runtime::TearDownScene(Scene& scene) {
    for (std::size_t k = 0; k < scene.roots_.size(); ++k) {
        TearDownObject(*scene.roots_[k]);
    }
    SweepRoutines();
    scene.roots_.clear();
    ++structureGeneration_;
    scene.loaded_ = false;
    CompactRegistry();
}

void Runtime::SwitchTo(const std::string& name) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        ++caughtErrors_;
        log::Caught("loading a scene",
                    "there is no scene named \"" + name + "\"; register it in the table of scenes");
        return;
    }
    std::unique_ptr<Scene> old = std::move(active_);
    TearDownScene(*old);
    sceneUnloaded.Raise(*old);

    active_ = std::make_unique<Scene>(*this, name);
    ++structureGeneration_;
    // A builder that throws is logged, and what it had built so far becomes the active scene. The
    // scene counts as loaded before EndBuild sends OnCreate and OnEnable, and the two events
    // follow after those hooks.
    BeginBuild();
    Guard("building scene " + name, [&] { builder->second(*active_); });
    active_->loaded_ = true;
    EndBuild();
    MarkChanged();
    activeSceneChanged.Raise(*old, *active_);
    sceneLoaded.Raise(*active_);
}

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    if (parent) {
        return parent->AddChild(std::move(name));
    }
    return active_->CreateObject(std::move(name));
}

namespace {
SceneObject& RootOf(SceneObject& object) {
    SceneObject* root = &object;
    while (root->Parent()) {
        root = root->Parent();
    }
    return *root;
}
}  // namespace

void Runtime::KeepAcrossLoads(SceneObject& object) {
    // The root moves, with the whole tree under it, because a scene holds trees by their roots.
    // Ownership passes from one list to the other without freeing the object or calling hooks, so
    // pointers to it remain valid.
    SceneObject& root = RootOf(object);
    Scene* from = root.OwnerScene();
    if (from == persistent_.get()) {
        return;
    }
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == &root; });
    std::unique_ptr<SceneObject> moved = std::move(*it);
    from->roots_.erase(it);
    moved->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(moved));
    ++structureGeneration_;
}

void Runtime::MoveToActiveScene(SceneObject& object) {
    SceneObject& root = RootOf(object);
    Scene* from = root.OwnerScene();
    if (from == active_.get()) {
        return;
    }
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == &root; });
    std::unique_ptr<SceneObject> moved = std::move(*it);
    from->roots_.erase(it);
    moved->scene_ = active_.get();
    active_->roots_.push_back(std::move(moved));
    ++structureGeneration_;
}

Ref<SceneObject> Runtime::Instantiate(const Template& what, SceneObject* parent) {
    // The build bracket delays hooks until the whole template exists; inside a scene build they
    // wait for that to end too. If the template throws, the error is logged and the part already
    // built stays.
    BeginBuild();
    SceneObject& root = CreateObject(what.name, parent);
    Guard("building template " + what.name, [&] { what.build(root); });
    EndBuild();
    return Ref<SceneObject>(&root);
}

// ---- Search.

SceneObject* Runtime::FindObject(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* scene : {active_.get(), persistent_.get()}) {
            if (SceneObject* found = scene->Find(nameOrPath); found && found->ActiveInHierarchy()) {
                return found;
            }
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& object) {
            if (found == nullptr && !object.DestroyPending() && object.Name() == nameOrPath) {
                found = &object;
            }
        },
        false);
    return found;
}

std::vector<SceneObject*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    ForEachObject(
        [&](SceneObject& object) {
            if (!object.DestroyPending() && object.Tag() == tag) {
                found.push_back(&object);
            }
        },
        false);
    return found;
}

bool Runtime::InvokeOnLiveComponent(const MethodId& method) const {
    const methods::Invoker invoker = methods::Find(method.Key());
    if (invoker == nullptr) {
        return false;
    }
    const std::size_t count = components_.size();
    for (std::size_t k = 0; k < count; ++k) {
        Component* component = components_[k];
        if (component && component->IsActiveAndEnabled() && invoker(*component)) {
            return true;
        }
    }
    return false;
}

// ---- Messages.

void Runtime::Post(device::NativeMessage message) {
    std::lock_guard lock(postMutex_);
    messages_.push_back(std::move(message));
}

void Runtime::PostToMain(std::function<void()> action) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(action));
}

void Runtime::DeliverMessages() {
    std::deque<std::function<void()>> actions;
    std::deque<device::NativeMessage> messages;
    {
        // The lists are taken under the lock and worked through outside it, so an action can post
        // again without blocking on the mutex; what it posts arrives in the next frame.
        std::lock_guard lock(postMutex_);
        actions.swap(posted_);
        messages.swap(messages_);
    }
    if (queue_ != nullptr) {
        for (auto& message : queue_->TakeAll()) {
            messages.push_back(std::move(message));
        }
    }
    for (auto& action : actions) {
        Guard("posted work", action);
    }
    for (const auto& message : messages) {
        SceneObject* target = FindObject(message.object);
        if (target == nullptr) {
            log::Warning("native message {}.{} has no receiver: no active object of that name",
                         message.object, message.method);
            continue;
        }
        bool handled = false;
        for (std::size_t k = 0; k < target->ComponentCount(); ++k) {
            Component& component = target->ComponentAt(k);
            auto handler = component.messageHandlers_.find(message.method);
            if (handler != component.messageHandlers_.end() && !component.DestroyPending()) {
                handled = true;
                // Called through a copy, as the handler may register a new one under its own name
                // and so replace the function being run.
                auto call = handler->second;
                Guard(message.object + "." + message.method, [&] { call(message.argument); });
            }
        }
        if (!handled) {
            log::Warning("native message {}.{} has no receiver: no component takes that method",
                         message.object, message.method);
        }
    }
}

// ---- The end.

void Runtime::Shutdown() {
    // The destructor comes here again after an explicit Shutdown; by then current no longer points
    // to this runtime and the call does nothing.
    if (current != this) {
        return;
    }
    if (!quit_) {
        for (std::size_t k = 0; k < components_.size(); ++k) {
            if (Component* component = components_[k]; component && component->IsActiveAndEnabled()) {
                CallHook(*component, "OnQuit", &Component::OnQuit);
            }
        }
        quit_ = true;
    }
    workers_->Cancel();
    // The scenes go down while services_ and Runtime::Current are still there for OnDisable and
    // OnDestroy to use; current is cleared at the very end.
    TearDownScene(*active_);
    TearDownScene(*persistent_);
    // What the last hooks wrote is kept at a regular end.
    if (device_.preferences) {
        Guard("preferences", [this] { device_.preferences->Commit(); });
    }
    routines_.clear();
    components_.clear();
    services_.clear();
    per_run::ResetAll();
    current = nullptr;
}

}  // namespace lark
