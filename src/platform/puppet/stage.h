#pragma once
// Puts a puppet on screen: the presenter's camera, and the puppet's layers as draw-list pictures.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/assets/picture.h"
#include "platform/core/geometry.h"
#include "platform/puppet/puppet.h"
#include "platform/ui/draw_list.h"

namespace lark::puppet {

// An orthographic camera in world units (y up): it shows orthoSize world units from the centre of
// the screen to its top edge.
struct Camera {
    Vec2 position;
    float orthoSize = 1;
    Vec2 screenSize{1080, 1920};
};

Affine WorldToScreen(const Camera& camera);
// The model's canvas (y down, canvas units) to screen units.
Affine CanvasToScreen(const Model& model, const Camera& camera);
// The canvas point under a screen point, for look-at and hit tests.
Point ScreenToCanvas(const Affine& canvasToScreen, Vec2 screen);

// A costume's picture by name, or null when the costume has none.
using PictureLookup = std::function<const Picture*(std::string_view name)>;

// Appends one picture command per drawn layer, back to front, at `alpha` times its opacity.
void AppendTo(ui::DrawList& list, const Puppet& puppet, const PictureLookup& pictures,
              const Affine& canvasToScreen, float alpha = 1);

}  // namespace lark::puppet
