/*
 * Recognises flicks and shows the selected character's large picture. The scroll handler feeds
 * drags to FlickRecogniser and raises OnFlicked; the renderer's own OnFlicked starts a slide that
 * ends in LoadImage for the next character. Loading goes from Fetch through OnPicture to
 * WaitForVoiceThenShow, which holds the picture back until the voice plays or five seconds pass.
 * characterAsset ties these delayed steps together: an answer or a wait whose id no longer matches
 * it is dropped.
 */
#include "closet/selection/character_portrait.h"

#include <algorithm>
#include <cmath>

#include "closet/selection/character_selection.h"
#include "closet/selection/selection_panels.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace lark::closet {
namespace {

using content::CharacterAsset;

// A voice that cannot be had must not keep the picture hidden for good.
constexpr double kVoiceWaitCeiling = 5;
// How far the portrait rises when there is no strip below the name block.
constexpr float kRiseWithoutStrip = 120;

}  // namespace

// ---- Flick recognition.

void FlickRecogniser::Begin(double time) {
    anchor_ = time;
    travel_ = 0;
    recent_.clear();
}

void FlickRecogniser::Forget(double now) {
    // The last move that leaves the window still marks where the window's movement began.
    while (!recent_.empty() && now - recent_.front().time > kSpeedWindow) {
        anchor_ = recent_.front().time;
        recent_.pop_front();
    }
}

void FlickRecogniser::Move(double time, float deltaX) {
    travel_ += deltaX;
    recent_.push_back({time, deltaX});
    Forget(time);
}

// Accepts a drag as a flick if it travelled far enough in total and was still fast in the window
// before release. A finger that rests before lifting has no samples left and gives no flick.
std::optional<FlickDirection> FlickRecogniser::End(double time) {
    Forget(time);
    if (recent_.empty() || std::abs(travel_) < kMinimumTravel * screenWidth_) {
        return std::nullopt;
    }
    float recent = 0;
    for (const Sample& sample : recent_) {
        recent += sample.deltaX;
    }
    const double speed = std::abs(recent) / std::max(time - anchor_, kShortestSpan);
    // The recent movement must also go the same way as the whole drag. If 300 to the right is
    // followed by a quick 100 back and the window holds just the return, travel_ is 200 but recent
    // is -100, so the drag is rejected.
    if (speed < kMinimumSpeed * screenWidth_ || (recent > 0) != (travel_ > 0)) {
        return std::nullopt;
    }
    return travel_ > 0 ? FlickDirection::Right : FlickDirection::Left;
}

void CharacterSelection_CharacterPortraitScrollHandler::OnBeginDrag(ui::PointerEventData&) {
    recogniser_.Begin(FrameTime().unscaledTime);
}

void CharacterSelection_CharacterPortraitScrollHandler::OnDrag(ui::PointerEventData& event) {
    recogniser_.Move(FrameTime().unscaledTime, event.delta.x);
}

void CharacterSelection_CharacterPortraitScrollHandler::OnEndDrag(ui::PointerEventData&) {
    const auto direction = recogniser_.End(FrameTime().unscaledTime);
    if (direction && isAbleToFlick) {
        OnFlicked.Invoke(*direction);
    }
}

// ---- The portrait.

void CharacterSelection_CharacterPortraitRenderer::OnCreate() {
    // Remembered once, so that OnOpened sets an offset from the laid-out position and reopening
    // does not add up.
    if (characterPortraitRT) {
        defaultPositionY_ = characterPortraitRT->anchoredPosition.y;
    }
    DestroyImage();
}

void CharacterSelection_CharacterPortraitRenderer::OnQuit() {
    foundation::Debug::Log("CharacterSelection_CharacterPortraitRenderer.OnQuit");
    DestroyImage();
}

bool CharacterSelection_CharacterPortraitRenderer::Shown() const {
    return renderer && renderer->Object().ActiveSelf() && renderer->picture;
}

void CharacterSelection_CharacterPortraitRenderer::Spinner(bool shown) {
    if (!loadingAnimation) {
        return;
    }
    if (shown) {
        // The animation starts on the change from hidden to shown, so repeated calls do not
        // restart it.
        if (!loadingAnimation->Object().ActiveSelf()) {
            loadingAnimation->Object().SetActive(true);
            loadingAnimation->RunAnimationRed();
        }
        // The spinner sits where the picture will be.
        ui::RectOf(loadingAnimation->Object()).anchoredPosition = {0, 0};
    } else {
        loadingAnimation->StopAnimationRed();
        loadingAnimation->Object().SetActive(false);
    }
}

