/*
 * Turns a puppet into draw commands: camera and canvas give one canvas-to-screen transform, and
 * AppendTo applies it to the layers in the puppet's own order. ScreenToCanvas runs the same
 * transform backwards, so touches land where the picture is drawn.
 */
#include "platform/puppet/stage.h"

namespace lark::puppet {

Affine WorldToScreen(const Camera& camera) {
    const float pixelsPerUnit = camera.screenSize.y / 2 / camera.orthoSize;
    return Affine::Translation(camera.screenSize * 0.5f) * Affine::Scaling({pixelsPerUnit, pixelsPerUnit}) *
           Affine::Translation({-camera.position.x, -camera.position.y});
}

Affine CanvasToScreen(const Model& model, const Camera& camera) {
    const Canvas& c = model.GetCanvas();
    const float u = c.unitsPerWorld;
    // Flips y and puts the canvas origin at world zero: with u = 100 and origin (500, 800), canvas
    // (500, 700) becomes world (0, 1).
    const Affine canvasToWorld{1 / u, 0, 0, -1 / u, -c.origin.x / u, c.origin.y / u};
    return WorldToScreen(camera) * canvasToWorld;
}

Point ScreenToCanvas(const Affine& canvasToScreen, Vec2 screen) {
    const Vec2 p = canvasToScreen.Inverse().Apply(screen);
    return {p.x, p.y};
}

void AppendTo(ui::DrawList& list, const Puppet& puppet, const PictureLookup& pictures,
              const Affine& canvasToScreen, float alpha) {
    // A command's rect is y-up; the canvas is y-down, so each layer is drawn through a flip.
    const Affine flip{1, 0, 0, -1, 0, 0};
    for (const DrawItem& item : puppet.DrawList()) {
        const Picture* picture = pictures(item.picture);
        if (picture == nullptr) {
            continue;
        }
        ui::DrawCommand command;
        command.kind = ui::DrawCommand::Kind::Picture;
        command.transform = canvasToScreen * item.transform * flip;
        // Negated to cancel the flip: rectY 10 and height 30 give y from -40 to -10, which flips
        // back to 10 to 40.
        command.rect = {item.rectX, -(item.rectY + item.rectHeight), item.rectWidth, item.rectHeight};
        command.colour = kWhite.WithAlpha(item.opacity * alpha);
        command.picture = picture->Id();
        command.vector = picture->IsVector();
        command.pictureSize = {static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
        list.commands.push_back(std::move(command));
    }
}

}  // namespace lark::puppet
