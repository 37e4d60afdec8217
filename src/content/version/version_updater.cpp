/*
 * Downloads the published version record and opens a question when it names a newer version than
 * the one installed. OnStart runs CheckRoutine, which retries failed downloads and then settles on
 * VersionIsUpToDate or WaitingForUserInput. The record stays in record_, where the click handlers
 * find the action for their button, and TriggerEvent carries that action out. State changes go
 * through SetVersionUpdateState so that listeners hear of them.
 */
#include "content/version/version_updater.h"

#include <memory>

#include "content/content_device.h"
#include "content/s3.h"
#include "foundation/navigation/back_button.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/device/browser.h"
#include "platform/device/system.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

PerRun<VersionUpdater*> updaterInstance{nullptr};
using Click = foundation::ApplicationVersion::ClickEvent;

std::optional<foundation::ApplicationVersion> ParseVersionRecord(const std::string& text) {
    try {
        const Json json = ParseJson(text);
        if (!json.is_object()) {
            return std::nullopt;
        }
        // A key the file leaves out leaves its field without a value.
        foundation::ApplicationVersion record;
        // Both actions start as Nothing, so a button whose key is left out of the record does
        // nothing when clicked.
        record.eventNo = static_cast<int>(Click::Nothing);
        record.eventYes = static_cast<int>(Click::Nothing);
        json.get_to(record);
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

VersionUpdater* VersionUpdater::instance() {
    return updaterInstance.Get();
}

void VersionUpdater::OnCreate() {
    updaterInstance = this;
    SetVersionUpdateState(State::Idle);
    // The condition looks the updater up on each call instead of capturing this, so once the
    // component is destroyed it simply yields false.
    foundation::BackButton::AddBlockingCondition("VersionUpdater.Question", [] {
        const VersionUpdater* updater = VersionUpdater::instance();
        return updater && updater->VersionUpdateState() == State::WaitingForUserInput;
    });
}

void VersionUpdater::OnStart() {
    StartRoutine(CheckRoutine());
}

void VersionUpdater::OnDestroy() {
    if (updaterInstance.Get() == this) {
        updaterInstance = nullptr;
    }
}

void VersionUpdater::SetVersionUpdateState(State value) {
    if (value == state_) {
        return;
    }
    // Listeners get the new value as the argument; during the call VersionUpdateState() still
    // returns the old one.
    onStateChanged_.Raise(value);
    state_ = value;
}

Routine VersionUpdater::CheckRoutine() {
    while (true) {
        SetVersionUpdateState(State::FetchingInformation);
        std::shared_ptr<device::WebRequest> request;
        try {
            request = ContentGet(S3::VerionUpdaterURL());
        } catch (const std::exception&) {
            // An exception while making the request is handled like a failed download: wait 0.5
            // seconds and try again.
            request = nullptr;
        }
        if (request) {
            co_await Until([request] { return request->IsDone(); });
        }
        if (!request || request->Failed()) {
            co_await Seconds(kRetryDelay);
            continue;
        }
        const auto record = ParseVersionRecord(request->Body());
        if (!record) {
            // Not a version record (a captive portal's page, say): nothing newer can be read from it.
            log::Warning(
                "VersionUpdater.CheckRoutine - the version record does not read; the check settles.");
            SetVersionUpdateState(State::VersionIsUpToDate);
            co_return;
        }
        // Stored before Open(), because the buttons read their actions from it.
        record_ = *record;
        const auto& system = *Dev().system;
        if (foundation::ApplicationVersion::IsNewVersionAvailable(record_, system.Platform(),
                                                                  system.ApplicationVersion())) {
            SetVersionUpdateState(State::WaitingForUserInput);
            Open();
        } else {
            SetVersionUpdateState(State::VersionIsUpToDate);
        }
        co_return;
    }
}

// Neither closes the question nor changes the state, so it still waits, and still holds the back
// key, after the store page has opened.
void VersionUpdater::OnClick_YES() {
    TriggerEvent(record_.eventYes);
}

void VersionUpdater::OnClickNO() {
    SetVersionUpdateState(State::NO);
    TriggerEvent(record_.eventNo);
    Close();
}

// Values other than these two do nothing. A store page that fails to open is only logged, so the
// click handler does not throw.
void VersionUpdater::TriggerEvent(int evnt) {
    if (evnt == static_cast<int>(Click::GoToStore)) {
        try {
            if (Dev().browser) {
                Dev().browser->OpenUrl(record_.googlePlayURL);
            }
        } catch (const std::exception& error) {
            log::Warning("VersionUpdater.TriggerEvent - the store page did not open: {}", error.what());
        }
    } else if (evnt == static_cast<int>(Click::ApplicationQuit)) {
        Object().OwnerRuntime().Quit();
    }
}

}  // namespace lark::content
