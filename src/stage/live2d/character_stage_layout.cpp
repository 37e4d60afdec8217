/*
 * Assembles a touch area, a display image and a separate stage object carrying the camera and
 * presenter, and passes the screen's options to the presenter as settings that its Init reads
 * later.
 */
#include "stage/live2d/character_stage_layout.h"

#include "platform/core/colour.h"
#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "stage/live2d/live2d_tap.h"

namespace lark::stage {
namespace {

// What the look-at and the lip-sync drive on every rig of ours.
const char* const kLookParameters[] = {"ParamAngleX",     "ParamAngleY",   "ParamAngleZ",
                                       "ParamBodyAngleX", "ParamEyeBallX", "ParamEyeBallY"};
const char* const kMouthParameters[] = {"ParamMouthOpenY"};

}  // namespace

Live2DMain& BuildCharacterStage(SceneObject& mainCanvas, CharacterStageOptions options) {
    mainCanvas.SetTag(Live2DMain::kMainCanvasTag);
    SceneObject& area = mainCanvas.AddChild("CharacterArea");
    ui::RectOf(area).Stretch();
    area.AddComponent<ui::Image>().colour = kClear;
    if (options.tap) {
        area.AddComponent<Live2DTap>();
    }
    SceneObject& image = area.AddChild("ModelImage");
    ui::RectOf(image).Stretch();
    auto& raw = image.AddComponent<ui::RawImage>();
    // Touches must pass through the picture to the area, where the tap and drag handlers sit.
    raw.raycastTarget = false;

    SceneObject& stage = Engine().CreateObject("Live2DMain");
    stage.AddComponent<ui::Transform2D>();
    stage.AddComponent<ui::Camera>();
    auto& presenter = stage.AddComponent<Live2DMain>();
    presenter.displayImage = Ref<ui::RawImage>(&raw);
    // Inverted because SetupDisplayImage enables ZoomDrag only while useOrthographicCameraZoomPan
    // is false.
    presenter.useOrthographicCameraZoomPan = !options.zoomPan;
    presenter.disableLookAt = !options.lookAt;
    for (const char* name : kLookParameters) {
        // Only the name is given, so both default flags stay true and the rig's own factor and
        // axis apply where it has them.
        presenter.lookParameterNames.push_back({name});
    }
    for (const char* name : kMouthParameters) {
        presenter.mouthOpenParameterNames.emplace_back(name);
    }
    return presenter;
}

}  // namespace lark::stage