void CharacterSelection_CharacterPortraitRenderer::OnOpened() {
    if (renderer) {
        ui::RectOf(renderer->Object()).anchoredPosition = {0, 0};
    }
    // Hiding the spinner first makes the Spinner(true) in LoadImage start its animation afresh.
    Spinner(false);
    LoadImage();
    if (characterPortraitRT) {
        const bool single = content::CharacterAssetList::Load().CharacterList.size() == 1;
        characterPortraitRT->anchoredPosition.y =
            single ? defaultPositionY_ - kRiseWithoutStrip : defaultPositionY_;
    }
}

// Loads the screen's current selection. Unlike the overload, it leaves the present picture up
// until the new one is ready.
void CharacterSelection_CharacterPortraitRenderer::LoadImage() {
    if (waitRoutine_ != 0) {
        StopRoutine(waitRoutine_);
        waitRoutine_ = 0;
    }
    Spinner(true);
    foundation::Debug::Log("CharacterSelection_CharacterPortraitRenderer.LoadImage()");
    CharacterSelection* screen = CharacterSelection::instance();
    characterAsset = screen ? screen->CurrentlySelectedCharacterAsset : std::nullopt;
    Fetch();
}

void CharacterSelection_CharacterPortraitRenderer::LoadImage(const CharacterAsset& character) {
    if (waitRoutine_ != 0) {
        StopRoutine(waitRoutine_);
        waitRoutine_ = 0;
    }
    Spinner(true);
    foundation::Debug::Log(
        "CharacterSelection_CharacterPortraitRenderer.LoadImage(CharacterAsset characterAsset)");
    // DestroyImage also clears characterAsset, so the new value is set after it. The argument must
    // not refer to that member, or it would be cleared before it is copied.
    DestroyImage();
    characterAsset = character;
    Fetch();
}

void CharacterSelection_CharacterPortraitRenderer::Fetch() {
    if (!characterAsset) {
        return;
    }
    Ref<CharacterSelection_CharacterPortraitRenderer> self(this);
    // The id is captured by value so that OnPicture can tell which character the answer belongs
    // to, even if the selection has changed since.
    const std::string id = characterAsset->characterID;
    content::DownloadManager::Instance().DownloadTexture2D(
        characterAsset->DefaultLive2DModelImageURL(),
        [self, id](content::Texture picture) {
            if (self) {
                self->OnPicture(id, std::move(picture));
            }
        },
        false, false, true, true, content::TempFilesManager::ImgsPath());
}

void CharacterSelection_CharacterPortraitRenderer::DestroyImage() {
    shown_.reset();
    if (renderer) {
        renderer->picture = {};
        renderer->Object().SetActive(false);
    }
    characterAsset.reset();
}

void CharacterSelection_CharacterPortraitRenderer::OnPicture(std::string id, content::Texture picture) {
    // An answer for a character no longer shown, or after the screen closed, is let go.
    if (!characterAsset || characterAsset->characterID != id) {
        return;
    }
    // A failed download ends here with the spinner still turning, except for the one character
    // whose picture SetPicture may then take from the bundled resources.
    if (!picture && id != CharacterAsset::CHARACTER_ID_EMBER) {
        return;
    }
    if (waitRoutine_ != 0) {
        StopRoutine(waitRoutine_);
    }
    waitRoutine_ = StartRoutine(WaitForVoiceThenShow(std::move(picture)));
}

Routine CharacterSelection_CharacterPortraitRenderer::WaitForVoiceThenShow(content::Texture picture) {
    const double began = FrameTime().unscaledTime;
    const std::string id = characterAsset ? characterAsset->characterID : std::string();
    co_await While([began, id] {
        CharacterSelection* screen = CharacterSelection::instance();
        const auto* voice = screen ? screen->onSelectAudioHandler.Get() : nullptr;
        // A clip still playing for the previous character does not count, so the voice handler's
        // id is compared too. The ceiling runs on unscaled time, so slowing game time does not
        // stretch it.
        const bool ready = CharacterSelection_OnSelectAudioHandler::CurrentPlayingAudioClip() && voice &&
                           voice->characterAsset && voice->characterAsset->characterID == id;
        return !ready && FrameTime().unscaledTime - began < kVoiceWaitCeiling;
    });
    // The character may have changed or been cleared during the wait, so the state is checked
    // again before use.
    if (!characterAsset || characterAsset->characterID != id || !renderer) {
        co_return;
    }
    Spinner(false);
    SetPicture(picture);
    // Cleared before the event, so that a handler calling LoadImage does not stop the routine it
    // is running in.
    waitRoutine_ = 0;
    OnPortraitImageLoadCompleted.Invoke(*characterAsset);
}

