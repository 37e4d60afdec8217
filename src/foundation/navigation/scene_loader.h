#pragma once
// Changes of screen with progress: the back key is blocked for the length of the load and, on a
// device with enough memory, the next scene loads behind a window with a bar, a percentage and the
// time left. Lives on the loading window, which the first scene's PersistentInstantiator makes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/events/event_manager.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {

class SceneLoader final : public Component {
public:
    static constexpr const char* HOME_SCENE = "HomeScene";
    // Below this much memory a scene loads at once, with no window.
    static constexpr int kAsyncMemoryMb = 2048;

    static SceneLoader* instance() { return instance_.Get().Get(); }

    Ref<ui::Image> fillBar_frame;
    Ref<ui::Image> fillBar;
    Ref<ui::Text> percentage;
    Ref<ui::Text> estimateTime;

    void LoadScene(const std::string& sceneName);
    // Through the loader when there is one, else a plain load: for screens that may run before
    // the loading window exists (the boot) or without it (tests).
    static void Load(const std::string& sceneName);
    // Hears the end of the next load only: every listener goes after each load.
    void ListenLoadEvent(std::function<void(bool)> loadAction);
    void SetPercentage(float progress);
    bool Loading() const { return loads_ > 0; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine LoadRoutine(std::shared_ptr<SceneLoad> load);
    void Finish();

    Event<bool> loadEvent_;
    int loads_ = 0;
    bool primary_ = false;

    static inline PerRun<Ref<SceneLoader>> instance_{};
    // Kept from one load to the next, as the window has always done.
    static inline PerRun<float> lastFramePercentage_{0.0f};
};

// Makes, once per run, the objects that outlive every scene: the loading window, the download
// window and any others named. Every scene may carry one with the same templates.
class PersistentInstantiator final : public Component {
public:
    std::optional<Template> loadingTemplate;
    std::optional<Template> downloadingTemplate;
    std::vector<std::optional<Template>> otherPersistentTemplates;

    // What this run has made, by template name.
    static const std::map<std::string, Ref<SceneObject>>& Instantiated() { return instantiatedTemplates_; }

protected:
    void OnCreate() override;

private:
    void Make(const Template& what);
    static inline PerRun<std::map<std::string, Ref<SceneObject>>> instantiatedTemplates_{};
};

}  // namespace lark::foundation
