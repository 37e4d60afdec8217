/*
 * Runs the strip of character icons and fills the name block. LoadImage creates the icons from the
 * character list and records the slot positions; Init gives an icon its character and requests the
 * picture, which arrives later through OnPicture. A click goes through OnClick to
 * ActivateRingAndReposition, which moves the selection, respaces the neighbours and makes the
 * portrait load. order_ holds the icons from left to right, and wrapping moves an entry from one
 * end to the other, so order_ and the x positions have to change together. OnClosed empties this
 * state before a new load.
 */
#include "closet/selection/character_icons.h"

#include <algorithm>
#include <cmath>

#include "closet/selection/character_portrait.h"
#include "closet/selection/character_selection.h"
#include "closet/selection/selection_panels.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/widgets/lark_button.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace lark::closet {
namespace {

using content::CharacterAsset;

CharacterSelection* Screen() {
    return CharacterSelection::instance();
}

bool IsSelected(const CharacterAsset& character) {
    CharacterSelection* screen = Screen();
    return screen && screen->CurrentlySelectedCharacterAsset &&
           screen->CurrentlySelectedCharacterAsset->characterID == character.characterID;
}

}  // namespace

// ---- One icon.

CharacterSelection_CharacterIconContent& CharacterSelection_CharacterIconContent::Init(
    const content::CharacterAsset& character) {
    if (loadingAnimation) {
        loadingAnimation->StopAnimationRed();
        loadingAnimation->RunAnimationRed();
    }
    if (button) {
        Ref<CharacterSelection_CharacterIconContent> self(this);
        button->onClick.Subscribe([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
    if (characterAsset_) {
        foundation::Debug::LogWarning(
            "CharacterAssetはすでに初期化された！！二回目以降の初期化はできないです");
    } else {
        // The first character given is kept; a later Init logs a warning and goes on with the
        // stored one. Either way characterAsset_ holds a value from here on.
        characterAsset_ = character;
    }
    DownloadIconTexture2D();
    SetRing(IsSelected(*characterAsset_));
    if (exclamationMarkImage) {
        exclamationMarkImage->SetActive(foundation::SaveData::IsNeverSelectedCharacter(
            characterAsset_->characterID, characterAsset_->isNew));
    }
    return *this;
}

void CharacterSelection_CharacterIconContent::SetRing(bool on) {
    if (selectionRingImage) {
        selectionRingImage->colour = on ? ringImage_OnColor : ringImage_OffColor;
    }
}

void CharacterSelection_CharacterIconContent::SetSize(float size) {
    ui::RectOf(Object()).sizeDelta = {size, size};
}

float CharacterSelection_CharacterIconContent::X() const {
    return ui::RectOf(Object()).anchoredPosition.x;
}

void CharacterSelection_CharacterIconContent::SetX(float x) {
    ui::RectOf(Object()).anchoredPosition.x = x;
}

void CharacterSelection_CharacterIconContent::DownloadIconTexture2D() {
    if (!characterAsset_) {
        return;
    }
    Ref<CharacterSelection_CharacterIconContent> self(this);
    content::DownloadManager::Instance().DownloadTexture2D(
        characterAsset_->IconImageURL(),
        [self](content::Texture picture) {
            if (self) {
                self->OnPicture(std::move(picture));
            }
        },
        false, false, true, true, content::TempFilesManager::ImgsPath());
}

// Drops the owned texture together with the image's reference to it, so rawImage is not left
// pointing at a released picture.
void CharacterSelection_CharacterIconContent::ReleasePicture() {
    picture_.reset();
    if (rawImage) {
        rawImage->picture = {};
    }
}

void CharacterSelection_CharacterIconContent::OnPicture(content::Texture picture) {
    if (!rawImage || !characterAsset_) {
        return;
    }
    ReleasePicture();
    Ref<Picture> shown;
    if (picture) {
        // picture_ owns the downloaded texture and rawImage merely refers to it. A bundled picture
        // leaves picture_ empty, so HasPicture stays false even though the icon shows one.
        picture_ = std::move(picture);
        shown = Ref<Picture>(picture_.get());
    } else if (characterAsset_->characterID == CharacterAsset::CHARACTER_ID_EMBER) {
        shown =
            assets::Resources::Of(Engine()).LoadPicture(CharacterAsset::IconResourcePath(*characterAsset_));
    }
    if (!shown) {
        // The spinner keeps turning; a click on the icon asks again.
        return;
    }
    if (loadingAnimation) {
        loadingAnimation->StopAnimationRed();
    }
    rawImage->colour = kWhite;
    rawImage->picture = shown;
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_CharacterIconContent::OnClick() {
    CharacterSelection* screen = Screen();
    if (screen == nullptr || !screen->IsAbleToInteract()) {
        return;
    }
    if (screen->yoroshiidesuka && screen->yoroshiidesuka->IsActive()) {
        screen->yoroshiidesuka->Dismiss();
        screen->ShowDecideButton(true);
    }
    if (screen->downloadData && screen->downloadData->IsActive()) {
        screen->downloadData->Dismiss();
        screen->ShowDecideButton(true);
    }
    if (!rawImage || !rawImage->picture) {
        DownloadIconTexture2D();
    }
    // Ring, spacing and portrait are updated before the event, so its handlers see the new
    // selection in the strip. Wrapping comes after respacing, because that may push an end icon
    // past its limit.
    if (screen->characterIcon) {
        screen->characterIcon->ActivateRingAndReposition(*this);
        screen->characterIcon->UpdateIconPosition();
        screen->characterIcon->OnIconClickedEvent.Invoke(*this);
    }
}

// ---- The strip.

void CharacterSelection_CharacterIcons::OnCreate() {
    if (scrollRect) {
        Ref<CharacterSelection_CharacterIcons> self(this);
        scrollRect->onValueChanged.Subscribe([self](Vec2) {
            if (self) {
                self->UpdateIconPosition();
            }
        });
    }
    OnClosed();
}

std::vector<CharacterSelection_CharacterIconContent*> CharacterSelection_CharacterIcons::Icons() const {
    std::vector<CharacterSelection_CharacterIconContent*> icons;
    for (const auto& icon : order_) {
        if (icon) {
            icons.push_back(icon.Get());
        }
    }
    return icons;
}

float CharacterSelection_CharacterIcons::ScreenX(const CharacterSelection_CharacterIconContent& icon) const {
    return icon.X() + (content ? content->anchoredPosition.x : 0.0f);
}

// Builds the strip afresh. The completion event also fires when there is nothing to build, so
// listeners are not left waiting.
void CharacterSelection_CharacterIcons::LoadImage() {
    OnClosed();
    const auto list = content::CharacterAssetList::Load().CharacterList;
    const int n = static_cast<int>(list.size());
    if (!content || !characterIconContentTemplate || n == 0) {
        OnLoadImageProcessCompleted.Invoke();
        return;
    }
    content->anchoredPosition = {0, 0};
    if (scrollRect) {
        // Scrolling starts off and is turned on below for a strip wider than the canvas;
        // UpdateIconPosition reads this flag to decide whether to wrap.
        scrollRect->horizontal = false;
        scrollRect->StopMovement();
    }
    float x = kCanvasWidth / 2;
    int first = 0;
    if (n > 1) {
        const float total = IconWidth() * static_cast<float>(n) + kSpacing * static_cast<float>(n - 1);
        // Centres the row and steps in by half an icon, since x is an icon's centre. At the
        // default width of 180, six icons take 6 * 180 + 5 * 35 = 1255 and the first centre is 540
        // - 627.5 + 90 = 2.5; five take 1040, fit in 1080 and start at 110.
        x = x - total / 2 + IconWidth() / 2;
        if (total > kCanvasWidth) {
            if (scrollRect) {
                scrollRect->horizontal = true;
            }
            // Rotates the list so that the selection ends up in slot n - n / 2 - 1. With six
            // characters and index 1 selected, first is (1 + 3 + 1) % 6 = 5, the order is 5, 0, 1,
            // 2, 3, 4, and the selection stands in slot 2.
            int selected = 0;
            for (int k = 0; k < n; ++k) {
                if (IsSelected(list[static_cast<std::size_t>(k)])) {
                    selected = k;
                }
            }
            // The selected character lands in the middle slot.
            first = (selected + n / 2 + 1) % n;
        }
    }
    leftX_ = x;
    for (int slot = 0; slot < n; ++slot) {
        Ref<SceneObject> object =
            OwnerRuntime().Instantiate(*characterIconContentTemplate, &content->Object());
        auto* icon = object->GetComponent<CharacterSelection_CharacterIconContent>();
        icon->SetSize(IconWidth());
        icon->SetX(x);
        const CharacterAsset& character = list[static_cast<std::size_t>(first)];
        object->SetName(kIconNamePrefix + character.characterID);
        if (IsSelected(character)) {
            selected_ = Ref<CharacterSelection_CharacterIconContent>(icon);
            icon->SetSize(ActiveIconWidth());
        }
        icon->Init(character);
        order_.emplace_back(icon);
        object->SetActive(true);
        // The evenly spaced positions are stored before RepositionIcon widens the gaps;
        // OnCharacterChangeFinished puts an icon back on them.
        contentsDefaultPositionList_.push_back(x);
        first = (first + 1) % n;
        x += IconWidth() + kSpacing;
    }
    // x has gone one step past the last slot, so rightX_ is 2.5 + 6 * 215 = 1292.5 for six icons.
    // UpdateIconPosition takes it as the right limit.
    rightX_ = x;
    RepositionIcon();
    OnLoadImageProcessCompleted.Invoke();
    if (container) {
        container->SetActive(n > 1);
    }
}

// Gives the distance between two neighbouring centres. At the default width it is 35 + 180 = 215
// for plain icons, and 35 + 90 + 103.5 = 228.5 when one of them is the selected icon, which is 207
// wide.
float CharacterSelection_CharacterIcons::StepAfter(
    const CharacterSelection_CharacterIconContent* left,
    const CharacterSelection_CharacterIconContent* right) const {
    const CharacterSelection_CharacterIconContent* selected = selected_.Get();
    const bool large = selected != nullptr && (left == selected || right == selected);
    return kSpacing + (large ? IconWidth() / 2 + ActiveIconWidth() / 2 : IconWidth());
}

// Holds the selected icon still and lays the others outwards from it, since an icon's x depends on
// the neighbour just placed. Without a live selection the row stays as it is.
void CharacterSelection_CharacterIcons::RepositionIcon() {
    const auto icons = Icons();
    const auto at = std::find(icons.begin(), icons.end(), selected_.Get());
    if (at == icons.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(at - icons.begin());
    for (std::size_t k = index + 1; k < icons.size(); ++k) {
        icons[k]->SetX(icons[k - 1]->X() + StepAfter(icons[k - 1], icons[k]));
    }
    for (std::size_t k = index; k-- > 0;) {
        icons[k]->SetX(icons[k + 1]->X() - StepAfter(icons[k], icons[k + 1]));
    }
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_CharacterIcons::ActivateRingAndReposition(
    CharacterSelection_CharacterIconContent& icon) {
    if (CharacterSelection_CharacterIconContent* previous = selected_.Get(); previous && previous != &icon) {
        previous->SetRing(false);
        previous->SetSize(IconWidth());
    }
    icon.SetRing(true);
    icon.SetSize(ActiveIconWidth());
    // selected_ has to change before RepositionIcon, because StepAfter uses it to find the wider
    // gaps.
    selected_ = Ref<CharacterSelection_CharacterIconContent>(&icon);
    RepositionIcon();
    CharacterSelection* screen = Screen();
    if (screen && screen->portraitRenderer && icon.CharacterAsset()) {
        screen->portraitRenderer->LoadImage(*icon.CharacterAsset());
    }
}

// Wraps the row by moving an end icon to the other end, at most one per side in a call. Fewer than
// two icons, or a strip that does not scroll, are left alone.
void CharacterSelection_CharacterIcons::UpdateIconPosition() {
    if (order_.size() < 2 || !scrollRect || !scrollRect->horizontal) {
        return;
    }
    const float firstX = ScreenX(*order_.front());
    const float lastX = ScreenX(*order_.back());
    const float offset = content ? content->anchoredPosition.x : 0.0f;
    // The left limit is one full step outside the first slot: 2.5 - 35 - 180 = -212.5 for six
    // icons of the default width.
    if (firstX < leftX_ - kSpacing - IconWidth()) {
        Ref<CharacterSelection_CharacterIconContent> moved = order_.front();
        order_.erase(order_.begin());
        // The moved icon is out of order_ by now, so back() is its new left neighbour. The step is
        // counted from lastX on the screen and the scroll offset is taken off again, as SetX wants
        // a position inside content.
        const float step = StepAfter(order_.back().Get(), moved.Get());
        moved->SetX(lastX + step - offset);
        order_.push_back(moved);
    }
    if (lastX > rightX_) {
        Ref<CharacterSelection_CharacterIconContent> moved = order_.back();
        order_.pop_back();
        const float step = StepAfter(moved.Get(), order_.front().Get());
        moved->SetX(ScreenX(*order_.front()) - step - offset);
        order_.insert(order_.begin(), moved);
    }
}

// Moves the strip's selection to the given character: its icon goes to the stored position of its
// current slot, the neighbours follow, and the row shifts if the icon would be cut off. A
// character without an icon changes nothing.
void CharacterSelection_CharacterIcons::OnCharacterChangeFinished(const CharacterAsset& character) {
    const auto icons = Icons();
    for (std::size_t slot = 0; slot < icons.size(); ++slot) {
        CharacterSelection_CharacterIconContent* icon = icons[slot];
        if (!icon->CharacterAsset() || icon->CharacterAsset()->characterID != character.characterID) {
            continue;
        }
        if (slot < contentsDefaultPositionList_.size()) {
            icon->SetX(contentsDefaultPositionList_[slot]);
        }
        ActivateRingAndReposition(*icon);
        if (scrollRect) {
            scrollRect->StopMovement();
        }
        // Keep the selected icon, ring included, on the screen.
        const float left = ScreenX(*icon) - ActiveIconWidth() / 2;
        const float right = ScreenX(*icon) + ActiveIconWidth() / 2;
        // Half the difference between ring and icon is how far the ring sticks out on one side.
        // With no scroll offset, an icon in the last of six slots has its right edge at 1077.5 +
        // 103.5 = 1181, so the row moves left by 101 plus that margin.
        const float ring =
            icon->selectionRing ? std::abs(icon->selectionRing->sizeDelta.x - ActiveIconWidth()) / 2 : 0.0f;
        float shift = 0;
        if (left < 0) {
            shift = std::abs(left) + ring;
        } else if (right > kCanvasWidth) {
            shift = -((right - kCanvasWidth) + ring);
        }
        if (shift != 0) {
            for (CharacterSelection_CharacterIconContent* each : icons) {
                each->SetX(each->X() + shift);
            }
        }
        UpdateIconPosition();
        return;
    }
}

void CharacterSelection_CharacterIcons::SetIconsInteractable(bool interactable) {
    for (CharacterSelection_CharacterIconContent* icon : Icons()) {
        if (icon->button) {
            icon->button->SetInteractable(interactable);
        }
    }
}

void CharacterSelection_CharacterIcons::OnClosed() {
    for (CharacterSelection_CharacterIconContent* icon : Icons()) {
        icon->ReleasePicture();
        icon->Object().SetActive(false);
        OwnerRuntime().Destroy(icon->Object());
    }
    order_.clear();
    selected_ = {};
    contentsDefaultPositionList_.clear();
}

// ---- The name block.

std::string CharacterSelection_CharacterAndSeiyuuName::GetCharacterAndSeiyuuName(
    const CharacterAsset& character) {
    return character.CharacterName() + "\n(CV:" + character.AtcorName() + ")";
}

void CharacterSelection_CharacterAndSeiyuuName::OnCreate() {
    DisableText();
    // Read once at creation; OnOpened works from this value, so repeated openings do not add up
    // the drop.
    defaultPositionY_ = ui::RectOf(Object()).anchoredPosition.y;
}

void CharacterSelection_CharacterAndSeiyuuName::OnOpened() {
    auto& rect = ui::RectOf(Object());
    // With exactly one character LoadImage hides the strip, so the block moves down; an empty list
    // keeps the default position.
    const bool single = content::CharacterAssetList::Load().CharacterList.size() == 1;
    rect.anchoredPosition.y = single ? defaultPositionY_ - kDropWithoutStrip : defaultPositionY_;
}

void CharacterSelection_CharacterAndSeiyuuName::Fill(const CharacterAsset& character) {
    EnableText();
    if (characterNameAndSeiyuuName) {
        characterNameAndSeiyuuName->text = GetCharacterAndSeiyuuName(character);
    }
    if (characterInformation) {
        characterInformation->text = character.CharacterDescription();
    }
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_CharacterAndSeiyuuName::EnableText() {
    if (characterNameAndSeiyuuName) {
        characterNameAndSeiyuuName->Object().SetActive(true);
    }
    if (characterInformation) {
        characterInformation->Object().SetActive(true);
    }
}

void CharacterSelection_CharacterAndSeiyuuName::DisableText() {
    if (characterNameAndSeiyuuName) {
        characterNameAndSeiyuuName->Object().SetActive(false);
    }
    if (characterInformation) {
        characterInformation->Object().SetActive(false);
    }
}

}  // namespace lark::closet
