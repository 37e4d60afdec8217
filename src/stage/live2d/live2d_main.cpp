/*
 * Runs the life of the one shared character model: Init resolves the active costume to a rig,
 * creates the model only when none exists, then connects render target, camera, display image,
 * touch handlers and look target to the current presenter. Model and target live in per-run
 * statics, so a new presenter takes over what the previous one left. Because Init reuses an
 * existing model without comparing costumes, a costume change has to go through ResetLive2D and
 * then Init. Touch points travel back through ScreenToWorld, which Raycast and LookAt both use.
 */
#include "stage/live2d/live2d_main.h"

#include <cmath>
#include <memory>

#include "content/bundles/asset_bundle_manager.h"
#include "content/neighbours.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "stage/live2d/live2d_tap.h"
#include "stage/live2d/puppet_model.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::stage {
namespace {

// In this scene UpdateDisplayImageSize fixes the camera size and returns before the first set-up,
// so nothing is recorded there.
constexpr const char* kCharacterSelectionScene = "CharacterSelection";
// Tried first by FindDisplayImage; it has to match the name of the child that BuildCharacterStage
// creates.
constexpr const char* kDisplayImageName = "ModelImage";
constexpr const char* kDisplayImageFallbackName = "CharacterModel2";

// The zoom-out bounds of the first set-up, by screen.
constexpr float kPlainMaxOrtho = 1.0f;
// Applies when the safe area is lower than the screen, for example 2300 of 2400 pixels.
constexpr float kNotchedMaxOrtho = 1.1f;
constexpr float kTabletMaxOrtho = 1.4f;
// Compared strictly, so a screen exactly 1920 pixels wide does not count as a tablet.
constexpr float kTabletMinWidth = 1920;
constexpr float kTabletMaxAspect = 1.35f;
constexpr float kCharacterSelectionOrtho = 1.0f;

PerRun<Ref<SceneObject>> L2D;
PerRun<Ref<SceneObject>> lookAtTarget;
// Holds the target's ownership; the camera and the raw image get only Refs made from its raw
// pointer.
PerRun<std::shared_ptr<ui::RenderTarget>> target;
// Keeps later presenters of the same run from subscribing OnSceneLoaded a second time.
PerRun<bool> isSceneLoadEventAdded{false};

device::Preferences& Prefs() {
    return foundation::SaveData::Store();
}

Vec2 ScreenPixels() {
    if (const device::System* system = Engine().Device().system) {
        return system->ScreenSize();
    }
    return ui::ScreenSize();
}

// Clears the shared references along with the objects, so that the next Init finds neither and
// builds both again. It also works when there is no model.
void DestroyModelAndTarget() {
    if (SceneObject* model = L2D.Get().Get()) {
        Engine().Destroy(*model);
    }
    L2D = Ref<SceneObject>();
    target = std::shared_ptr<ui::RenderTarget>();
}

// Whenever a scene finishes loading without a presenter, the shared model and target go.
void OnSceneLoaded(Scene&) {
    // A presenter already waiting to be destroyed does not count; otherwise one from the screen
    // being left would keep the model alive.
    for (Live2DMain* presenter : Engine().FindObjectsOfType<Live2DMain>(true)) {
        if (!presenter->DestroyPending()) {
            return;
        }
    }
    DestroyModelAndTarget();
}

// A raw image without content fills its rectangle with its colour; while there is no model to
// show, the display image is off so that the screen behind the character shows through.
void ShowRenderTarget(ui::RawImage& image) {
    image.SetEnabled(image.renderTarget.Get() != nullptr);
}

std::string DefaultCostume() {
    const auto character = content::CharacterAsset::CurrentCharacter();
    return character ? character->DefaultLive2DBundleName() : std::string();
}

// The rig named by the costume's metadata asset, or nothing.
std::optional<std::string> TemplateName(const std::string& costume) {
    const auto metadata = content::AssetBundleManager::GetAsset(costume, Live2DMain::Live2DBundleAssetName,
                                                                assets::AssetType::Json);
    if (!metadata) {
        return std::nullopt;
    }
    // Malformed JSON, a record that is not an object, and a missing, non-string or empty template
    // all end in the same empty result. The object and key checks come before the subscript
    // because a const record cannot supply a missing key.
    try {
        const Json record = Json::parse(*metadata);
        if (record.is_object() && record.contains("template") && record["template"].is_string() &&
            !record["template"].get<std::string>().empty()) {
            return record["template"].get<std::string>();
        }
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): unreadable metadata names no template
    }
    return std::nullopt;
}

}  // namespace

