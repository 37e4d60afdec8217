/*
 * Follows a puppet on its way to the screen: a camera gives the transform from canvas to screen
 * points, and the posed layers become picture commands in a draw list. Both tests parse the same
 * small rig. Their expected numbers are worked out by hand from its origin, scale, rects and
 * pivot, so a change to the rig changes them too.
 */
#include "platform/puppet/stage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

#include "support/fake_device.h"

namespace lark::puppet {
namespace {

// World (0, 0) is the canvas point (100, 400), and 200 canvas units make one world unit, with
// canvas y growing downwards. Turn goes one to one into degrees about (100, 200), the middle of
// the head's lower edge.
constexpr const char* kRig = R"({
  "canvas": {"width": 200, "height": 400, "origin": [100, 400], "unitsPerWorld": 200},
  "parameters": [{"id": "Turn", "min": -90, "max": 90}],
  "parts": [
    {"id": "Body", "picture": "body", "rect": [50, 200, 100, 200]},
    {"id": "Head", "pivot": [100, 200], "picture": "head", "rect": [60, 100, 80, 100],
     "bind": [{"param": "Turn", "prop": "rotate", "keys": [[-90, -90], [90, 90]]}]},
    {"id": "Hat", "picture": "hat", "rect": [60, 60, 80, 40]}
  ]
})";

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << "y";
}

TEST(Stage, CameraMapsTheCanvasOntoTheScreen) {
    const Model model = Model::Parse(kRig);
    // Size 1 is half the screen's height in world units, so 1920 / 2 = 960 pixels make a world
    // unit and 960 / 200 = 4.8 pixels a canvas unit.
    const Camera camera{{0, 0.5f}, 1.0f, {1080, 1920}};
    const Affine toScreen = CanvasToScreen(model, camera);
    // World (0, 0.5), where the camera looks, sits in the middle of the screen; one world unit is
    // half the screen's height.
    ExpectNear(toScreen.Apply({100, 300}), {540, 960});
    // This point lies 100 canvas units below the centre, which is 480 pixels. Screen y grows
    // upwards, so 960 falls to 480.
    ExpectNear(toScreen.Apply({100, 400}), {540, 480});
    // The scale comes from the height alone and holds for x too: 100 units to the right are again
    // 480 pixels.
    ExpectNear(toScreen.Apply({200, 300}), {540 + 480, 960});
    const Point back = ScreenToCanvas(toScreen, {540 + 480, 960});
    ExpectNear(back, {200, 300});

    // Half the size doubles the scale to 9.6 pixels a unit, so the same 100 units now reach the
    // screen's lower edge at y 0.
    const Camera zoomed{{0, 0.5f}, 0.5f, {1080, 1920}};
    // A smaller size zooms in.
    ExpectNear(CanvasToScreen(model, zoomed).Apply({100, 400}), {540, 0});
}

TEST(Stage, LayersBecomePictureCommandsThatLandWhereThePuppetPosesThem) {
    testing::FakePictures device;
    const auto bytes = [](const std::string& svg) {
        // The span only views the string's bytes, so the SVG texts below are named locals that
        // outlive the call.
        return std::span<const std::byte>(reinterpret_cast<const std::byte*>(svg.data()), svg.size());
    };
    const std::string bodySvg = R"(<svg width="100" height="200"/>)";
    const std::string headSvg = R"(<svg width="80" height="100"/>)";
    const Picture body("body", device, bytes(bodySvg));
    const Picture head("head", device, bytes(headSvg));
    // The null for any other name is what leaves the hat out of the draw list.
    const PictureLookup lookup = [&](std::string_view name) -> const Picture* {
        return name == "body" ? &body : name == "head" ? &head : nullptr;
    };

    const Model model = Model::Parse(kRig);
    Puppet puppet(model, 1);
    puppet.SetParameter("Turn", 90);
    // The parameter is set first, and an update of zero seconds then poses the layers without
    // letting time pass.
    puppet.Update(0);
    const Affine toScreen = CanvasToScreen(model, {{0, 1}, 1, {1080, 1920}});
    ui::DrawList list;
    AppendTo(list, puppet, lookup, toScreen, 0.5f);

    ASSERT_EQ(list.commands.size(), 2u) << "the hat has no picture in this costume";
    // Commands keep the order of the rig's parts, so the body is 0 and the head 1.
    const ui::DrawCommand& headCommand = list.commands[1];
    EXPECT_EQ(headCommand.kind, ui::DrawCommand::Kind::Picture);
    EXPECT_EQ(headCommand.picture, head.Id());
    EXPECT_TRUE(headCommand.vector);
    EXPECT_FLOAT_EQ(headCommand.colour.a, 0.5f);
    // The head's top-left corner, turned 90 degrees clockwise about the neck, ends at the
    // canvas point (200, 160); the rect's top-left is (x, top) in the command's y-up units.
    const Vec2 topLeft = headCommand.transform.Apply({headCommand.rect.x, headCommand.rect.Top()});
    ExpectNear(topLeft, toScreen.Apply({200, 160}));
    const Vec2 bottomLeft = headCommand.transform.Apply({headCommand.rect.x, headCommand.rect.y});
    ExpectNear(bottomLeft, toScreen.Apply({100, 160}));
}

}  // namespace
}  // namespace lark::puppet
