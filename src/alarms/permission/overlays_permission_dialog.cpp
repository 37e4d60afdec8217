/*
 * Asks for the right to draw over other applications on Android 10, through one dialog object that
 * is kept across scene loads. A request parks its two actions in the dialog and opens it; the
 * system's answer or a plain close then takes both out again. Loading the home scene starts a
 * timed wait that ends in a request of its own, and a key in the save data keeps that one from
 * being repeated. willThisPermissionShow_ turns false once the home question is answered or is
 * known not to come.
 */
#include "alarms/permission/overlays_permission_dialog.h"

#include <fmt/format.h>

#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "settings/news/news_dialog.h"
#include "stage/talk/talk_manager2.h"

namespace lark::alarms {

namespace {

using foundation::Debug;

constexpr const char* kHomeScene = "HomeScene";
// The request waits for the home screen to settle, but not for ever.
constexpr double kHomeWaitSeconds = 30;

// An empty function is allowed and does nothing, so callers may pass no action and Close may run
// after the actions were taken out.
void RunAction(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

}  // namespace

// The first dialog of the run becomes the shared instance; a later one destroys its own object and
// returns with primary_ still false, which is how OnDestroy knows to leave the shared state alone.
void OverlaysPermissionDialog::OnCreate() {
    if (Instance() != nullptr && Instance() != this) {
        Runtime::Current().Destroy(Object());
        return;
    }
    primary_ = true;
    instance_ = Ref<OverlaysPermissionDialog>(this);
    Object().SetName(kObjectName);
    Runtime::Current().KeepAcrossLoads(Object());
    willThisPermissionShow_ = true;
    ReceiveMessage("OnOverlayPermissionResult",
                   [self = Ref<OverlaysPermissionDialog>(this)](const std::string& text) {
                       if (self) {
                           self->OnOverlayPermissionResult(text);
                       }
                   });
    bool androidQ = false;
    // A failed version query counts as not Android 10: the flag goes false below, so nothing waits
    // for a request that will not come.
    try {
        androidQ = HostToMyAlarmManager::IsAndroidOsQ();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("OverlaysPermissionDialog - ") + error.what());
    }
    if (!androidQ) {
        willThisPermissionShow_ = false;
        return;
    }
    // Subscribed on Android 10 only. Elsewhere sceneLoaded_ stays 0, which OnDestroy reads as
    // nothing to unsubscribe.
    sceneLoaded_ =
        Runtime::Current().sceneLoaded.Subscribe([self = Ref<OverlaysPermissionDialog>(this)](Scene& scene) {
            if (self) {
                self->OnSceneLoaded(scene.Name());
            }
        });
}

void OverlaysPermissionDialog::OnDestroy() {
    if (!primary_) {
        return;
    }
    if (sceneLoaded_ != 0) {
        Runtime::Current().sceneLoaded.Unsubscribe(sceneLoaded_);
    }
    if (Instance() == this) {
        instance_ = Ref<OverlaysPermissionDialog>();
    }
}

void OverlaysPermissionDialog::RequestPermissionIfNotAvailable(
    std::function<void()> onPermissionResultTrue, std::function<void()> onPermissionResultFalse) {
    OverlaysPermissionDialog* dialog = Instance();
    // The permission itself is asked about last, and only when a dialog exists and the system is
    // Android 10.
    if (dialog != nullptr && HostToMyAlarmManager::IsAndroidOsQ() &&
        !HostToMyAlarmManager::CanDrawOverlays()) {
        dialog->onPermissionResultTrue_ = std::move(onPermissionResultTrue);
        dialog->onPermissionResultFalse_ = std::move(onPermissionResultFalse);
        dialog->Open();
        return;
    }
    RunAction(onPermissionResultTrue);
}

void OverlaysPermissionDialog::RequestPermissionIfNotAvailableHomeScreen(
    std::function<void()> onPermissionResultTrue, std::function<void()> onPermissionResultFalse) {
    // Unlike the general request, this one returns without running either action on other systems.
    if (!HostToMyAlarmManager::IsAndroidOsQ()) {
        return;
    }
    // Only the key's presence is tested, in OnSceneLoaded, so it doubles as its own value. It is
    // set before the dialog opens, so a request left unanswered still counts as made.
    foundation::SaveData::Store().SetString(ANDROID_10_HOME_SCREEN_PERMISSION,
                                            ANDROID_10_HOME_SCREEN_PERMISSION);
    RequestPermissionIfNotAvailable(std::move(onPermissionResultTrue), std::move(onPermissionResultFalse));
}

void OverlaysPermissionDialog::Open() {
    ErrorMessage::Open();
}

// Closing without a grant is a refusal: the second action runs and the first is dropped. The
// window closes even when the action throws, and the exception then goes on to the caller.
void OverlaysPermissionDialog::Close() {
    // Both are forgotten before the action runs, so that an action that throws is not run again.
    const auto onFalse = std::exchange(onPermissionResultFalse_, {});
    onPermissionResultTrue_ = {};
    try {
        RunAction(onFalse);
    } catch (...) {
        ErrorMessage::Close();
        throw;
    }
    ErrorMessage::Close();
}

void OverlaysPermissionDialog::RequestPermission() {
    HostToMyAlarmManager::RequestOverlayPermission();
}

void OverlaysPermissionDialog::OnOverlayPermissionResult(const std::string& booleanResult) {
    const bool granted = booleanResult == "true";
    // A grant runs the first action; anything else the second, through Close.
    if (granted) {
        // Both actions are emptied before the first runs, so the Close below finds no second
        // action and only closes the window.
        const auto onTrue = std::exchange(onPermissionResultTrue_, {});
        onPermissionResultFalse_ = {};
        RunAction(onTrue);
    }
    Close();
    Debug::LogError(granted ? "Permission obtained." : "Could not obtain permission.");
}

void OverlaysPermissionDialog::OnSceneLoaded(const std::string& sceneName) {
    // Leaving the home scene abandons the wait without setting the key, so the next visit starts
    // it afresh with a full time limit.
    if (sceneName != kHomeScene) {
        if (waitingRoutine_ != 0) {
            StopRoutine(waitingRoutine_);
            waitingRoutine_ = 0;
        }
        return;
    }
    if (foundation::SaveData::Store().HasKey(ANDROID_10_HOME_SCREEN_PERMISSION)) {
        willThisPermissionShow_ = false;
    } else if (waitingRoutine_ == 0) {
        waitingRoutine_ = StartRoutine(HomeScreenWait());
    }
}

// Waits for the talk manager to exist, then for its talk button and the news dialog to be done.
// Both waits share one limit counted from the start: if the manager appears after 12 seconds, 18
// remain for the rest. Running out of time does not cancel the request, it only stops the waiting.
Routine OverlaysPermissionDialog::HomeScreenWait() {
    const device::Clock& clock = *Runtime::Current().Device().clock;
    const auto started = clock.Monotonic();
    const auto limit =
        std::chrono::duration_cast<device::Clock::Duration>(std::chrono::duration<double>(kHomeWaitSeconds));
    const auto waited = [&clock, started, limit] { return clock.Monotonic() - started >= limit; };
    co_await While([waited] {
        return Runtime::Current().FindObjectOfType<stage::TalkManager2>() == nullptr && !waited();
    });
    co_await While([waited] {
        // Looked up anew on each check, since the object may have gone since the last one.
        auto* talk = Runtime::Current().FindObjectOfType<stage::TalkManager2>();
        const bool ready =
            talk != nullptr && talk->isTalkButtonAvailable && *settings::NewsDialog::isNewsDialogProcessDone;
        return !ready && !waited();
    });
    // Cleared before asking, so that a later scene load does not try to stop a routine that has
    // already finished waiting.
    waitingRoutine_ = 0;
    RequestPermissionIfNotAvailableHomeScreen([] { willThisPermissionShow_ = false; },
                                              [] { willThisPermissionShow_ = false; });
}

}  // namespace lark::alarms