// ---- Costumes.

std::string Live2DMain::ActiveLive2DCostume() {
    return foundation::SaveData::GetStringSetting(kActiveCostumeKey, DefaultCostume());
}

// Writes the preference only. The model on screen stays as it is until ResetLive2D removes it and
// Init builds the new one.
void Live2DMain::SetActiveLive2DCostume(const std::string& bundleName) {
    Prefs().SetString(foundation::SaveData::GetKeyForCurrentCharacter(kActiveCostumeKey), bundleName);
}

// Looks in three places in order: the character's own key, then the bare key without a character,
// then the character's default bundle. Nothing is written back, so asking about a character does
// not change its stored costume.
std::string Live2DMain::GetActiveLive2DCostumeCharacter(const content::CharacterAsset& character) {
    const std::string own =
        foundation::SaveData::GetKeyForCharacter(character.CharacterID(), kActiveCostumeKey);
    const std::string fallback = character.DefaultLive2DBundleName();
    if (Prefs().HasKey(own)) {
        return Prefs().GetString(own, fallback);
    }
    if (Prefs().HasKey(kActiveCostumeKey)) {
        return Prefs().GetString(kActiveCostumeKey, fallback);
    }
    return fallback;
}

// ---- The shared model.

SceneObject* Live2DMain::live2dSceneObject() {
    return L2D.Get().Get();
}

ui::RenderTarget* Live2DMain::renderTexture() {
    return target.Get().get();
}

PuppetModel* Live2DMain::Model() const {
    SceneObject* model = L2D.Get().Get();
    return model ? model->GetComponent<PuppetModel>() : nullptr;
}

ReveilleLive2DAnimation* Live2DMain::live2DAnimation() {
    // The reference is cached per presenter and looked up again while empty. Code that replaces or
    // removes the model therefore resets it, as CreateModel and ResetLive2D do.
    if (!_live2DAnimation) {
        SceneObject* model = L2D.Get().Get();
        _live2DAnimation =
            Ref<ReveilleLive2DAnimation>(model ? model->GetComponent<ReveilleLive2DAnimation>() : nullptr);
    }
    return _live2DAnimation.Get();
}

void Live2DMain::OnCreate() {
    instance = Ref<Live2DMain>(this);
    // The services find the presenter through instance, which is why that is set first.
    InstallPresenterServices();
    Init();
    if (!isSceneLoadEventAdded) {
        isSceneLoadEventAdded = true;
        OwnerRuntime().sceneLoaded.Subscribe(OnSceneLoaded);
    }
}

void Live2DMain::OnDestroy() {
    // The next screen's presenter may already have registered itself, and its entry must survive
    // this one's end. The shared model is left alone here; OnSceneLoaded decides whether it goes.
    if (instance.Get().Get() == this) {
        instance = Ref<Live2DMain>();
    }
}

void Live2DMain::OnUpdate() {
    ui::RawImage* image = displayImage.Get();
    ui::Canvas* canvas = MainCanvas();
    if (image != nullptr && canvas != nullptr) {
        // Repeated every frame so that the picture stays on the canvas when the canvas moves; the
        // size is set only in UpdateDisplayImageSize.
        image->Rect().SetPosition(ui::RectOf(canvas->Object()).Position());
    }
}

