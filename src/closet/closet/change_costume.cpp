/*
 * Runs the panel that previews one costume and puts it on. Activate shows the selected costume;
 * OnClick_Yes obtains its bundle and leads through TryChangeActiveCostume to ChangeActiveCostume;
 * OnClick_No leaves the panel and also serves failed downloads. These steps share the static
 * selectedItemData, which must be set before Activate, and busy_, which keeps a second Yes from
 * starting another run. Callbacks that may come late hold a Ref to the panel and test it first.
 * The voice functions are static, since the panel may be gone by the time they run.
 */
#include "closet/closet/change_costume.h"

#include <cmath>

#include "closet/closet/closet_manager.h"
#include "closet/closet/selection.h"
#include "closet/selection/character_selection.h"
#include "content/characters/character_switch.h"
#include "content/download/download_manager.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "settings/news/notification_panel.h"
#include "settings/profile/user_setting.h"
#include "stage/live2d/live2d_main.h"
#include "stage/menu/menu_manager.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/speech/speech_recognizer.h"
#include "stage/talk/talk_manager2.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::closet::wardrobe {

namespace {

using foundation::BackButton;
using foundation::Debug;

constexpr const char* kCostumeChangeScene = "コスチューム変更画面";
// How many back-button entries ChangeActiveCostume removes when it leaves for the home scene.
constexpr int kClosetBackEntries = 3;

template <class T>
bool Shown(T* panel) {
    return panel && panel->Object().ActiveInHierarchy();
}

}  // namespace

// Returns null when the asset is missing, the field is absent or JSON null, or parsing throws.
// Only the exception is logged; callers take null as "no line to say".
voice::SpeakPartPtr CostumeLine(const std::string& bundleName, const std::string& assetName,
                                const std::string& field) {
    const auto text = content::AssetBundleManager::GetAsset(bundleName, assetName, assets::AssetType::Json);
    if (!text) {
        return nullptr;
    }
    try {
        const Json metadata = ParseJson(*text);
        const auto it = metadata.find(field);
        if (it == metadata.end() || it->is_null()) {
            return nullptr;
        }
        return voice::SpeakPart::FromJson(*it);
    } catch (const std::exception& error) {
        Debug::LogWarning("ChangeCostume.CostumeLine - " + std::string(error.what()) +
                          " | bundle : " + bundleName);
        return nullptr;
    }
}

void ChangeCostume::OnCreate() {
    singleton_ = Ref<ChangeCostume>(this);
}

// Takes the preview's original offsets once per run. ResizeCanvas changes the rectangle, so taking
// them again later could record a fitted rectangle as the original.
void ChangeCostume::OnStart() {
    if (!OriginOffsets.Get() && model) {
        ui::RectTransform& rect = ui::RectOf(model->Object());
        OriginOffsets = Offsets{rect.OffsetMax(), rect.OffsetMin()};
    }
}

// The image only refers to the picture that preview_ owns, so the reference is cleared before the
// picture is released.
void ChangeCostume::OnDisable() {
    if (model) {
        model->picture = nullptr;
    }
    preview_.reset();
}

// Clears the singleton only while it still names this panel, so destroying an old panel does not
// unregister a newer one.
void ChangeCostume::OnDestroy() {
    if (singleton_.Get().Get() == this) {
        singleton_ = nullptr;
    }
}

Vec2 ChangeCostume::CanvasSize() const {
    return ui::RectOf(Object()).Size();
}

// Puts the panel back to its starting state and requests the preview of the selected costume.
// Without a selection it stops after the reset, with the model hidden and no request made.
void ChangeCostume::Activate() {
    busy_ = false;
    if (model) {
        model->picture = nullptr;
        model->Object().SetActive(false);
    }
    preview_.reset();
    const auto costume = selectedItemData.Get();
    if (!costume) {
        return;
    }
    if (costumeNameText) {
        costumeNameText->text = costume->ItemName();
    }
    if (loadingAnimation) {
        loadingAnimation->Object().SetActive(true);
        loadingAnimation->RunAnimationRed();
    }
    // The download may answer after the panel has gone, so the callback holds a Ref it can test
    // instead of a bare this.
    Ref<ChangeCostume> self(this);
    content::DownloadManager::Instance().DownloadSprite(
        costume->live2DSpriteURL,
        [self, costume](content::Texture texture) {
            // An answer for a costume that is no longer shown is dropped.
            if (self && selectedItemData.Get() == costume && self->Enabled()) {
                self->ShowPreview(std::move(texture));
            }
        },
        false, false);
    // A costume that is already active is skipped, because its bundle is in use. For another one
    // the condition holds once the panel is gone or inactive and the costume has not become the
    // active one, so a costume the user accepts keeps its bundle.
    if (stage::Live2DMain::ActiveLive2DCostume() != costume->bundleName) {
        const std::string bundle = costume->bundleName;
        Closet_AssetBundleUnloader::UnloadAssetBundleAfterLeavingChangeCostumeScreen(
            [self, bundle] {
                return (!self || !self->IsActiveAndEnabled()) &&
                       stage::Live2DMain::ActiveLive2DCostume() != bundle;
            },
            bundle);
        // The extra bundle has no such exception: leaving the panel is enough, whichever costume
        // is active.
        Closet_AssetBundleUnloader::UnloadAssetBundleAfterLeavingChangeCostumeScreen(
            [self] { return !self || !self->IsActiveAndEnabled(); }, bundle + extraExtention);
    }
}

