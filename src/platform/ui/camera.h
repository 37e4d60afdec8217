#pragma once
// Cameras and render targets, for what lives outside the interface (the character). A world
// object has a 2D transform and a layer; a world graphic draws itself through the draw list like
// any graphic. An orthographic camera draws the world graphics of its layers into a render target,
// and a raw image shows the target on a canvas. The target's commands are painted straight into
// the image's rectangle at the screen's resolution, so a target never costs more pixels than are
// shown.
#include <cstdint>

#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"

namespace lark {
class Runtime;
}

namespace lark::ui {

// Position, rotation and scale in the world (units: the camera's orthographic units, y up).
class Transform2D final : public Component {
public:
    Vec2 position;
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
    int layer = 0;  // 0..31
    int sortingOrder = 0;

    Affine LocalToParent() const { return Affine::TRS(position, rotation, scale); }
    // Through the parents that have a Transform2D.
    Affine LocalToWorld() const;
    Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
    void SetWorldPosition(Vec2 world);
};

// Something drawn by cameras: the model's layers, a background in the world.
class WorldGraphic : public Component {
public:
    // Draws with context.transform mapping this object's local units to the target's pixels.
    virtual void DrawWorld(DrawContext& context) const = 0;
};

class RenderTarget final : public Trackable {
public:
    RenderTarget(int width, int height) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    // What the camera drew last, in the target's pixels (y up).
    const DrawList& Contents() const { return contents_; }

private:
    friend class Camera;
    int width_;
    int height_;
    DrawList contents_;
};

class Camera final : public Component {
public:
    float orthographicSize = 1;  // half the view's height, in world units
    Colour background = kClear;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Ref<RenderTarget> target;

    // The camera's own position is its object's Transform2D, if any.
    Vec2 Position() const;
    // World units <-> the target's pixels (y up, origin bottom left).
    Affine WorldToTarget() const;
    Vec2 TargetToWorld(Vec2 pixel) const { return WorldToTarget().Inverse().Apply(pixel); }
    Vec2 WorldToTargetPoint(Vec2 world) const { return WorldToTarget().Apply(world); }
    // Draws into the target now.
    void Render();
};

// Every active camera with a target draws. The frame loop runs this before the interface draws.
void RenderCameras(Runtime& runtime);

}  // namespace lark::ui
