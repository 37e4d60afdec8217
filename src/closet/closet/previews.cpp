/*
 * Runs the two confirmation panels that stand between a tile and a change: one downloads a costume
 * and passes it to the costume panel, the other previews a background, stores it and goes to the
 * home screen. Both work through callbacks that may arrive late, so each panel counts its openings
 * in opening_, and a preview callback acts just when its number is still current. Both take their
 * item from selectedItemData, which must be set before OpenPanel. Leaving by No runs the override
 * action if there is one and otherwise returns to the base panel.
 */
#include "closet/closet/previews.h"

#include <cmath>

#include "closet/closet/closet_manager.h"
#include "closet/closet/selection.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_switch.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/sound/sound_controller.h"
#include "platform/core/text.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "stage/background/background_image.h"
#include "stage/background/haikei_updater.h"
#include "stage/live2d/live2d_main.h"
#include "stage/menu/menu_manager.h"

namespace lark::closet::wardrobe {

namespace {

using foundation::BackButton;

constexpr float kBytesPerSecond = 395264.0f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr double kBytesPerMegaByte = 1024.0 * 1024.0;
// The scene name reported to analytics for a background change; it is not a scene that gets
// loaded.
constexpr const char* kHaikeiChangeScene = "背景変更画面";
// How long the character question may stand before the background panel stops waiting on it.
constexpr double kQuestionCeiling = 600;

// Switches the spinner's object and its animation together. A missing spinner is ignored, so
// callers need no test of their own.
void Spin(const Ref<foundation::LoadingAnimation>& spinner, bool on) {
    if (!spinner) {
        return;
    }
    spinner->Object().SetActive(on);
    if (on) {
        spinner->RunAnimationRed();
    } else {
        spinner->StopAnimationRed();
    }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

bool English() {
    return foundation::SaveData::UserSettings::LanguageSetting::menuHyouji() == 1;
}

}  // namespace

// Builds the size and time lines. 10 MB is 10485760 bytes, about 26.5 seconds at the assumed rate,
// rounded up to 27. 30 MB takes about 79.6 seconds, which is over a minute and is cut down to 1
// minute. Exactly 60 seconds is still given in seconds.
DownloadFileText DownloadFileTexts(std::int64_t size, bool english) {
    // The byte count is a single-precision value first, as the estimate has always been made.
    const float seconds = static_cast<float>(size) / kBytesPerSecond;
    std::string time;
    if (seconds > kSecondsPerMinute) {
        const int minutes = static_cast<int>(seconds / kSecondsPerMinute);
        time = english ? fmt::format("About {0} minutes", minutes) : fmt::format("約 {0} 分", minutes);
    } else {
        const int rounded = static_cast<int>(std::ceil(seconds));
        time = english ? fmt::format("About {0} second", rounded) : fmt::format("約 {0} 秒", rounded);
    }
    const std::string megaBytes = fmt::format("{:.2f} MB", static_cast<double>(size) / kBytesPerMegaByte);
    return {(english ? "File Size:" : "ダウンロードサイズ:") + megaBytes,
            (english ? "Download Time:" : "ダウンロード時間:") + time};
}

// ---- The costume download panel.

void CostumeDownloadConfirmation::OnCreate() {
    singleton_ = Ref<CostumeDownloadConfirmation>(this);
}

void CostumeDownloadConfirmation::OnStart() {
    // Remembers the image's laid-out offsets before ResizeCanvas first changes them. They are
    // static and recorded once, so a panel created later does not take an already resized image
    // for the original.
    if (!OriginOffsets.Get() && modelCostume) {
        ui::RectTransform& rect = ui::RectOf(modelCostume->Object());
        OriginOffsets = Offsets{rect.OffsetMax(), rect.OffsetMin()};
    }
}

void CostumeDownloadConfirmation::OnDestroy() {
    if (singleton_.Get().Get() == this) {
        singleton_ = nullptr;
    }
    ReleasePreview();
}

void CostumeDownloadConfirmation::OnDisable() {
    ReleasePreview();
}

// The image lets go of the picture before the texture is released, so that it does not refer to
// one that is gone. Called on disable, on destroy and after a finished download; repeating it does
// no harm.
void CostumeDownloadConfirmation::ReleasePreview() {
    if (modelCostume) {
        modelCostume->picture = nullptr;
        modelCostume->Object().SetActive(false);
    }
    preview_.reset();
}

void CostumeDownloadConfirmation::ShowQuestion(bool shown) {
    SetActive(ButtonYes_DataDownloadConfirmation, shown);
    SetActive(ButtonNo_DataDownloadConfirmation, shown);
    SetActive(Message_DataDownloadConfirmation, shown);
    SetActive(Message_DataSizeConfirmation, shown);
}

void CostumeDownloadConfirmation::OpenPanel() {
    // Makes callbacks of earlier openings stale. If the panel was opening 3 and is opened again as
    // 4, a picture that was requested by 3 is dropped on arrival.
    ++opening_;
    const auto costume = selectedItemData.Get();
    if (nameTag) {
        // The name on the tapped tile comes first; the item's own name serves when the panel was
        // opened without a tile.
        if (auto* tile = Selection::selectedSelection.Get().Get()) {
            nameTag->text = tile->itemName;
        } else if (costume) {
            nameTag->text = costume->ItemName();
        }
    }
    // The question stays hidden until the download size is known; SetUI2DownloadFileConfirmation
    // shows it.
    ShowQuestion(false);
    Spin(LoadingAnimation, true);
    if (!costume) {
        return;
    }
    Ref<CostumeDownloadConfirmation> self(this);
    const int opening = opening_;
    content::DownloadManager::Instance().DownloadSprite(
        costume->live2DSpriteURL,
        [self, opening](content::Texture texture) {
            if (!self || self->opening_ != opening || !self->IsActiveAndEnabled()) {
                return;
            }
            // The spinner stops before the texture is tested, so a failed picture does not leave
            // it turning.
            Spin(self->LoadingAnimation, false);
            if (!texture || !self->modelCostume) {
                return;
            }
            // Stored before use, because the image below refers to the picture through preview_,
            // which has to hold it for as long as it is shown.
            self->preview_ = std::move(texture);
            ChangeCostume::ResizeCanvas(*self->preview_, ui::RectOf(self->modelCostume->Object()),
                                        ui::RectOf(self->Object()).Size(), OriginOffsets.Get());
            self->modelCostume->picture = Ref<Picture>(self->preview_.get());
            self->modelCostume->Object().SetActive(true);
            self->OwnerRuntime().MarkChanged();
        },
        false, false);
    // The costume that the stage is wearing is left alone. For another one, two unloads are
    // arranged: the main bundle goes once both this panel and the costume panel are left and the
    // stage has not put it on, the bundle with the extra suffix as soon as this panel is left.
    if (stage::Live2DMain::ActiveLive2DCostume() != costume->bundleName) {
        const std::string bundle = costume->bundleName;
        Closet_AssetBundleUnloader::UnloadAssetBundleAfterLeavingChangeCostumeScreen(
            [self, bundle] {
                // Looked up anew at each test, since the costume panel may appear or be destroyed
                // while the unload is waiting.
                ChangeCostume* change = ChangeCostume::singleton();
                return (!self || !self->IsActiveAndEnabled()) && !(change && change->IsActiveAndEnabled()) &&
                       stage::Live2DMain::ActiveLive2DCostume() != bundle;
            },
            bundle);
        Closet_AssetBundleUnloader::UnloadAssetBundleAfterLeavingChangeCostumeScreen(
            [self] { return !self || !self->IsActiveAndEnabled(); }, bundle + Selection::extraExtention);
    }
}

void CostumeDownloadConfirmation::ShowDownloadDataConfirmation() {
    // Arms the Yes button, whose handler does nothing while this is false.
    isDownloadScreen = true;
    SetActive(ItemTitle, true);
    const auto costume = selectedItemData.Get();
    if (!costume) {
        return;
    }
    const std::string address =
        content::S3::GetURL(costume->bundleName, costume->characterID, content::S3::Address::Live2D);
    Ref<CostumeDownloadConfirmation> self(this);
    const int opening = opening_;
    // Shared by the callbacks below. An answer counts just while the panel exists, is on screen,
    // is at the same opening and still has its question pending; after Yes or No it is ignored.
    auto current = [self, opening] {
        return self && self->opening_ == opening && self->isDownloadScreen && self->IsActiveAndEnabled();
    };
    // The size and the bundle's record are requested side by side and may arrive in either order.
    // The size alone brings up the question, so Yes can be pressed before the record is there,
    // which DownloadLive2DData allows for.
    content::DownloadManager::Instance().GetDownloadFileSize(address, [self, current](std::int64_t size) {
        if (!current()) {
            return;
        }
        if (size < 0) {
            // A size that could not be learnt is not offered as a download of nothing.
            Spin(self->LoadingAnimation, false);
            content::DownloadFailed::Instance().Open(
                [self, current] {
                    if (current()) {
                        self->ShowDownloadDataConfirmation();
                    }
                },
                [self, current] {
                    // Declining the retry counts as pressing No, so the player leaves the panel
                    // instead of facing a question without a size.
                    if (current()) {
                        self->OnClick_ButtonNo_DataDownloadConfirmation();
                    }
                });
            return;
        }
        self->SetUI2DownloadFileConfirmation(size);
    });
    content::DownloadManager::Instance().DownloadAssetBundleInfo(
        address, [self, current](content::AssetBundleInfo info) {
            if (current()) {
                self->selectedItemDataInfo = std::move(info);
            }
        });
}

void CostumeDownloadConfirmation::SetUI2DownloadFileConfirmation(std::int64_t size) {
    Spin(LoadingAnimation, false);
    SetDownloadFileText(size);
    ShowQuestion(true);
    ChangeCostume::PlayDownloadShimasuka(selectedItemData.Get());
    OwnerRuntime().MarkChanged();
}

void CostumeDownloadConfirmation::SetDownloadFileText(std::int64_t size) {
    const DownloadFileText texts = DownloadFileTexts(size, English());
    if (downloadFileSize) {
        downloadFileSize->text = texts.size;
    }
    if (downloadEstimateTime) {
        downloadEstimateTime->text = texts.time;
    }
}

void CostumeDownloadConfirmation::OnClick_ButtonYes_DataDownloadConfirmation() {
    if (!isDownloadScreen) {
        return;
    }
    // Cleared before the routine starts, so a second tap on Yes does not begin a second download.
    // The routine sets it again if the player gives up on a failed attempt.
    isDownloadScreen = false;
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    StartRoutine(DownloadLive2DData());
}

Routine CostumeDownloadConfirmation::DownloadLive2DData() {
    // The answers land in shared state: the download service and the notice outlive this panel.
    struct Attempt {
        // A fresh record is made for each pass of the loop, so a late answer to an earlier attempt
        // cannot mark the current one as completed.
        bool completed = false;
        bool failed = false;
        bool answered = false;
        bool retry = false;
    };
    static constexpr double kRecordWait = 10;
    while (true) {
        auto attempt = std::make_shared<Attempt>();
        // Yes may come before the record; it is awaited for a while, then the attempt fails.
        const double began = OwnerRuntime().Time().unscaledTime;
        // Counts unscaled time, so a changed or stopped game clock does not stretch the ten
        // seconds. The wait ends as soon as the record has arrived.
        co_await While([this, began] {
            return selectedItemDataInfo.IsEmpty() && OwnerRuntime().Time().unscaledTime - began < kRecordWait;
        });
        content::DownloadManager::Instance().DownloadAssetBundle(
            selectedItemDataInfo,
            [attempt](content::DownloadAssetBundleCallback result) {
                attempt->completed = true;
                attempt->failed = !result.isSuccessful;
            },
            true, false);
        co_await While([attempt] { return !attempt->completed; });
        if (!attempt->failed) {
            DownloadFinishCallback();
            co_return;
        }
        content::DownloadFailed::Instance().Open(
            [attempt] {
                attempt->retry = true;
                attempt->answered = true;
            },
            [attempt] { attempt->answered = true; });
        // The routine rests here until the notice is answered. Retry goes round the loop with the
        // record it already has; closing the notice ends the routine.
        co_await While([attempt] { return !attempt->answered; });
        if (!attempt->retry) {
            // The panel stays as it was: its No still works, and Yes may try again.
            isDownloadScreen = true;
            co_return;
        }
    }
}

void CostumeDownloadConfirmation::DownloadFinishCallback() {
    ShowQuestion(false);
    ReleasePreview();
    // The item and the override action are handed over before the panel is switched, so that the
    // costume panel finds both when it comes up. The action is moved rather than copied: from here
    // on the costume panel is the one to run it.
    ChangeCostume::selectedItemData = selectedItemData.Get();
    if (auto action = overrideBackButtonAction.Get()) {
        ChangeCostume::overrideBackButtonAction = action;
        overrideBackButtonAction = nullptr;
    }
    ClosetManager::SetPanel(ClosetManager::PanelSwitch::ChangeCostume);
    if (const auto costume = selectedItemData.Get()) {
        // Let go here because the download is over; OpenPanel arranged the same unload for the
        // case where the panel is left without one.
        content::AssetBundleManager::Unload(costume->bundleName + Selection::extraExtention, false, false);
    }
    ChangeCostume::PlayKigaemasuka();
    // This panel's entry leaves the back stack first and the costume panel's No is pushed after
    // it, so the back key then answers for the panel on screen.
    BackButton::Instance().PoppinParty();
    if (auto* change = ChangeCostume::singleton()) {
        BackButton::Instance().Push(LARK_METHOD(change, ChangeCostume, OnClick_No));
    }
}

void CostumeDownloadConfirmation::OnClick_ButtonNo_DataDownloadConfirmation() {
    isDownloadScreen = false;
    // Turns away a picture, a size or a record that is still on its way, so that it cannot alter
    // the panel after it was left.
    ++opening_;
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    if (auto action = overrideBackButtonAction.Get()) {
        // Cleared before the call, so the action may set a new override, and so this one does not
        // run again at a later closing.
        overrideBackButtonAction = nullptr;
        action();
    } else {
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::Base);
    }
    BackButton::Instance().PoppinParty(
        LARK_METHOD(this, CostumeDownloadConfirmation, OnClick_ButtonNo_DataDownloadConfirmation));
    // The routine behind Yes waits while the record is empty. Emptying it here keeps the next
    // costume from being downloaded with the record of this one.
    selectedItemDataInfo = content::AssetBundleInfo::Empty();
}

// ---- The background panel.

std::string HaikeiChangeConfirmation::HaikeiURL(const content::Haikei& item) {
    // The same address as the stage's, so that the stored choice and the picture shown at home
    // agree: the folder is the owner named in the bundle, not the item's character.
    return stage::HaikeiUrl(item);
}

void HaikeiChangeConfirmation::OpenPanel(Selection& tile) {
    ++opening_;
    BackButton::Instance().Push(LARK_METHOD(this, HaikeiChangeConfirmation, OnClick_ButtonNo_Confirmation));
    if (nameTag) {
        nameTag->text = tile.itemName;
    }
    Spin(LoadingAnimation, true);
    if (haikeiImage) {
        // The previous picture is taken down at once, so that it is not seen under the new item's
        // name while the new one loads.
        haikeiImage->picture = nullptr;
        haikeiImage->Object().SetActive(false);
    }
    selection = Ref<Selection>(&tile);
    InitHaikei();
}

void HaikeiChangeConfirmation::SetPanelToChangeHaikei() {
    SetActive(headerTitle_item, true);
    SetActive(changeConfirmationMessage, true);
    SetActive(buttons, true);
}

// Lowers the touch block if the manager is still there. InitHaikei raises the block, so its
// failing branches, which show no picture, have to call this or the screen would stay locked.
void HaikeiChangeConfirmation::Unblock() {
    if (auto* manager = ClosetManager::singleton()) {
        manager->RaycastBlock(false);
    }
}

void HaikeiChangeConfirmation::InitHaikei() {
    if (auto* manager = ClosetManager::singleton()) {
        manager->RaycastBlock(true);
    }
    // Starts as failed, so that a background found for the item before cannot be applied if this
    // request brings nothing. ChangeHaikei refuses a failed record.
    haikeiInfo = content::HaikeiInfo::Failed();
    const auto item = selectedItemData.Get();
    if (!item) {
        Unblock();
        return;
    }
    Ref<HaikeiChangeConfirmation> self(this);
    const int opening = opening_;
    content::DownloadManager::Instance().DownloadAndGetHaikeiInfo(
        HaikeiURL(*item), [self, opening](content::HaikeiInfo info) {
            // A stale answer returns without lifting the block: it may belong to the newer opening
            // by now, and No lifts its own.
            if (!self || self->opening_ != opening) {
                return;
            }
            self->InitHaikeiCallback(std::move(info));
        });
}

void HaikeiChangeConfirmation::InitHaikeiCallback(content::HaikeiInfo info) {
    haikeiInfo = std::move(info);
    if (haikeiInfo.isFailed()) {
        Unblock();
        return;
    }
    // Comes before the preview is loaded, so that a device short of memory need not hold two full
    // backgrounds at once.
    DestroyVeryBigHaikeiOn1GBMemoryDevice();
    const auto item = selectedItemData.Get();
    Ref<HaikeiChangeConfirmation> self(this);
    const int opening = opening_;
    auto show = [self, opening](content::Texture texture) {
        if (!self || self->opening_ != opening) {
            return;
        }
        if (!texture) {
            self->Unblock();
            return;
        }
        self->ShowTexture(std::move(texture));
    };
    const std::string url = HaikeiURL(*item);
    using Result = stage::HaikeiUpdater::AddHaikeiInfoResult;
    // A result other than Nothing means the record is new or has changed, so the picture is
    // downloaded again. Nothing leads to the cached file below.
    if (stage::HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(haikeiInfo) != Result::Nothing) {
        content::DownloadManager::Instance().DownloadSprite(url, show, false, true);
        return;
    }
    // Unchanged since it was seen in this run: the picture comes from the file cache.
    content::TempFilesManager::LoadTextureWithHostWebRequest(
        item->bundleName + ".jpg", [show, url](content::Texture cached) {
            // The cached file may be missing or unreadable even for a known background, so the
            // download serves as the fallback.
            if (cached) {
                show(std::move(cached));
            } else {
                content::DownloadManager::Instance().DownloadSprite(url, show, false, true);
            }
        });
}

void HaikeiChangeConfirmation::DestroyVeryBigHaikeiOn1GBMemoryDevice() {
    const device::System* system = OwnerRuntime().Device().system;
    // Acts just when a background is in use, the device reports its memory and that is at most
    // kSmallMemoryMb. Without a system to ask, the picture is kept.
    if (stage::BackgroundImage::CurrentlyUseHaikeiTex2D() && system &&
        system->SystemMemoryMb() <= kSmallMemoryMb) {
        stage::BackgroundImage::SetCurrentlyUseHaikeiTex2D(nullptr);
    }
}

void HaikeiChangeConfirmation::ShowTexture(content::Texture texture) {
    preview_ = std::move(texture);
    if (haikeiImage) {
        haikeiImage->picture = Ref<Picture>(preview_.get());
        haikeiImage->Object().SetActive(true);
    }
    // A height of zero would make the division meaningless, so the fitter then keeps its old
    // ratio. 1920 by 1080 gives about 1.78; the casts prevent integer division, which would give
    // 1.
    if (haikeiAspectRatioFitter && preview_->Height() > 0) {
        haikeiAspectRatioFitter->aspectRatio =
            static_cast<float>(preview_->Width()) / static_cast<float>(preview_->Height());
    }
    DeactivateLoadingAnimation();
    OwnerRuntime().MarkChanged();
}

// The spinner and the touch block end together, once the picture is on screen.
void HaikeiChangeConfirmation::DeactivateLoadingAnimation() {
    Spin(LoadingAnimation, false);
    Unblock();
}

void HaikeiChangeConfirmation::OnDisable() {
    if (haikeiImage) {
        haikeiImage->picture = nullptr;
    }
    preview_.reset();
    // A picture that arrives after the panel was hidden is dropped, so it does not take up memory
    // again.
    ++opening_;
}

void HaikeiChangeConfirmation::OnClick_ButtonYes_Confirmation() {
    const auto item = selectedItemData.Get();
    if (!item) {
        return;
    }
    if (auto* manager = ClosetManager::singleton()) {
        // Raised before the routine starts, so no second tap can get in while the character change
        // is being settled.
        manager->RaycastBlock(true);
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    StartRoutine(ChangeHaikeiRoutine());
}

Routine HaikeiChangeConfirmation::ChangeHaikeiRoutine() {
    const auto item = selectedItemData.Get();
    auto ended = std::make_shared<bool>(false);
    Ref<HaikeiChangeConfirmation> self(this);
    const int opening = opening_;
    // A background belongs to a character, so that character is made current first. The first
    // callback goes on to the background; the second marks the attempt as ended and frees the
    // screen.
    content::ClosetCharacterChanger::TryChangeCharacter(
        item->characterID,
        [self, opening] {
            if (self && self->opening_ == opening) {
                self->ChangeHaikei();
            }
        },
        [self, ended] {
            *ended = true;
            if (self) {
                self->Unblock();
            }
        });
    // The change may also end with its download declined or failed, which it does not report:
    // once its question has gone the block is lifted, and the change still lands if it completes.
    const double began = OwnerRuntime().Time().unscaledTime;
    co_await While([this, began] {
        auto* message = content::CharacterChangeMessage::instance();
        return message && message->IsOpen() && OwnerRuntime().Time().unscaledTime - began < kQuestionCeiling;
    });
    // The block is lifted just when nobody else is in charge of it: the attempt has not reported
    // its end, the closet is still the active scene, and ChangeHaikei has not begun, since from
    // then on it needs the block until the home screen loads.
    if (!*ended && OwnerRuntime().ActiveScene().Name() == kClosetScene && !changing_) {
        Unblock();
    }
}

void HaikeiChangeConfirmation::ChangeHaikei() {
    if (auto* manager = ClosetManager::singleton()) {
        // Raised again because the routine may have lifted it while the character was still
        // downloading.
        manager->RaycastBlock(true);
    }
    if (haikeiInfo.isFailed()) {
        Unblock();
        return;
    }
    // Tells ChangeHaikeiRoutine to leave the block alone. It is set after the test for a failed
    // record, so that branch does not leave it raised.
    changing_ = true;
    // Read here, after the character change, so the background is stored for the character who is
    // now current and not for the one before.
    const std::string character = stage::BackgroundImage::CURRENT_CHARACTER_ID();
    auto sendAnalytics = [] {
        auto& analytics = foundation::FirebaseData_ContentChangeData::Instance();
        analytics.SceneName_After = kHaikeiChangeScene;
        if (analytics.SetContentChangeData()) {
            foundation::FirebaceDataSend::DataSend("ContentChangeData");
        }
    };
    // Choosing the background already in use still sends the analytics and goes home, but stores
    // and loads nothing.
    if (haikeiInfo == stage::BackgroundImage::GetCurrentHaikeiInfo(character)) {
        sendAnalytics();
        GoToHomeScreen();
        return;
    }
    Spin(LoadingAnimation, true);
    // Stored before the picture is loaded, so the choice holds even when the load gives no
    // texture.
    stage::BackgroundImage::SetHaikeiInfo(character, haikeiInfo);
    sendAnalytics();
    // The home screen is reached however the picture's load ends; it shows what was stored.
    stage::HaikeiUpdater::LoadHaikeiInfoAndSaveTexture2DToStorage(haikeiInfo, [](content::Texture texture) {
        stage::BackgroundImage::SetCurrentlyUseHaikeiTex2D(std::move(texture));
        GoToHomeScreen();
    });
}

void HaikeiChangeConfirmation::GoToHomeScreen() {
    stage::MenuManager::menuActive = false;
    if (auto* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene(kHomeScene);
    } else {
        // Without the loader the scene is loaded straight from the runtime, so the player is not
        // left behind a raised block.
        Runtime::Current().LoadScene(kHomeScene);
    }
    // The entries on the stack point to handlers of closet panels, which have no meaning on the
    // home screen.
    BackButton::Instance().ClearStack();
}

void HaikeiChangeConfirmation::OnClick_ButtonNo_Confirmation() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    // Raised before leaving, so a record or picture still loading finds its number outdated and
    // cannot show itself.
    ++opening_;
    if (auto action = overrideBackButtonAction.Get()) {
        overrideBackButtonAction = nullptr;
        action();
    } else {
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::Base);
    }
    // Needed on both ways out, because No may be reached through the back stack while InitHaikei's
    // block is still up, and the late answer will not lift it.
    Unblock();
    BackButton::Instance().PoppinParty(
        LARK_METHOD(this, HaikeiChangeConfirmation, OnClick_ButtonNo_Confirmation));
}

}  // namespace lark::closet::wardrobe
