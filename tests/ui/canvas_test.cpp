#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/driver.h"

namespace lark::ui {
namespace {

using testing::Driver;
using testing::FakeDevice;

// Screens turn finger movements into canvas units with the scale factor of the nearest canvas,
// which is often a nested one (a panel with its own sorting order).
TEST(CanvasScale, ANestedCanvasReportsTheScaleItIsDrawnAt) {
    struct Case {
        Vec2 screen;
        float factor;
    };
    for (const Case& c :
         {Case{{1080, 1920}, 1}, Case{{540, 960}, 0.5f}, Case{{1536, 2048}, 1536.0f / 1080}}) {
        FakeDevice device;
        device.system.screenSize = c.screen;
        Driver app(device, {{"S", [](Scene& scene) {
                                 SceneObject& root = scene.CreateObject("Root");
                                 root.AddComponent<Canvas>();
                                 root.AddComponent<CanvasScaler>();
                                 SceneObject& panel = root.AddChild("Panel");
                                 RectOf(panel).Stretch();
                                 panel.AddComponent<Canvas>().overrideSorting = true;
                                 SceneObject& box = panel.AddChild("Box");
                                 RectOf(box).sizeDelta = {200, 100};
                             }}});
        app.Start("S");
        SCOPED_TRACE(c.factor);
        const auto* root = app.Find("Root")->GetComponent<Canvas>();
        const auto* nested = app.Find("Root/Panel")->GetComponent<Canvas>();
        EXPECT_FLOAT_EQ(root->ScaleFactor(), c.factor);
        EXPECT_FLOAT_EQ(nested->ScaleFactor(), c.factor);
        const Rect onScreen = RectOf(*app.Find("Root/Panel/Box")).ScreenRect();
        EXPECT_NEAR(onScreen.width, 200 * nested->ScaleFactor(), 1e-3);
    }
}

}  // namespace
}  // namespace lark::ui