// Ends the loading animation for an empty texture too, so a failed download does not leave it
// running; the model then stays hidden.
void ChangeCostume::ShowPreview(content::Texture texture) {
    if (loadingAnimation) {
        loadingAnimation->StopAnimationRed();
        loadingAnimation->Object().SetActive(false);
    }
    if (!texture || !model) {
        return;
    }
    // Ownership moves into preview_ first, so that the picture outlives this call and the image's
    // Ref below has something to refer to.
    preview_ = std::move(texture);
    ResizeCanvas(*preview_, ui::RectOf(model->Object()), CanvasSize(), OriginOffsets.Get());
    model->picture = Ref<Picture>(preview_.get());
    model->Object().SetActive(true);
    OwnerRuntime().MarkChanged();
}

// Fits the width to the picture and keeps the height. For a 1000x2000 picture in a 600x800
// rectangle with offsets (300, 400) and (-300, -400), s is min(0.6, 0.4) = 0.4 and the width 400,
// so x runs from -200 to 200 while y stays -400 to 400.
void ChangeCostume::ResizeCanvas(const Picture& texture, ui::RectTransform& rect, Vec2 canvasSize,
                                 const std::optional<Offsets>& originOffsets) {
    // Each fit starts from the original rectangle. Otherwise the last result would limit the next:
    // a 1200x1600 picture gets s = 0.5 in 600x800, but only a third in a rectangle already
    // narrowed to 400.
    if (originOffsets) {
        rect.SetOffsetMax(originOffsets->first);
        rect.SetOffsetMin(originOffsets->second);
    }
    const Vec2 size = rect.Size();
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    // An empty picture would divide by zero below; the rectangle then keeps the offsets just
    // restored.
    if (w <= 0 || h <= 0) {
        return;
    }
    const float s = std::min(std::abs(size.x / w), std::abs(size.y / h));
    // The picture keeps its rectangle's height and is centred across it at scale s.
    const Vec2 centre = (rect.OffsetMax() + rect.OffsetMin()) * 0.5f;
    const Vec2 half{s * w / 2, size.y / 2};
    rect.SetOffsetMin({centre.x - half.x, rect.OffsetMin().y});
    rect.SetOffsetMax({centre.x + half.x, rect.OffsetMax().y});
    (void)canvasSize;
}

// Takes the shortest way to the bundle: already loaded, a saved download record, a shipped record,
// and last a record fetched from the server. The download routes all end in TryChangeActiveCostume
// on success and in OnClick_No on failure.
void ChangeCostume::OnClick_Yes() {
    const auto costume = selectedItemData.Get();
    if (!costume || busy_) {
        return;
    }
    busy_ = true;
    const std::string bundle = costume->bundleName;
    if (content::AssetBundleManager::IsBundleLoaded(bundle)) {
        TryChangeActiveCostume();
        return;
    }
    Ref<ChangeCostume> self(this);
    auto answer = [self](content::DownloadAssetBundleCallback result) {
        if (!self) {
            return;
        }
        // Cleared before either branch, so the panel accepts a new Yes whatever follows the
        // download.
        self->busy_ = false;
        if (result.isSuccessful) {
            self->TryChangeActiveCostume();
        } else {
            self->OnClick_No();
        }
    };
    if (content::AssetBundleManager::IsKeyExist(bundle)) {
        content::DownloadManager::Instance().DownloadAssetBundle(
            content::AssetBundleManager::LoadAssetBundleInfo(bundle), answer, false, false);
        return;
    }
    if (auto shipped = content::AssetBundleManager::ShippedAssetBundleInfo(bundle)) {
        content::DownloadManager::Instance().DownloadAssetBundle(*shipped, answer, false, false);
        return;
    }
    StartRoutine(FetchAndDownload(costume));
}

