#pragma once
// The developer tools of development builds: the developer menu that makes the overlays and
// switches each on and off, the button that shows the panel of developer controls, the reset of
// all stored data, the frame-time read-out, the list of analytics events sent, and a stopwatch
// for timing code. The menu and the button remove themselves in any other build.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"

namespace lark::foundation {
class LarkButton;
}

namespace lark::settings::developer {

// Whether this run is a development build, as the device says.
bool IsDevelopmentBuild();

class DebuggerController final : public Component {
public:
    static inline PerRun<Ref<DebuggerController>> instance{};
    // Overlay name -> the overlay made from its template, for the whole run.
    static inline PerRun<std::map<std::string, Ref<SceneObject>>> createdDebuggers{};

    std::vector<Template> debuggers;
    Ref<SceneObject> toggleParent;
    std::optional<Template> toggleObject;
    Ref<foundation::LarkButton> openButton;
    Ref<foundation::LarkButton> closeButton;
    Ref<SceneObject> menuPanel;

    // A template's name up to "Debugger", or the whole name.
    static std::string OverlayName(const std::string& templateName);
    void GenerateDebuggers();
    void MenuPanelSetActive(bool active);
    void ToggleValueChanged(const std::string& toggleName, bool isActive);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool primary_ = false;
};

// Shows and hides the panel of developer controls.
class DebugButton final : public Component {
public:
    Ref<SceneObject> debugContents;
    void DebugButtonClicked();

protected:
    void OnCreate() override;
};

namespace DebugDeleteSavedData {
// Everything stored goes, and the downloaded bundles with it; there is no question first.
void DeleteSavedData();
}  // namespace DebugDeleteSavedData

class FPSDebugger final : public Component {
public:
    static constexpr std::size_t kLines = 20;
    static constexpr double kSlowFrameMilliseconds = 35;
    static inline PerRun<Ref<FPSDebugger>> Instance{};

    Ref<ui::Text> fpsui;
    std::deque<std::string> fpslist;

    // One line of the read-out for a frame of this many seconds.
    static std::string Line(double seconds);
    void PrintFPS(double seconds);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool primary_ = false;
};

class FirebaseDebugger final : public Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    struct FBContent {
        std::string eventName;
        std::shared_ptr<Parameters> parameters;
        Ref<ui::Text> targetText;
        std::string Text() const;
        bool Shown(const std::string& filter) const;
    };

    static inline PerRun<Ref<FirebaseDebugger>> instance{};
    static inline PerRun<std::shared_ptr<Parameters>> dataList{};
    static inline PerRun<std::vector<std::shared_ptr<FBContent>>> sendedList{};

    std::optional<Template> sourceText;
    Ref<SceneObject> parent;
    std::string currentFilterName;

    // What the analytics sender calls, in development builds only.
    static void DebugInit();
    static void DebugRegister(const std::string& key, const std::string& param);
    static void DebugSend(const std::string& eventName);

    void SendedListUpdate();
    void Filter(const std::string& filterName);
    void DrawReflesh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Reflesh();
    RoutineId refresh_ = 0;
};

namespace Benchmark {
void Start(const std::string& message);
void Stop(const std::string& message);
}  // namespace Benchmark

// Clears every item's "new" flag.
namespace TES {
void OnClickResetIsNew();
}

// The start-up hook; it draws nothing.
namespace DrawingDEVELOPMENT {
void Start();
}

}  // namespace lark::settings::developer
