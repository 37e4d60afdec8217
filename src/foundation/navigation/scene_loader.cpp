#include "foundation/navigation/scene_loader.h"

#include <cmath>

#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {
namespace {

constexpr float kPercent = 100.0f;
constexpr float kSecondsPerMinute = 60.0f;

}  // namespace

void SceneLoader::OnCreate() {
    if (instance() != nullptr) {
        Debug::LogErrorFormat("SceneLoader seems to be instantiated twice");
        OwnerRuntime().Destroy(Object());
        return;
    }
    primary_ = true;
    instance_ = Ref<SceneLoader>(this);
    Object().SetActive(false);
}

void SceneLoader::OnDestroy() {
    if (primary_) {
        instance_ = Ref<SceneLoader>();
    }
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // A load that cannot start must not leave the back key blocked and the window up for good.
    if (!OwnerRuntime().HasScene(sceneName)) {
        Debug::LogError("SceneLoader.LoadScene - no such scene | SceneName : " + sceneName);
        return;
    }
    BackButton::Instance().isBlockingBackButton = true;
    ++loads_;
    Runtime& runtime = OwnerRuntime();
    const device::System* system = runtime.Device().system;
    if (system != nullptr && system->SystemMemoryMb() >= kAsyncMemoryMb) {
        Object().SetActive(true);
        // The last load's estimate says nothing about this one; the first steps have no rate yet.
        if (estimateTime) {
            estimateTime->text.clear();
        }
        // Routines end with an inactive object, so the load's routine runs on the back-key stack's
        // object, which is always active; its progress still lands in this window.
        auto load = runtime.LoadSceneAsync(sceneName);
        BackButton::Instance().StartRoutine(LoadRoutine(load));
        return;
    }
    runtime.LoadScene(sceneName);
    Finish();
}

void SceneLoader::Load(const std::string& sceneName) {
    if (SceneLoader* loader = instance()) {
        loader->LoadScene(sceneName);
    } else {
        Engine().LoadScene(sceneName);
    }
}

Routine SceneLoader::LoadRoutine(std::shared_ptr<SceneLoad> load) {
    Ref<SceneLoader> self(this);
    while (!load->IsDone()) {
        if (!self) {
            co_return;
        }
        self->SetPercentage(load->Progress());
        co_await NextFrame();
    }
    if (self) {
        self->Finish();
    }
}

void SceneLoader::Finish() {
    loads_ = std::max(0, loads_ - 1);
    BackButton::Instance().isBlockingBackButton = false;
    Object().SetActive(false);
    loadEvent_.Raise(true);
    loadEvent_.Clear();
}

void SceneLoader::ListenLoadEvent(std::function<void(bool)> loadAction) {
    loadEvent_.Subscribe(std::move(loadAction));
}

void SceneLoader::SetPercentage(float progress) {
    if (fillBar) {
        fillBar->fillAmount = progress;
    }
    if (percentage) {
        percentage->text = std::to_string(static_cast<int>(progress * kPercent)) + "％";
    }
    const double frame = FrameTime().unscaledDelta;
    const double rate = frame > 0 ? (progress - lastFramePercentage_.Get()) / frame : 0;
    // Without progress since the last frame there is no estimate: the label keeps its last one.
    if (estimateTime && rate > 0) {
        const double remaining = (1.0 - progress) / rate;
        if (remaining > kSecondsPerMinute) {
            estimateTime->text = "（あと約　" +
                                 std::to_string(static_cast<long long>(remaining / kSecondsPerMinute)) +
                                 " 分）";
        } else {
            estimateTime->text = "（あと約　" + std::to_string(static_cast<long long>(remaining)) + " 秒）";
        }
    }
    lastFramePercentage_ = progress;
    OwnerRuntime().MarkChanged();
}

void PersistentInstantiator::OnCreate() {
    if (loadingTemplate) {
        Make(*loadingTemplate);
    }
    if (downloadingTemplate) {
        Make(*downloadingTemplate);
    }
    for (const auto& other : otherPersistentTemplates) {
        if (other) {
            Make(*other);
        }
    }
}

void PersistentInstantiator::Make(const Template& what) {
    if (instantiatedTemplates_->contains(what.name)) {
        return;
    }
    Runtime& runtime = OwnerRuntime();
    Ref<SceneObject> made = runtime.Instantiate(what);
    if (made) {
        runtime.KeepAcrossLoads(*made);
    }
    (*instantiatedTemplates_)[what.name] = made;
}

}  // namespace lark::foundation
