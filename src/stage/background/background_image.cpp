/*
 * Shows the background picture chosen for a character and remembers the choice in the save data,
 * one JSON record per character. LoadBackgroundImage takes the picture already in memory, then the
 * one on the phone, then the built-in default, and passes the result to Show, which scales it to
 * cover the canvas. The picture in memory is shared through currentlyUsed, which also keeps its
 * pixels alive while it is on screen. HaikeiAspectRatioFitter applies the same covering rule to a
 * picture in a smaller frame shaped like the screen.
 */
#include "stage/background/background_image.h"

#include <cmath>

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/s3.h"
#include "foundation/save_data/save_data.h"
#include "platform/assets/resources.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"

namespace lark::stage {
namespace {

// Has to match the length of kPictureExtension, because itemID cuts this many characters off the
// end.
constexpr std::size_t kExtensionLength = 4;  // ".jpg"
constexpr const char* kPictureExtension = ".jpg";
constexpr const char* kSharedFolder = "Shared";
constexpr const char* kAllCharacters = "all";

// Existing records are found by exactly this form, the key, an underscore and the character ID.
// Changing it would make stored choices unreachable.
std::string StoreKey(const std::string& characterID) {
    return std::string(BackgroundImage::KEY) + "_" + characterID;
}

}  // namespace

std::string BackgroundImage::CURRENT_CHARACTER_ID() {
    const auto character = content::CharacterAsset::CurrentCharacter();
    return character ? character->characterID : std::string();
}

// Works back from the stored file name to a catalogue item: "room.jpg" becomes "room", which is
// compared with each bundleName. A name too short to hold more than the extension, a missing item
// list or no match all give the default ID.
std::string BackgroundImage::itemID() {
    const std::string bundleID = GetCurrentHaikeiInfo(CURRENT_CHARACTER_ID()).bundleID();
    if (bundleID.size() > kExtensionLength) {
        const std::string name = bundleID.substr(0, bundleID.size() - kExtensionLength);
        if (auto items = content::ItemCatalog::GetAllItemDataByType<content::Haikei>()) {
            for (const auto& item : *items) {
                if (item->bundleName == name) {
                    return item->itemID;
                }
            }
        }
    }
    return kDefaultItemID;
}

// No record and an unreadable record give the same Failed() value, so callers need only test
// isFailed(). The unreadable text itself stays in the store.
content::HaikeiInfo BackgroundImage::GetCurrentHaikeiInfo(const std::string& characterID) {
    const std::string text = foundation::SaveData::Store().GetString(StoreKey(characterID));
    if (text.empty()) {
        return content::HaikeiInfo::Failed();
    }
    try {
        return FromJsonText<content::HaikeiInfo>(text);
    } catch (const JsonError& error) {
        log::Warning("BackgroundImage.GetCurrentHaikeiInfo - the stored record does not parse | {}",
                     error.what());
        return content::HaikeiInfo::Failed();
    }
}

void BackgroundImage::SetHaikeiInfo(const std::string& characterID, const content::HaikeiInfo& info) {
    foundation::SaveData::Store().SetString(StoreKey(characterID), ToJsonText(info));
}

void BackgroundImage::SetCurrentlyUseHaikeiTex2D(content::Texture picture) {
    if (currentlyUsed.Get() == picture) {
        return;
    }
    // The old picture's pixels go with its last holder; a shown raw image only keeps a Ref.
    currentlyUsed = std::move(picture);
}

void BackgroundImage::OnCreate() {
    instance = Ref<BackgroundImage>(this);
}

void BackgroundImage::OnStart() {
    LoadBackgroundImage(CURRENT_CHARACTER_ID());
}

void BackgroundImage::OnDestroy() {
    // A newer background may already have registered itself in OnCreate, so the instance is
    // cleared only while it still points to this one.
    if (instance.Get().Get() == this) {
        instance = Ref<BackgroundImage>();
    }
}

void BackgroundImage::LoadBackgroundImage(const std::string& characterID) {
    const content::HaikeiInfo info = GetCurrentHaikeiInfo(characterID);
    if (info.isFailed()) {
        // Without a usable record, a picture set through SetCurrentlyUseHaikeiTex2D still goes
        // before the default.
        if (const content::Texture& inUse = currentlyUsed.Get()) {
            Show(*inUse);
        } else {
            ShowDefault();
        }
        return;
    }
    // The phone's storage is read only when no picture is in memory. Storing a new record alone
    // does not change what is shown; the picture in use has to be set as well.
    if (!currentlyUsed.Get()) {
        currentlyUsed =
            content::DownloadManager::LoadTexture2DFromPhoneStorage(info.bundleID(), kPictureExtension);
    }
    if (!currentlyUsed.Get()) {
        log::Warning("BackgroundImage.LoadBackgroundImage - the stored picture is missing | {}",
                     info.bundleID());
        ShowDefault();
        // Marks the record as failed, so the next load goes to the default without looking for the
        // missing file again.
        SetHaikeiInfo(characterID, content::HaikeiInfo::Failed());
        return;
    }
    Show(*currentlyUsed.Get());
}

void BackgroundImage::ShowDefault() {
    Ref<Picture> builtIn =
        assets::Resources::Of(OwnerRuntime()).LoadPicture(std::string(kResourceFolder) + DEFAULT_HAIKEI);
    if (builtIn) {
        Show(*builtIn);
    } else if (effect) {
        // With no built-in picture either, the effect is emptied so that it does not keep showing
        // the previous one.
        effect->picture = Ref<Picture>();
    }
}

// Starts with the given object itself and walks up to the root. Callers that want only a canvas
// above them pass their parent.
ui::Canvas* BackgroundImage::GetCanvasRecursive(SceneObject& object) {
    for (SceneObject* at = &object; at; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<ui::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

// Fits the height first, then enlarges both sides if the width falls short. A 500 x 1000 picture
// on a 1000 x 1600 canvas becomes 800 x 1600, then grows by 1.25 to 1000 x 2000. A picture without
// area gives the canvas size, which avoids dividing by zero.
Vec2 BackgroundImage::CoverSize(Vec2 picture, Vec2 canvas) {
    if (picture.x <= 0 || picture.y <= 0) {
        return canvas;
    }
    Vec2 size{picture.x * canvas.y / picture.y, canvas.y};
    if (canvas.x > size.x) {
        const float grow = canvas.x / size.x;
        size = {size.x * grow, size.y * grow};
    }
    return size;
}

// Converts screen pixels to canvas units: 1080 x 1920 at a scale of 2 gives 540 x 960. The canvas
// is looked up once and kept; without one the scale counts as 1.
Vec2 BackgroundImage::CanvasSize() {
    if (!_myCanvas) {
        if (SceneObject* above = Object().Parent()) {
            _myCanvas = Ref<ui::Canvas>(GetCanvasRecursive(*above));
        }
    }
    const Vec2 screen = OwnerRuntime().Device().system->ScreenSize();
    const float scale = _myCanvas ? _myCanvas->ScaleFactor() : 1.0f;
    return {screen.x / scale, screen.y / scale};
}

void BackgroundImage::Show(Picture& picture) {
    if (!effect) {
        return;
    }
    effect->picture = Ref<Picture>(&picture);
    ui::RectTransform& rect = ui::RectOf(effect->Object());
    // With both anchors on the same point, sizeDelta is the full size of the picture, and whatever
    // exceeds the canvas is cut equally on opposite sides.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta =
        CoverSize({static_cast<float>(picture.Width()), static_cast<float>(picture.Height())}, CanvasSize());
}

// Bundles meant for all characters lie in a shared folder, so their prefix is replaced before the
// address is put together.
std::string HaikeiUrl(const content::Haikei& item) {
    const std::string character = content::AssetBundleManager::GetCharaterIDFromBundleName(item.bundleName);
    return content::S3::GetImageURL(item.bundleName, character == kAllCharacters ? kSharedFolder : character,
                                    kPictureExtension);
}

void HaikeiAspectRatioFitter::Activate() {
    if (frame) {
        frame->SetActive(true);
    }
    if (mask) {
        mask->SetActive(true);
    }
}

void HaikeiAspectRatioFitter::Deactivate() {
    if (frame) {
        frame->SetActive(false);
    }
    if (mask) {
        mask->SetActive(false);
    }
}

// Gives the frame the proportions of the screen, then sizes the picture to cover it. It does
// nothing without a parent or a canvas above it.
void HaikeiAspectRatioFitter::Resize() {
    if (!parent) {
        return;
    }
    if (!_myCanvas) {
        if (SceneObject* above = parent->Object().Parent()) {
            _myCanvas = Ref<ui::Canvas>(BackgroundImage::GetCanvasRecursive(*above));
        }
    }
    if (!_myCanvas) {
        return;
    }
    const Vec2 screen = OwnerRuntime().Device().system->ScreenSize();
    const Vec2 canvas{screen.x / _myCanvas->ScaleFactor(), screen.y / _myCanvas->ScaleFactor()};
    // The upper offset is negative when the frame is inset, hence the absolute value. On a 1000 x
    // 2000 canvas, offsets of -300 and 200 leave a height of 1500, and the width becomes 1500 /
    // 2000 * 1000 = 750.
    const float frameHeight = canvas.y - (std::fabs(parent->OffsetMax().y) + parent->OffsetMin().y);
    const float frameWidth = frameHeight / canvas.y * canvas.x;
    // The frame gets its width even when there is no picture yet.
    parent->sizeDelta.x = frameWidth;
    if (!image || !image->picture) {
        return;
    }
    const Picture& picture = *image->picture;
    Vec2 size{static_cast<float>(picture.Width()) * frameHeight / static_cast<float>(picture.Height()),
              frameHeight};
    // In a 750 x 1500 frame, a 1000 x 4000 picture is first 375 x 1500 and then doubles to 750 x
    // 3000, so no gap is left at the sides.
    if (size.x < frameWidth) {
        const float grow = frameWidth / size.x;
        size = {size.x * grow, size.y * grow};
    }
    ui::RectOf(image->Object()).sizeDelta = size;
}

}  // namespace lark::stage