// Fetches the bundle's record, then the bundle. The callbacks write to record and result by
// reference, which works because these locals live in the coroutine frame across each co_await;
// costume is taken by value for the same reason.
Routine ChangeCostume::FetchAndDownload(std::shared_ptr<content::Costume> costume) {
    content::AssetBundleInfo record;
    co_await content::DownloadManager::Instance().DownloadAssetBundleInfoRoutine(
        content::S3::GetLive2D(costume->bundleName, costume->characterID),
        [&record](content::AssetBundleInfo info) { record = std::move(info); });
    // An empty record is not saved, so it cannot replace a useful one. The download is still
    // awaited with it, and its result alone decides how the routine ends.
    if (!record.IsEmpty()) {
        content::AssetBundleManager::SaveAssetBundleInfo(record);
    }
    content::DownloadAssetBundleCallback result;
    co_await content::DownloadManager::Instance().DownloadAssetBundleRoutine(
        record, [&result](content::DownloadAssetBundleCallback answer) { result = std::move(answer); }, false,
        true);
    busy_ = false;
    if (result.isSuccessful) {
        TryChangeActiveCostume();
    } else {
        OnClick_No();
    }
}

// Reads the selection again, because OnClick_No may have cleared it while a download ran; in that
// case nothing changes. The first callback goes on to the costume itself, the second only lets Yes
// be pressed again.
void ChangeCostume::TryChangeActiveCostume() {
    const auto costume = selectedItemData.Get();
    if (!costume) {
        return;
    }
    Ref<ChangeCostume> self(this);
    content::ClosetCharacterChanger::TryChangeCharacter(
        costume->characterID,
        [self] {
            if (self) {
                self->ChangeActiveCostume();
            }
        },
        [self] {
            if (self) {
                self->busy_ = false;
            }
        });
}

// Makes the selection the active costume and loads the home scene. selectedItemData is left set on
// purpose of the sound's callback, which reads it afterwards and captures no panel, since the
// scene change may have removed it.
void ChangeCostume::ChangeActiveCostume() {
    const auto costume = selectedItemData.Get();
    if (!costume) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::CLOTH_CHANGE, [] { PlaySpeakPartAfterCostumeChanged(); });
    const std::string active = stage::Live2DMain::ActiveLive2DCostume();
    // The old bundle is unloaded only when it belongs to a different costume; otherwise the model
    // about to be shown would lose its own bundle.
    if (!active.empty() && active != costume->bundleName &&
        content::AssetBundleManager::IsBundleLoaded(active)) {
        content::AssetBundleManager::Unload(active, true, false);
    }
    stage::Live2DMain::ResetLive2D();
    stage::Live2DMain::SetActiveLive2DCostume(costume->bundleName);
    auto& analytics = foundation::FirebaseData_ContentChangeData::Instance();
    analytics.SceneName_After = kCostumeChangeScene;
    // The event goes out only when SetContentChangeData returns true, and the scene name has to be
    // set before that call.
    if (analytics.SetContentChangeData()) {
        foundation::FirebaceDataSend::DataSend("ContentChangeData");
    }
    stage::MenuManager::menuActive = false;
    Debug::Log("ChangeCostume.ChangeActiveCostume - StackSceneManager.SceneChange('HomeScene')");
    if (auto* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene(kHomeScene);
    } else {
        OwnerRuntime().LoadScene(kHomeScene);
    }
    for (int i = 0; i < kClosetBackEntries; ++i) {
        BackButton::Instance().PoppinParty();
    }
}

// Runs when the sound has ended, by which time the user may have moved on. It stays silent outside
// the home scene, under the settings, news or character selection panels, and while speech
// recognition is starting, listening, stopping or waiting for a result.
void ChangeCostume::PlaySpeakPartAfterCostumeChanged() {
    if (!Runtime::Exists() || Runtime::Current().ActiveScene().Name() != kHomeScene) {
        return;
    }
    if (Shown(settings::UserSetting::singleton()) || Shown(settings::NotificationPanel::instance())) {
        return;
    }
    if (auto* selection = closet::CharacterSelection::instance(); selection && selection->IsShown()) {
        return;
    }
    if (auto* talk = stage::TalkManager2::Find()) {
        using State = stage::SpeechRecognizer::SpeechRecognizerState;
        const State state = talk->GetSpeechRecognizerState();
        if (state == State::StartListening || state == State::StopListening || state == State::Listening ||
            state == State::WaitingForResult) {
            return;
        }
    }
    if (const auto costume = selectedItemData.Get()) {
        PlaySpeakPartAfterCostumeChanged(costume->itemID);
    }
}

// Matches pajamaIDKey anywhere in the id: "c001_id2_costume.pajama" gives pajamaAfter, and an id
// without it gives vesperAfter.
std::string ChangeCostume::GetDefaultScriptKey(const std::string& itemID) {
    return itemID.find(pajamaIDKey) != std::string::npos ? pajamaAfter : vesperAfter;
}

