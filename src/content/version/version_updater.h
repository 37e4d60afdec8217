#pragma once
// The application version check: downloads the published version record, retrying until it
// arrives, and asks the user when a newer version is out. The record says what each button does.
// The home screen's talk engine waits while the check is unsettled; the back key is ignored while
// the question waits for the user.
#include <optional>
#include <string>

#include "content/dialogs/download_dialogs.h"
#include "foundation/version/application_version.h"
#include "platform/core/event.h"
#include "platform/core/task.h"

namespace lark::content {

class VersionUpdater : public ContentDialog {
public:
    static constexpr const char* DOWNLOAD_FAILED = "Failed";
    static constexpr double kRetryDelay = 0.5;

    enum class State {
        Idle = 0,
        FetchingInformation = 1,
        VersionIsUpToDate = 2,
        WaitingForUserInput = 3,
        YES = 4,
        NO = 5
    };

    static VersionUpdater* instance();

    State VersionUpdateState() const { return state_; }
    void SetVersionUpdateState(State value);
    Event<State>& OnStateChanged() { return onStateChanged_; }
    const foundation::ApplicationVersion& deserializedApplicationVersion() const { return record_; }

    void OnClick_YES();
    void OnClickNO();
    void TriggerEvent(int evnt);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine CheckRoutine();

    State state_ = State::Idle;
    Event<State> onStateChanged_;
    foundation::ApplicationVersion record_;
};

// Makes the version question on a scene object of its own, closed until a newer version is out.
VersionUpdater& BuildVersionUpdater(SceneObject& root);

}  // namespace lark::content
