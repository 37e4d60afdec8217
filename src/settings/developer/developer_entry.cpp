/*
 * Connects the developer menu to the run: in a development build, Install makes the menu when a
 * scene is loaded and mirrors analytics calls into FirebaseDebugger. The gallery scenes show the
 * same menu template on a page of their own, with either the menu or the controls open. Mirrored
 * calls pass through OnMain, so FirebaseDebugger is reached on the main thread whichever thread
 * sends.
 */
#include "settings/developer/developer_entry.h"

#include <functional>

#include "foundation/analytics/firebace_data_send.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/scene/runtime.h"
#include "settings/developer/developer_layout.h"
#include "settings/developer/developer_tools.h"
#include "settings/settings_common.h"

namespace lark::settings::developer {

namespace {

// The list of sent events belongs to the main thread; a sender on a worker hands its news over.
void OnMain(std::function<void()> action) {
    Runtime& runtime = Engine();
    // On the main thread the action has finished when this returns; from another thread it is only
    // queued.
    if (runtime.IsMainThread()) {
        action();
    } else {
        runtime.PostToMain(std::move(action));
    }
}

void MakeMenu() {
    // Runs at each scene load, so an existing DebuggerController must keep it from making a second
    // menu.
    if (!IsDevelopmentBuild() || DebuggerController::instance.Get()) {
        return;
    }
    Engine().Instantiate(DeveloperMenuTemplate());
}

void MenuPage(Scene& scene, bool controls) {
    SceneObject& canvas = foundation::build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    foundation::build::RoundedPanel(foundation::build::Fill(canvas, "Sky"), foundation::look::kNight, 0);
    Ref<SceneObject> menu = Engine().Instantiate(DeveloperMenuTemplate());
    scene.CreateObject("Open").AddComponent<AfterStart>().action = [menu, controls] {
        if (!menu) {
            return;
        }
        if (auto* controller = menu->GetComponent<DebuggerController>()) {
            // The layout builds both panels hidden, so one is opened here: the menu, or the
            // controls with the menu kept closed.
            controller->MenuPanelSetActive(!controls);
        }
        if (controls) {
            menu->Find("Controls")->SetActive(true);
        }
    };
}

}  // namespace

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool) {
    scenes.emplace("DeveloperMenu", [](Scene& scene) { MenuPage(scene, false); });
    scenes.emplace("DeveloperControls", [](Scene& scene) { MenuPage(scene, true); });
}

void Install() {
    if (!IsDevelopmentBuild()) {
        return;
    }
    // The menu lives for the run from the first scene on; a scene may still bring another.
    Engine().sceneLoaded.Subscribe([](Scene&) { MakeMenu(); });
    foundation::FirebaceDataSend::SetDebugMirror({
        [] { OnMain([] { FirebaseDebugger::DebugInit(); }); },
        [](const std::string& key, const std::string& value) {
            // Key and value are copied into the action, because the references may no longer be
            // valid when a queued action runs.
            OnMain([key, value] { FirebaseDebugger::DebugRegister(key, value); });
        },
        [](const std::string& eventName) { OnMain([eventName] { FirebaseDebugger::DebugSend(eventName); }); },
    });
}

}  // namespace lark::settings::developer
