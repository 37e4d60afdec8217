#pragma once
// On Android 10 the ringing screen can only come to the front with the permission to draw over
// other applications. This dialog asks for it before an alarm is saved or switched on, and once on
// the home screen. Elsewhere it is never shown and its actions run at once.
//
// It lives for the whole run on the object "OverlaysPermissionDialog", which receives the system's
// answer ("OnOverlayPermissionResult", "true" when granted).
#include <functional>

#include "foundation/dialogs/error_message.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/scene.h"

namespace lark::alarms {

class OverlaysPermissionDialog final : public foundation::ErrorMessage {
public:
    static constexpr const char* kObjectName = "OverlaysPermissionDialog";
    static constexpr const char* ANDROID_10_HOME_SCREEN_PERMISSION = "ANDROID_10_HOME_SCREEN_PERMISSION";

    static OverlaysPermissionDialog* Instance() { return instance_.Get().Get(); }
    // True while the home screen's request may still come; the boot greeting waits for false.
    static bool willThisPermissionShow() { return willThisPermissionShow_; }

    // On Android 10 without the permission: keeps both actions and opens the dialog; the answer runs
    // the first for a grant and the second otherwise. Else runs the first at once. Without a dialog
    // in the run the first runs at once too, so that saving an alarm never waits on a missing one.
    static void RequestPermissionIfNotAvailable(std::function<void()> onPermissionResultTrue,
                                                std::function<void()> onPermissionResultFalse);
    // Android 10 only: notes that the home screen asked, then asks.
    static void RequestPermissionIfNotAvailableHomeScreen(std::function<void()> onPermissionResultTrue,
                                                          std::function<void()> onPermissionResultFalse);

    void Open() override;
    void Close() override;
    // The dialog's button: the system's permission screen.
    void RequestPermission();
    void OnOverlayPermissionResult(const std::string& booleanResult);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const std::string& sceneName);
    Routine HomeScreenWait();

    std::function<void()> onPermissionResultTrue_;
    std::function<void()> onPermissionResultFalse_;
    RoutineId waitingRoutine_ = 0;
    SubscriptionId sceneLoaded_ = 0;
    bool primary_ = false;

    static inline PerRun<Ref<OverlaysPermissionDialog>> instance_{};
    static inline PerRun<bool> willThisPermissionShow_{true};
};

// The dialog, built hidden, on its own canvas.
Template OverlaysPermissionDialogTemplate();

}  // namespace lark::alarms