void Live2DMain::Init() {
    const std::string costume = ActiveLive2DCostume();
    // The template is checked even when a model already exists, so a costume without one hides the
    // image instead of showing the model left from before.
    const auto templateName = TemplateName(costume);
    if (!templateName) {
        foundation::Debug::LogErrorFormat("Cloth {0} template is null", costume);
        log::Error("Live2DMain.Init - the costume {} has no model; no character is shown.", costume);
        HideDisplayImage();
        return;
    }
    // Creation is skipped when an earlier screen left a model, whichever costume that model was
    // built from.
    if (!L2D.Get() && !CreateModel(costume)) {
        HideDisplayImage();
        return;
    }
    // The animation component has to exist before live2DAnimation looks for it, or no default
    // animation would be triggered.
    AddWrapperComponents();
    if (ReveilleLive2DAnimation* animation = live2DAnimation()) {
        animation->TriggerDefaultAnimation();
    }
    StartupSetup();

    // Init can run more than once, through OnCreate and through the initPresenter service, so the
    // previous look target is removed before a new one is made.
    if (SceneObject* old = lookAtTarget.Get().Get()) {
        OwnerRuntime().Destroy(*old);
    }
    SceneObject& look = OwnerRuntime().CreateObject(kLookTargetName);
    look.AddComponent<ui::Transform2D>();
    // Starts inactive because PuppetModel follows the target only while it is active; otherwise
    // the character would look at the target's starting position before any touch.
    look.SetActive(false);
    lookAtTarget = Ref<SceneObject>(&look);
    if (PuppetModel* model = Model()) {
        // These are handed over on each Init, since a reused model still carries the previous
        // presenter's target, gain and audio source.
        model->lookTarget = Ref<SceneObject>(&look);
        model->mouthGain = mouthOpenGain;
        model->mouthSource = mouthAudioSource;
    }
    // SetLive2DModelEnabled may have left the shared model switched off on an earlier screen.
    L2D.Get()->SetActive(true);
    if (ZoomDrag* zoom = OwnerRuntime().FindObjectOfType<ZoomDrag>()) {
        zoom->RepositionLive2DModel();
    }
}

// Returns false without touching L2D when the bundle, the template or the rig cannot be used, so
// the caller can hide the image and a later Init can try again.
bool Live2DMain::CreateModel(const std::string& costume) {
    const content::AssetBundle bundle = content::AssetBundleManager::GetAssetBundle(costume);
    const auto templateName = TemplateName(costume);
    if (!bundle || !templateName) {
        return false;
    }
    foundation::Debug::Log("Live2DMain.Init - Instantiate Live 2D SceneObject");
    Runtime& runtime = OwnerRuntime();
    SceneObject& object = runtime.CreateObject(kModelObjectName);
    // Without this the model would end with the scene that created it instead of passing to the
    // next presenter.
    runtime.KeepAcrossLoads(object);
    object.AddComponent<ui::Transform2D>();
    auto& model = object.AddComponent<PuppetModel>();
    try {
        model.Load(*bundle, *templateName);
    } catch (const std::exception& error) {
        foundation::Debug::LogErrorFormat("Cloth {0} template is null", costume);
        log::Error("Live2DMain.Init - the model of {} cannot be used: {}", costume, error.what());
        // The half-built object is kept across loads, so it would linger if it were not destroyed
        // here.
        runtime.Destroy(object);
        return false;
    }
    // Published only after Load has succeeded, so other methods do not meet a model object whose
    // rig failed to load.
    L2D = Ref<SceneObject>(&object);
    _live2DAnimation.Reset();
    return true;
}

// Adds only what is absent, so calling it from both Init and StartupSetup leaves one of each
// component.
void Live2DMain::AddWrapperComponents() {
    SceneObject* model = L2D.Get().Get();
    if (model == nullptr) {
        return;
    }
    if (model->GetComponent<ReveilleLive2DAnimation>() == nullptr) {
        model->AddComponent<ReveilleLive2DAnimation>();
    }
    if (model->GetComponent<ui::Transform2D>() == nullptr) {
        model->AddComponent<ui::Transform2D>();
    }
}

