/*
 * Builds the developer menu with its overlays and holds the working parts of the smaller tools.
 * One DebuggerController stays primary for the run; it turns each template into a toggle and an
 * overlay, and the overlay's name links the two. Analytics events are gathered through static
 * calls into lists kept for the run, and an enabled FirebaseDebugger draws them. The frame-time
 * read-out keeps a short rolling list, and the stopwatch shares one start time between its two
 * calls.
 */
#include "settings/developer/developer_tools.h"

#include <chrono>

#include <fmt/format.h>

#include "content/bundles/asset_bundle_manager.h"
#include "content/items/item_catalog.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::settings::developer {

bool IsDevelopmentBuild() {
    // With no runtime yet, or no system device, the answer is false, so components that depend on
    // it remove themselves.
    if (!Runtime::Exists()) {
        return false;
    }
    const device::System* system = Engine().Device().system;
    return system != nullptr && system->IsDevelopmentBuild();
}

// ---- The developer menu

std::string DebuggerController::OverlayName(const std::string& templateName) {
    // "FPSDebugger" gives "FPS", and "Live2DPositionDebugger" gives "Live2DPosition".
    const auto at = templateName.find("Debugger");
    return at == std::string::npos ? templateName : templateName.substr(0, at);
}

void DebuggerController::OnCreate() {
    // This test comes before the instance is set, so in other builds no controller is ever
    // registered.
    if (!IsDevelopmentBuild()) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    if (DebuggerController* existing = instance.Get().Get(); existing && existing != this) {
        foundation::Debug::Log("DebuggerController is already Exists");
        // A later scene may bring overlays of its own: they join the first menu.
        existing->debuggers.insert(existing->debuggers.end(), debuggers.begin(), debuggers.end());
        // The whole joined list is walked again, but names that already have a toggle are skipped,
        // so only the newcomers are added.
        existing->GenerateDebuggers();
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance = Ref<DebuggerController>(this);
    // Only the primary controller sets this. A duplicate that is on its way out therefore builds
    // no menu in OnStart and does not clear the instance in OnDestroy.
    primary_ = true;
}

void DebuggerController::OnStart() {
    if (!primary_) {
        return;
    }
    OwnerRuntime().KeepAcrossLoads(Object());
    GenerateDebuggers();
    // Closing the panel also shows the open button, so the two start out in matching states.
    MenuPanelSetActive(false);
    // The handlers hold a reference that they test at each click, not a bare pointer to this
    // controller.
    Ref<DebuggerController> self(this);
    if (openButton) {
        openButton->onClick.Subscribe([self] {
            if (self) {
                self->MenuPanelSetActive(true);
            }
        });
    }
    if (closeButton) {
        closeButton->onClick.Subscribe([self] {
            if (self) {
                self->MenuPanelSetActive(false);
            }
        });
    }
}

void DebuggerController::OnDestroy() {
    if (primary_ && instance.Get().Get() == this) {
        instance = Ref<DebuggerController>();
    }
}

void DebuggerController::GenerateDebuggers() {
    if (!toggleParent || !toggleObject) {
        return;
    }
    Ref<DebuggerController> self(this);
    for (const Template& overlay : debuggers) {
        const std::string name = OverlayName(overlay.name);
        // The overlay name is also the toggle's object name, so this lookup prevents doubles. Two
        // templates that shorten to the same name share the first one's toggle.
        if (toggleParent->Find(name) != nullptr) {
            continue;  // offered already
        }
        Ref<SceneObject> made = OwnerRuntime().Instantiate(*toggleObject, toggleParent.Get());
        if (!made) {
            continue;
        }
        made->SetName(name);
        if (auto* label = made->GetComponentInChildren<ui::Text>(true)) {
            label->text = name;
        }
        auto* toggle = made->GetComponent<ui::Toggle>();
        auto& created = createdDebuggers.Get();
        // The map lasts for the run, so an overlay that is still alive is reused when its toggle
        // has to be made again. An entry whose object has gone is replaced.
        if (!created.contains(name) || !created[name]) {
            Ref<SceneObject> debugger = OwnerRuntime().Instantiate(overlay);
            if (debugger) {
                OwnerRuntime().KeepAcrossLoads(*debugger);
                debugger->SetActive(false);
                created[name] = debugger;
            }
            if (toggle != nullptr) {
                toggle->SetIsOnWithoutNotify(false);
            }
        }
        if (toggle != nullptr) {
            // The toggle takes its state from the overlay, which may already be showing. If no
            // overlay could be made, the entry is empty and the toggle shows off. The handler is
            // added afterwards and the value is set without notice, so this step switches nothing.
            toggle->SetIsOnWithoutNotify(created[name] && created[name]->ActiveSelf());
            toggle->onValueChanged.Subscribe([self, name](bool on) {
                if (self) {
                    self->ToggleValueChanged(name, on);
                }
            });
        }
    }
}

void DebuggerController::MenuPanelSetActive(bool active) {
    if (menuPanel) {
        menuPanel->SetActive(active);
    }
    if (openButton) {
        openButton->Object().SetActive(!active);
    }
}

void DebuggerController::ToggleValueChanged(const std::string& toggleName, bool isActive) {
    auto& created = createdDebuggers.Get();
    // A toggle whose overlay was never made, or has since been destroyed, does nothing.
    if (auto it = created.find(toggleName); it != created.end() && it->second) {
        it->second->SetActive(isActive);
    }
}

// ---- The panel of developer controls

void DebugButton::OnCreate() {
    if (!IsDevelopmentBuild()) {
        OwnerRuntime().Destroy(Object());
    }
}

void DebugButton::DebugButtonClicked() {
    if (debugContents) {
        debugContents->SetActive(!debugContents->ActiveSelf());
    }
}

void DebugDeleteSavedData::DeleteSavedData() {
    foundation::SaveData::Store().DeleteAll();
    foundation::SaveData::Store().Commit();
    assets::BundleCache& cache = content::AssetBundleManager::Cache();
    for (const std::string& name : cache.CachedNames()) {
        cache.RemoveAll(name);
    }
}

// ---- The frame-time read-out

std::string FPSDebugger::Line(double seconds) {
    // A frame of 0.04 s gives 40.00 ms and 25 frames per second, and is red because 40 is over the
    // limit of 35. Exactly 35 ms stays plain. Zero seconds reads as 0 FPS instead of dividing by
    // zero.
    const double milliseconds = seconds * 1000;
    const double perSecond = seconds > 0 ? 1 / seconds : 0;
    const std::string line = fmt::format("time : {:.2f} ms. | FPS {}", milliseconds, perSecond);
    return milliseconds > kSlowFrameMilliseconds ? "<color=red>" + line + "</color>" : line;
}

void FPSDebugger::OnCreate() {
    // The first living instance wins. A later one leaves before primary_ is set, so its OnDestroy
    // cannot clear the winner's reference.
    if (Instance.Get() && Instance.Get().Get() != this) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    Instance = Ref<FPSDebugger>(this);
    primary_ = true;
    OwnerRuntime().KeepAcrossLoads(Object());
    if (!fpsui) {
        fpsui = Ref<ui::Text>(Object().GetComponentInChildren<ui::Text>(true));
    }
}

void FPSDebugger::OnDestroy() {
    if (primary_ && Instance.Get().Get() == this) {
        Instance = Ref<FPSDebugger>();
    }
}

void FPSDebugger::OnUpdate() {
    PrintFPS(FrameTime().unscaledDelta);
}

void FPSDebugger::PrintFPS(double seconds) {
    fpslist.push_back(Line(seconds));
    // The 21st line pushes out the oldest, so the newest is always at the bottom.
    while (fpslist.size() > kLines) {
        fpslist.pop_front();
    }
    if (fpsui) {
        std::string text;
        for (const std::string& line : fpslist) {
            text += line + "\n";
        }
        fpsui->text = std::move(text);
    }
}

// ---- The analytics list

std::string FirebaseDebugger::FBContent::Text() const {
    // Breaks go between parameters and one closes the text: a single pair gives "name\nkey :
    // value\n". An event without parameters ends in two breaks, which leaves an empty line.
    std::string text = eventName + "\n";
    if (parameters) {
        for (std::size_t k = 0; k < parameters->size(); ++k) {
            text += (*parameters)[k].first + " : " + (*parameters)[k].second;
            text += k + 1 < parameters->size() ? "\n" : "";
        }
    }
    return text + "\n";
}

bool FirebaseDebugger::FBContent::Shown(const std::string& filter) const {
    // The filter is a case-sensitive part of the event name; an empty one shows everything.
    return filter.empty() || eventName.find(filter) != std::string::npos;
}

void FirebaseDebugger::DebugInit() {
    // A new list is made instead of emptying the old one, because events already sent still point
    // to theirs.
    dataList = std::make_shared<Parameters>();
}

void FirebaseDebugger::DebugRegister(const std::string& key, const std::string& param) {
    if (!dataList.Get()) {
        DebugInit();
    }
    dataList.Get()->emplace_back(key, param);
}

void FirebaseDebugger::DebugSend(const std::string& eventName) {
    if (!dataList.Get()) {
        DebugInit();
    }
    auto content = std::make_shared<FBContent>();
    content->eventName = eventName;
    // The list is shared, not copied. Call DebugInit before registering the next event's
    // parameters, or they land in this event too.
    content->parameters = dataList.Get();
    sendedList->push_back(std::move(content));
    // The event is kept even when no list is on screen; OnEnable draws whatever has gathered by
    // then.
    if (FirebaseDebugger* shown = instance.Get().Get()) {
        shown->SendedListUpdate();
    }
}

void FirebaseDebugger::OnEnable() {
    instance = Ref<FirebaseDebugger>(this);
    SendedListUpdate();
}

void FirebaseDebugger::OnDisable() {
    if (instance.Get().Get() == this) {
        instance = Ref<FirebaseDebugger>();
    }
    // The number must go back to 0 here, since DrawReflesh starts a routine only when it is 0.
    if (refresh_ != 0) {
        StopRoutine(refresh_);
        refresh_ = 0;
    }
}

void FirebaseDebugger::SendedListUpdate() {
    for (const auto& content : sendedList.Get()) {
        // Each event gets its line object once. Events outlive the screen, so a line whose text
        // object has gone is made again here.
        if (!content->targetText && sourceText && parent) {
            Ref<SceneObject> line = OwnerRuntime().Instantiate(*sourceText, parent.Get());
            if (line) {
                content->targetText = Ref<ui::Text>(line->GetComponentInChildren<ui::Text>(true));
            }
        }
        if (content->targetText) {
            content->targetText->text = content->Text();
            content->targetText->Object().SetActive(content->Shown(currentFilterName));
        }
    }
    DrawReflesh();
}

void FirebaseDebugger::Filter(const std::string& filterName) {
    currentFilterName = filterName;
    for (const auto& content : sendedList.Get()) {
        if (content->targetText) {
            content->targetText->Object().SetActive(content->Shown(currentFilterName));
        }
    }
}

void FirebaseDebugger::DrawReflesh() {
    // Calls that arrive while a refresh is running start no second one.
    if (refresh_ == 0 && IsActiveAndEnabled()) {
        refresh_ = StartRoutine(Reflesh());
    }
}

Routine FirebaseDebugger::Reflesh() {
    // The container is switched off and on over four frames so that its layout is built anew.
    for (int step = 0; step < 4; ++step) {
        // Steps 0 to 3 switch it off, on, off and on, so a full run ends with the container
        // showing.
        if (parent) {
            parent->SetActive(step % 2 == 1);
        }
        co_await NextFrame();
    }
    refresh_ = 0;
}

// ---- Small tools

namespace {
PerRun<std::optional<std::chrono::steady_clock::time_point>> benchmarkStart{};
}

void Benchmark::Start(const std::string& message) {
    if (!message.empty()) {
        foundation::Debug::Log(message);
    }
    benchmarkStart = std::chrono::steady_clock::now();
}

void Benchmark::Stop(const std::string& message) {
    // Without an earlier Start the time reads as about 0 ms. The start is not cleared, so several
    // stops can measure from the same point.
    const auto started = benchmarkStart.Get().value_or(std::chrono::steady_clock::now());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    foundation::Debug::Log(message.empty()
                               ? fmt::format("Elapsed time : {} ms", elapsed)
                               : fmt::format("Message : {} | Elapsed time : {} ms", message, elapsed));
}

void TES::OnClickResetIsNew() {
    device::Preferences& store = foundation::SaveData::Store();
    for (const auto& item : content::ItemCatalog::GetAllItemData()) {
        // Empty catalogue entries are passed over, and only flags that are actually stored are
        // deleted.
        if (item && store.HasKey(item->IsNewKey())) {
            store.DeleteKey(item->IsNewKey());
        }
    }
}

void DrawingDEVELOPMENT::Start() {}

}  // namespace lark::settings::developer
