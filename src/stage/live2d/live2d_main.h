#pragma once
// The character presenter: shows the current character's model, in its active costume, on every
// screen that carries a presenter. The process holds one model object and one render target; both
// outlive scene changes between screens with a presenter and end when a scene without one loads.
// The presenter's own camera draws the model into the target, and a raw image on the main canvas
// shows it. The presenter also wires the model's blink, look-at and lip-sync, and keeps the
// active costume per character.
//
// Not for: pinching, panning and taps (zoom_drag.h, live2d_tap.h).
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"
#include "platform/puppet/model.h"
#include "platform/scene/component.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace lark::stage {

class PuppetModel;
class ReveilleLive2DAnimation;

// A model parameter that the look-at drives; the kit's factor and axis unless overridden.
struct QuillonLive2DSpecialParameterData {
    std::string parameterName;
    bool defaultFactor = true;
    bool defaultAxis = true;
    float factor = 1;
    puppet::LookAxis axis = puppet::LookAxis::X;
};

class Live2DMain : public Component {
public:
    static constexpr const char* Live2DBundleAssetName = "tempLive2D";
    static constexpr const char* kActiveCostumeKey = "ActiveLive2DCostume";
    static constexpr const char* kRawImageSizeKey = "LIVE2D_RAW_IMAGE_SIZE_Y";
    static constexpr const char* kLookTargetName = "Live2D Look Target";
    static constexpr const char* kModelObjectName = "Live2D Model";
    static constexpr const char* kMainCanvasTag = "MainCanvas";

    // ---- Settings, set on the scene object.
    std::vector<QuillonLive2DSpecialParameterData> lookParameterNames;
    float mouthOpenGain = 10;
    std::vector<std::string> mouthOpenParameterNames;
    bool useOrthographicCameraZoomPan = true;
    bool disableZoomPan = false;
    bool disableLookAt = false;
    // One layer set: the model's render layer.
    std::uint32_t Live2DModelLayer = 1u << 8;
    Ref<ui::RawImage> displayImage;

    // ---- Process-wide.
    static inline PerRun<Ref<Live2DMain>> instance;
    static SceneObject* live2dSceneObject();
    static ui::RenderTarget* renderTexture();

    // The active costume's bundle name for the current character; migrates a bare old value.
    static std::string ActiveLive2DCostume();
    static void SetActiveLive2DCostume(const std::string& bundleName);
    // The costume any character wears, read from the store only.
    static std::string GetActiveLive2DCostumeCharacter(const content::CharacterAsset& character);

    // Builds the model of the active costume when none exists and attaches model, target, camera
    // and display image to this presenter. A missing costume logs an error and shows no character.
    void Init();
    // Tears the shared model down before a costume or character change; gives back where the model
    // stood (zero when there was none). Never fails.
    static Vec2 ResetLive2D();
    static void SetLive2DModelEnabled(bool enabled);

    // The lip-sync input's source; ignored while the model has none.
    void SetMouthAudioSource(device::SourceId source);
    device::SourceId MouthAudioSource() const { return mouthAudioSource; }

    ReveilleLive2DAnimation* live2DAnimation();
    // Moves the look target under a screen point and activates it; StopLook deactivates it.
    void LookAt(Vec2 screenPoint);
    void StopLook();

    // The screen point as a world point of the character camera, through the display image: where
    // the character is drawn under that point, at any screen size, zoom and pan.
    std::optional<Vec2> ScreenToWorld(Vec2 screenPoint) const;
    // The frontmost hittable part of the model under a screen point.
    std::optional<std::string> Raycast(Vec2 screenPoint) const;

    ui::Canvas* MainCanvas();
    ui::Camera* camera() const { return GetComponent<ui::Camera>(); }
    PuppetModel* Model() const;

    // The screen-size rule of the first set-up; public for the framing tests.
    void UpdateDisplayImageSize();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool CreateModel(const std::string& costume);
    void AddWrapperComponents();
    void StartupSetup();
    ui::RawImage* FindDisplayImage();
    void HideDisplayImage();
    void SetupDisplayImage();
    void FixParameters();

    Ref<ui::Canvas> _mainCanvas;
    Ref<ReveilleLive2DAnimation> _live2DAnimation;
    device::SourceId mouthAudioSource = 0;
};

// Installs what content delivery asks of the presenter (the costume a character wears, tearing the
// model down and building it again). Idempotent; every presenter does it when it is created.
void InstallPresenterServices();

}  // namespace lark::stage
