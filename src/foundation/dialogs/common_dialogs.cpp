/*
 * Runs the small shared dialogs: it registers each one as the current instance when created,
 * closes it with the back sound where a button asks for it, fills the licence list and drives two
 * loading patterns. The licence list is built each time it is enabled and torn down when disabled,
 * so its texts are fetched anew. The loading patterns are endless coroutines that a running flag
 * ends, with a routine id kept when the indicator started them itself.
 */
#include "foundation/dialogs/common_dialogs.h"

#include "content/characters/character_asset.h"
#include "foundation/navigation/back_button.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::foundation {
namespace {

// Silent when no sound controller exists, so the dialogs work without one.
void PlayBack() {
    if (SoundController* sound = SoundController::instance()) {
        sound->PlaySE(SE::BUTTON_BACK);
    }
}

}  // namespace

void ConnectionError::OnCreate() {
    instance_ = Ref<ConnectionError>(this);
}

void ConnectionError::Open(std::function<void()> onClick) {
    // Earlier subscribers go first, so reopening the dialog with a new callback does not run the
    // old one too. An empty callback leaves the event with no subscribers.
    clickEvent.Clear();
    if (onClick) {
        clickEvent.Subscribe(std::move(onClick));
    }
    Open();
}

void ConnectionError::OnClickCLose() {
    // Raised before the close begins, so the callback runs while the dialog still counts as open.
    clickEvent.Raise();
    PlayBack();
    Close();
}

void LoadingPanel::OnCreate() {
    instance_ = Ref<LoadingPanel>(this);
}

void LicensePanel::OnCreate() {
    instance_ = Ref<LicensePanel>(this);
    // Starts hidden, without the back sound. The same call also turns zooming on.
    Hide(false);
    if (raycastBlockimage) {
        raycastBlockimage->raycastTarget = false;
    }
}

void LicensePanel::Show() {
    Object().SetActive(true);
}

void LicensePanel::Hide(bool play) {
    if (play) {
        PlayBack();
    }
    Object().SetActive(false);
    stage::ZoomDrag::isAbleToZoom = true;
}

void LicensePanel::Hide() {
    Hide(true);
    // Hide has two overloads, so the typed pointer is needed to pick the one without parameters as
    // the method to take off the back-key stack.
    constexpr void (LicensePanel::*hide)() = &LicensePanel::Hide;
    BackButton::Instance().PoppinParty(MakeMethod<hide>(this, "Hide"));
}

void Copyright::SetText(const std::string& text) {
    if (copyrightText) {
        copyrightText->text = text;
    }
}

void Copyright::OnDestroy() {
    // Destroying this component takes its whole object along, which LicenseList::OnDisable relies
    // on. The test avoids a second request when the object is already on its way out.
    if (!Object().DestroyPending()) {
        OwnerRuntime().Destroy(Object());
    }
}

void LicenseList::OnEnable() {
    if (!contentParent) {
        return;
    }
    contentParent->SetActive(true);
    if (!copyrightTemplate) {
        return;
    }
    std::vector<std::string> texts;
    if (copyrightSource_.Get()) {
        texts = copyrightSource_.Get()();
    } else {
        for (const auto& character : content::CharacterAssetList::Load().CharacterList) {
            texts.push_back(character.Copyright());
        }
    }
    int index = 0;
    for (const std::string& copyright : texts) {
        if (copyright.empty()) {
            continue;
        }
        Ref<SceneObject> entry = OwnerRuntime().Instantiate(*copyrightTemplate, contentParent.Get());
        if (!entry) {
            continue;
        }
        entry->SetActive(true);
        auto* item = entry->GetComponent<Copyright>();
        if (item == nullptr) {
            continue;
        }
        item->SetText(copyright);
        entry->SetSiblingIndex(index++);
        copyrights.emplace_back(item);
    }
}

void LicenseList::OnDisable() {
    for (auto& copyright : copyrights) {
        if (copyright) {
            OwnerRuntime().Destroy(*copyright);
        }
    }
    copyrights.clear();
}

void LicenseList::InstantiateNewsListTemplates(const std::vector<std::string>& messageList) {
    if (!contentParent || !contentTemplate) {
        return;
    }
    for (std::size_t k = 0; k < contentParent->ChildCount(); ++k) {
        OwnerRuntime().Destroy(contentParent->Child(k));
    }
    for (const std::string& message : messageList) {
        Ref<SceneObject> entry = OwnerRuntime().Instantiate(*contentTemplate, contentParent.Get());
        if (entry) {
            SetLicenseContent(message, *entry);
        }
    }
    if (!messageList.empty()) {
        contentParent->SetActive(true);
    }
}

void LicenseList::SetLicenseContent(const std::string& message, SceneObject& entry) {
    if (auto* label = entry.GetComponentInChildren<ui::Text>(true)) {
        label->text = message;
    }
    contentParent->SetActive(true);
}

Routine LoadingAnimation::StartAnimation() {
    ringRunning_ = true;
    // A copy is rotated, so images keeps its order and the next start begins from the first image
    // again.
    std::vector<Ref<ui::Image>> ring = images;
    for (auto& image : ring) {
        if (image) {
            image->Object().SetActive(true);
        }
    }
    while (ringRunning_) {
        // Stops at the shorter list. With images a, b, c and colours red, grey, grey, a is red
        // first; after one rotation the order is b, c, a and b is red, so the highlight moves on
        // one image per step.
        for (std::size_t k = 0; k < ring.size() && k < colors.size(); ++k) {
            if (ring[k]) {
                ring[k]->colour = colors[k];
            }
        }
        // On an empty list, begin() + 1 would point past the end.
        if (!ring.empty()) {
            std::rotate(ring.begin(), ring.begin() + 1, ring.end());
        }
        OwnerRuntime().MarkChanged();
        co_await Seconds(kRingStep);
    }
}

void LoadingAnimation::RunAnimation() {
    if (ring_ != 0) {
        StopRoutine(ring_);
    }
    ring_ = StartRoutine(StartAnimation());
}

void LoadingAnimation::RunAnimationRed() {
    if (spinner_ != 0) {
        StopRoutine(spinner_);
    }
    spinner_ = StartRoutine(StartAnimationRed());
}

void LoadingAnimation::StopAnimation() {
    // The flag ends a routine that the caller started itself, whose id is not known here; the id
    // below stops one started by RunAnimation.
    ringRunning_ = false;
    if (ring_ != 0) {
        StopRoutine(ring_);
        ring_ = 0;
    }
    for (auto& image : images) {
        if (image) {
            image->Object().SetActive(false);
        }
    }
}

Routine LoadingAnimation::StartAnimationRed() {
    spinnerRunning_ = true;
    angle_ = 0;
    if (redTrans) {
        redTrans->Object().SetActive(true);
    }
    while (spinnerRunning_) {
        co_await NextFrame();
        // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.1
        // seconds adds -18 degrees.
        angle_ += kSpinDegreesPerSecond * static_cast<float>(FrameTime().delta);
        if (redTrans) {
            redTrans->rotation = angle_;
        }
        OwnerRuntime().MarkChanged();
    }
}

void LoadingAnimation::StopAnimationRed() {
    spinnerRunning_ = false;
    if (spinner_ != 0) {
        StopRoutine(spinner_);
        spinner_ = 0;
    }
    if (redTrans) {
        redTrans->Object().SetActive(false);
    }
}

}  // namespace lark::foundation