void Live2DMain::StartupSetup() {
    // The target is sized once from the screen's pixels and then shared; a later presenter reuses
    // it at that size.
    if (!target.Get()) {
        foundation::Debug::Log("Live2DMain.StartupSetup - Creating RenderTexture Instance");
        const Vec2 screen = ScreenPixels();
        target = std::make_shared<ui::RenderTarget>(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    SceneObject* model = L2D.Get().Get();
    // Transforms take a layer index while the camera takes the bit mask itself. The default mask 1
    // << 8 is 256, and log2(256) gives layer 8. Zero is handled apart because its logarithm is not
    // finite.
    const int layer =
        Live2DModelLayer == 0 ? 0 : static_cast<int>(std::log2(static_cast<double>(Live2DModelLayer)));
    for (auto* transform : model->GetComponentsInChildren<ui::Transform2D>(true)) {
        transform->layer = layer;
    }
    AddWrapperComponents();
    SetupDisplayImage();
    FixParameters();

    ui::Camera* cam = camera();
    if (cam == nullptr) {
        cam = &Object().AddComponent<ui::Camera>();
    }
    if (Object().GetComponent<ui::Transform2D>() == nullptr) {
        Object().AddComponent<ui::Transform2D>();
    }
    cam->cullingMask = Live2DModelLayer;
    cam->target = Ref<ui::RenderTarget>(target.Get().get());
    cam->background = kClear;

    // Each Init puts the model back at the origin, unrotated and at scale 1. A position that
    // should survive a rebuild has to be applied after Init, as initPresenter does.
    auto* placed = model->GetComponent<ui::Transform2D>();
    placed->position = {0, 0};
    placed->rotation = 0;
    placed->scale = {1, 1};
}

ui::RawImage* Live2DMain::FindDisplayImage() {
    // An image assigned in the settings wins. Otherwise the names are tried in order, and an
    // object without a RawImage is passed over in favour of the next name.
    if (!displayImage) {
        for (const char* name : {kDisplayImageName, kDisplayImageFallbackName}) {
            if (SceneObject* found = OwnerRuntime().FindObject(name)) {
                if (auto* image = found->GetComponent<ui::RawImage>()) {
                    displayImage = Ref<ui::RawImage>(image);
                    break;
                }
            }
        }
    }
    return displayImage.Get();
}

void Live2DMain::HideDisplayImage() {
    if (ui::RawImage* image = FindDisplayImage()) {
        image->renderTarget.Reset();
        ShowRenderTarget(*image);
    }
}

void Live2DMain::SetupDisplayImage() {
    ui::RawImage* image = FindDisplayImage();
    if (image == nullptr) {
        return;
    }
    // Has to come before ShowRenderTarget, which switches the image on or off by whether a target
    // is set.
    image->renderTarget = Ref<ui::RenderTarget>(target.Get().get());
    ShowRenderTarget(*image);
    image->raycastTarget = false;
    if (auto* fitter = image->GetComponent<ui::AspectRatioFitter>()) {
        // Removed so that the size comes from the canvas alone, which UpdateDisplayImageSize
        // copies next.
        OwnerRuntime().Destroy(*fitter);
    }
    UpdateDisplayImageSize();

    SceneObject* parent = image->Object().Parent();
    if (parent == nullptr) {
        return;
    }
    // The parent needs a graphic to be hit by touches, because ZoomDrag and TouchLook sit on it. A
    // clear image serves when it has none.
    if (auto* graphic = parent->GetComponent<ui::Graphic>()) {
        graphic->raycastTarget = true;
    } else {
        parent->AddComponent<ui::Image>().colour = kClear;
    }
    auto* zoom = parent->GetComponent<ZoomDrag>();
    if (zoom == nullptr) {
        zoom = &parent->AddComponent<ZoomDrag>();
    }
    zoom->SetEnabled(!useOrthographicCameraZoomPan && !disableZoomPan);
    // The image itself takes no touches, so the look follows drags on the object that does.
    auto* look = parent->GetComponent<TouchLook>();
    if (look == nullptr) {
        look = &parent->AddComponent<TouchLook>();
    }
    look->SetEnabled(!disableLookAt);
}

// Turns the configured names into rig indices. For an entry the rig lists with factor 30 on axis
// Y, the default flags keep 30 and Y; with defaultFactor false and factor 5, the result is 5 on Y.
// An entry the rig does not list starts from factor 1 on axis X.
void Live2DMain::FixParameters() {
    PuppetModel* model = Model();
    if (model == nullptr || !model->Loaded()) {
        return;
    }
    const puppet::Model& rig = *model->Model();
    std::vector<puppet::LookParameter> look;
    for (const QuillonLive2DSpecialParameterData& entry : lookParameterNames) {
        foundation::Debug::Log("paramName:" + entry.parameterName);
        const int index = rig.FindParameter(entry.parameterName);
        if (index < 0) {
            // Rigs may lack some of the names, and a missing one is left out without affecting the
            // rest.
            continue;
        }
        // The kit's own factor and axis for this parameter, when the rig names one.
        puppet::LookParameter parameter{index, 1, puppet::LookAxis::X};
        for (const puppet::LookParameter& kit : rig.LookParameters()) {
            if (kit.parameter == index) {
                parameter = kit;
                break;
            }
        }
        if (!entry.defaultFactor) {
            parameter.factor = entry.factor;
        }
        if (!entry.defaultAxis) {
            parameter.axis = entry.axis;
        }
        look.push_back(parameter);
    }
    model->SetLookParameters(std::move(look));
    model->SetMouthParameters(mouthOpenParameterNames);
}

void Live2DMain::UpdateDisplayImageSize() {
    ui::RawImage* image = displayImage.Get();
    ui::Canvas* canvas = MainCanvas();
    if (image != nullptr && canvas != nullptr) {
        ui::RectTransform& rect = image->Rect();
        // Centred anchors make sizeDelta the full size of the rectangle, so it can take the canvas
        // size directly.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
        const ui::RectTransform& canvasRect = ui::RectOf(canvas->Object());
        rect.sizeDelta = canvasRect.Size();
        rect.SetPosition(canvasRect.Position());
    }
    ui::Camera* cam = camera();
    if (OwnerRuntime().ActiveScene().Name() == kCharacterSelectionScene) {
        if (cam != nullptr) {
            cam->orthographicSize = kCharacterSelectionOrtho;
        }
        return;
    }
    // The key's presence, not its value, marks the first set-up as done. From then on the zoom
    // bounds and the character's default framing are not applied here again.
    if (Prefs().HasKey(kRawImageSizeKey)) {
        return;
    }
    const Vec2 screen = ScreenPixels();
    const device::System* system = OwnerRuntime().Device().system;
    const float safeHeight = system != nullptr ? system->SafeArea().height : screen.y;
    ZoomDrag::SetMaxOrthoSize(kPlainMaxOrtho);
    log::Info("scree.height {} | SafeAreaHeight : {}", screen.y, safeHeight);
    if (safeHeight < screen.y) {
        ZoomDrag::SetMaxOrthoSize(kNotchedMaxOrtho);
    }
    // Checked last, so a tablet that also has a reduced safe area ends with 1.4 and not 1.1.
    if (screen.x > kTabletMinWidth && screen.y / screen.x < kTabletMaxAspect) {
        ZoomDrag::SetMaxOrthoSize(kTabletMaxOrtho);
    }
    Prefs().SetFloat(kRawImageSizeKey, 1);
    if (cam != nullptr) {
        if (const auto character = content::CharacterAsset::CurrentCharacter()) {
            if (auto* transform = cam->Object().GetComponent<ui::Transform2D>()) {
                transform->position = character->DefaultLive2DPosition();
            }
            cam->orthographicSize = character->DefaultLive2DOrthographicSizeValue();
        }
        // Saved after the camera has its default position and size, so that those are what is in
        // place when ZoomDrag stores its data.
        ZoomDrag::SaveData();
    }
}

ui::Canvas* Live2DMain::MainCanvas() {
    // The first tagged object that has a Canvas is cached; while none is found, the search runs
    // again on the next call.
    if (!_mainCanvas) {
        for (SceneObject* tagged : OwnerRuntime().FindObjectsWithTag(kMainCanvasTag)) {
            if (auto* canvas = tagged->GetComponent<ui::Canvas>()) {
                _mainCanvas = Ref<ui::Canvas>(canvas);
                break;
            }
        }
    }
    return _mainCanvas.Get();
}

// ---- Teardown and visibility.

Vec2 Live2DMain::ResetLive2D() {
    if (SceneObject* look = lookAtTarget.Get().Get()) {
        Engine().Destroy(*look);
    }
    lookAtTarget = Ref<SceneObject>();
    // Read before the model is destroyed, so that the caller can pass it to initPresenter and the
    // new model stands in the same place.
    Vec2 position;
    if (SceneObject* model = L2D.Get().Get()) {
        if (const auto* transform = model->GetComponent<ui::Transform2D>()) {
            position = transform->WorldPosition();
        }
    }
    if (Live2DMain* presenter = instance.Get().Get()) {
        if (ui::RawImage* image = presenter->displayImage.Get()) {
            // The image and the camera let go of the target before DestroyModelAndTarget releases
            // it. The image is also switched off, as it would otherwise fill its rectangle with
            // plain colour.
            image->renderTarget.Reset();
            ShowRenderTarget(*image);
        }
        presenter->_live2DAnimation.Reset();
        if (ui::Camera* cam = presenter->camera()) {
            cam->target.Reset();
        }
    }
    DestroyModelAndTarget();
    return position;
}

void Live2DMain::SetLive2DModelEnabled(bool enabled) {
    if (SceneObject* model = L2D.Get().Get()) {
        model->SetActive(enabled);
    }
}

void Live2DMain::SetMouthAudioSource(device::SourceId source) {
    // Kept on the presenter as well, so that a model created later receives it in Init.
    mouthAudioSource = source;
    if (PuppetModel* model = Model()) {
        model->mouthSource = source;
    }
}

// ---- Looking and touching.

std::optional<Vec2> Live2DMain::ScreenToWorld(Vec2 screenPoint) const {
    const ui::RawImage* image = displayImage.Get();
    const ui::Camera* cam = camera();
    const ui::RenderTarget* shown = target.Get().get();
    if (image == nullptr || cam == nullptr || shown == nullptr) {
        return std::nullopt;
    }
    // The inverse of how the raw image maps the target's pixels into its rectangle.
    const lark::Rect rect = image->Rect().LocalRect();
    // An empty rectangle has no inverse mapping and would lead to a division by zero below.
    if (rect.width <= 0 || rect.height <= 0) {
        return std::nullopt;
    }
    const Vec2 local = image->Rect().ScreenToLocal(screenPoint);
    const lark::Rect uv = image->uvRect;
    // With a rectangle from -540 and 1080 wide, a local x of 270 gives (270 + 540) / 1080 = 0.75.
    // For a full uvRect and a target 1080 pixels wide, that is pixel 810.
    const float u = uv.x + (local.x - rect.x) / rect.width * uv.width;
    const float v = uv.y + (local.y - rect.y) / rect.height * uv.height;
    return cam->TargetToWorld(
        {u * static_cast<float>(shown->Width()), v * static_cast<float>(shown->Height())});
}

std::optional<std::string> Live2DMain::Raycast(Vec2 screenPoint) const {
    const PuppetModel* model = Model();
    const auto world = ScreenToWorld(screenPoint);
    if (model == nullptr || !world) {
        return std::nullopt;
    }
    return model->HitTest(*world);
}

void Live2DMain::LookAt(Vec2 screenPoint) {
    SceneObject* look = lookAtTarget.Get().Get();
    const auto world = ScreenToWorld(screenPoint);
    if (look == nullptr || !world) {
        return;
    }
    if (auto* transform = look->GetComponent<ui::Transform2D>()) {
        // Moved before it is activated, so the model does not glance at the place of the previous
        // touch.
        transform->position = *world;
    }
    look->SetActive(true);
}

void Live2DMain::StopLook() {
    if (SceneObject* look = lookAtTarget.Get().Get()) {
        look->SetActive(false);
    }
}

// The services capture nothing and look up instance on each call, so they keep working when the
// presenter changes, and installing them again does no harm.
void InstallPresenterServices() {
    content::ContentNeighbours services;
    services.activeCostume = [](const std::string& characterID) {
        const auto character = content::CharacterAssetList::Find(characterID);
        return character ? Live2DMain::GetActiveLive2DCostumeCharacter(*character) : std::string();
    };
    services.hasPresenter = [] { return static_cast<bool>(Live2DMain::instance.Get()); };
    services.resetPresenter = [] { return Live2DMain::ResetLive2D(); };
    services.initPresenter = [](std::optional<Vec2> position) {
        Live2DMain* presenter = Live2DMain::instance.Get().Get();
        if (presenter == nullptr) {
            return;
        }
        presenter->Init();
        SceneObject* model = Live2DMain::live2dSceneObject();
        // Init may have failed and left no model, so the position is applied only when one exists.
        if (position && model != nullptr) {
            if (auto* transform = model->GetComponent<ui::Transform2D>()) {
                transform->SetWorldPosition(*position);
            }
        }
    };
    content::InstallNeighbours(services);
}

}  // namespace lark::stage