void CharacterSelection_CharacterPortraitRenderer::SetPicture(const content::Texture& picture) {
    Ref<Picture> shown;
    if (picture) {
        shown_ = picture;
        shown = Ref<Picture>(shown_.get());
    } else if (characterAsset) {
        shown = assets::Resources::Of(Engine()).LoadPicture(
            CharacterAsset::PortraitResourcePath(*characterAsset));
    }
    if (!shown || !viewPort) {
        return;
    }
    renderer->picture = shown;
    // The picture fills the viewport's height, keeps its shape, and shrinks to fit the width.
    const Vec2 view = viewPort->Size();
    // A square picture in a 1080 by 1600 viewport gets w = 1600 and scale 0.675, hence 1080 by
    // 1080; one of 1000 by 2000 gets 800 by 1600 and needs no scaling. A picture of zero height is
    // treated as square.
    const float h = view.y;
    const float w = shown->Height() > 0
                        ? h * static_cast<float>(shown->Width()) / static_cast<float>(shown->Height())
                        : h;
    const float scale = view.x < w ? view.x / w : 1.0f;
    auto& rect = ui::RectOf(renderer->Object());
    rect.sizeDelta = {w * scale, h * scale};
    rect.anchoredPosition = {0, 0};
    renderer->Object().SetActive(true);
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_CharacterPortraitRenderer::OnFlicked(FlickDirection direction) {
    // A flick during a slide is dropped, not queued, so that two slides do not move the same
    // objects.
    if (content::CharacterAssetList::Load().CharacterList.size() <= 1 || Sliding()) {
        return;
    }
    slideRoutine_ = StartRoutine(CharacterChangeRoutine(direction));
    if (CharacterSelection* screen = CharacterSelection::instance()) {
        if (screen->yoroshiidesuka) {
            screen->yoroshiidesuka->Deactivate();
        }
        if (screen->downloadData) {
            screen->downloadData->Deactivate();
        }
    }
}

Routine CharacterSelection_CharacterPortraitRenderer::CharacterChangeRoutine(FlickDirection direction) {
    OnCharacterChangeStarted.Invoke();
    const auto list = content::CharacterAssetList::Load().CharacterList;
    const float d = viewPort ? viewPort->Size().x : 0.0f;
    int idx = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (characterAsset && list[k].characterID == characterAsset->characterID) {
            idx = static_cast<int>(k);
        }
    }
    const bool right = direction == FlickDirection::Right;
    const int step = right ? -1 : 1;
    const int count = static_cast<int>(list.size());
    // Adding count before the second remainder handles a step back from the first entry, as C++
    // gives -1 % 5 = -1: a right flick at index 0 of 5 yields (-1 + 5) % 5 = 4. The division
    // relies on OnFlicked having checked that there are at least two characters.
    idx = ((idx + step) % count + count) % count;

    // The picture leaves on the flick's side while the spinner comes in from the other.
    const float pictureTarget = right ? d : -d;
    float pictureX = 0;
    float spinnerX = right ? -d : d;
    if (loadingAnimation) {
        loadingAnimation->Object().SetActive(true);
        loadingAnimation->RunAnimationRed();
        ui::RectOf(loadingAnimation->Object()).anchoredPosition = {spinnerX, 0};
    }
    // The speed covers the viewport's width in kSlideSeconds whatever the frame rate, and the min
    // below keeps the last step from overshooting. Without a viewport the distance is zero and the
    // loop is skipped.
    const float speed = std::abs(pictureTarget) / static_cast<float>(kSlideSeconds);
    while (std::abs(pictureX - pictureTarget) > 0.5f) {
        co_await NextFrame();
        const float move =
            std::min(speed * static_cast<float>(FrameTime().delta), std::abs(pictureTarget - pictureX));
        pictureX += right ? move : -move;
        spinnerX += right ? move : -move;
        if (renderer) {
            ui::RectOf(renderer->Object()).anchoredPosition.x = pictureX;
        }
        if (loadingAnimation) {
            ui::RectOf(loadingAnimation->Object()).anchoredPosition.x = spinnerX;
        }
        OwnerRuntime().MarkChanged();
    }
    const CharacterAsset next = list[static_cast<std::size_t>(idx)];
    if (renderer) {
        ui::RectOf(renderer->Object()).anchoredPosition = {0, 0};
    }
    // LoadImage runs before the event, so handlers find characterAsset and the spinner already set
    // for the new character.
    LoadImage(next);
    slideRoutine_ = 0;
    OnCharacterChangeFinished.Invoke(next);
}

}  // namespace lark::closet