// Follows the continuation recursively, so one voice phrase without a clip anywhere in the chain
// rejects the whole line. A continuation with no phrases rejects it as well; phrases of other
// types need no clip.
bool ChangeCostume::ScriptIsPlayable(const voice::SpeakPartPtr& line) {
    if (!line || line->PhraseList().empty()) {
        return false;
    }
    for (const auto& phrase : line->PhraseList()) {
        if (phrase && phrase->Type() == voice::PhraseType::Voice && !phrase->Clip()) {
            return false;
        }
    }
    return !line->ContinueSpeakPart() || ScriptIsPlayable(line->ContinueSpeakPart());
}

// Prefers the costume's own "after" line and falls back to a random script for the item's kind.
// Nothing is said if the bundle has no JSON metadata asset, even though a fallback might exist.
void ChangeCostume::PlaySpeakPartAfterCostumeChanged(const std::string& itemID) {
    const auto costume = selectedItemData.Get();
    // Without a selection the bundle name is derived from the item id through a temporary
    // ItemMaster.
    const std::string bundle = costume
                                   ? costume->bundleName
                                   : content::ItemMaster{itemID, "", "", {}, "", false, "", ""}.BundleName();
    if (!content::AssetBundleManager::GetAsset(bundle, live2DAssetName, assets::AssetType::Json)) {
        return;
    }
    voice::SpeakPartPtr line = CostumeLine(bundle, live2DAssetName, "after");
    if (!ScriptIsPlayable(line)) {
        line = nullptr;
        if (auto set = voice::UseDescriptionSet::GetUseDesc(GetDefaultScriptKey(itemID))) {
            line = set->GetRandomScript();
        }
    }
    if (!line) {
        return;
    }
    voice::SpeakPartPlayer::Play(line, [] {
        // The box is looked up when the line ends, since the scene may have changed while it
        // played.
        if (auto* box = Runtime::Current().FindObjectOfType<stage::Home_SerifuBox>()) {
            box->HideDelay(true);
        }
    });
}

void ChangeCostume::OnClick_No() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    busy_ = false;
    if (auto action = overrideBackButtonAction.Get()) {
        // Emptied before the call, so the override serves once and a new one set by the action
        // itself is not wiped out.
        overrideBackButtonAction = nullptr;
        action();
    } else {
        ClosetManager::SetPanel(ClosetManager::PanelSwitch::Base);
    }
    // Removes the back entry registered for this very method, which would otherwise still lead
    // here after the panel has closed.
    BackButton::Instance().PoppinParty(LARK_METHOD(this, ChangeCostume, OnClick_No));
    preview_.reset();
    selectedItemData = nullptr;
}

void ChangeCostume::PlayKigaemasuka() {
    PlayCostumeVoice(
        selectedItemData.Get(),
        [](const content::AssetBundle& bundle) {
            if (auto line = CostumeLine(bundle->Name(), live2DAssetName, "before")) {
                voice::SpeakPartPlayer::Play(line);
            }
        },
        false);
}

// Reads the "download" line from the costume's extra bundle, so the question can be voiced without
// the model bundle.
void ChangeCostume::PlayDownloadShimasuka(const std::shared_ptr<content::Costume>& costume) {
    PlayCostumeVoice(
        costume,
        [](const content::AssetBundle& bundle) {
            if (auto line = CostumeLine(bundle->Name(), extraAssetName, "download")) {
                voice::SpeakPartPlayer::Play(line);
            }
        },
        true);
}

// Passes the bundle to getSpeakPart at once if it is loaded, otherwise after a load or download.
// The callback may therefore run before this returns or much later, and not at all if loading
// fails or the closet has gone.
void ChangeCostume::PlayCostumeVoice(const std::shared_ptr<content::Costume>& costume,
                                     std::function<void(const content::AssetBundle&)> getSpeakPart,
                                     bool isExtra) {
    if (!costume || !getSpeakPart) {
        return;
    }
    const std::string name = costume->bundleName + (isExtra ? extraExtention : "");
    if (auto loaded = content::AssetBundleManager::GetAssetBundle(name)) {
        getSpeakPart(loaded);
        return;
    }
    const std::string address = content::S3::GetLive2D(name, costume->characterID);
    auto answer = [getSpeakPart, address](content::AssetBundle bundle) {
        if (!bundle) {
            Debug::LogError("Failed to download asset bundle from. URL : " + address);
            return;
        }
        // A line for a closet that has gone is not said.
        if (ClosetManager::singleton()) {
            getSpeakPart(bundle);
        }
    };
    if (isExtra) {
        content::AssetBundleManager::LoadBundleFromCacheOrDownloadAndLoadBundleToMemory(name, address,
                                                                                        answer);
    } else {
        content::AssetBundleManager::LoadAssetBundle(name, address, answer, false);
    }
}

}  // namespace lark::closet::wardrobe
