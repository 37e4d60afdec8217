// The developer button lies over every screen: it must leave every control of the screens free.
#include <gtest/gtest.h>

#include "alarms/list/alarm_screen_layout.h"
#include "foundation/widgets/lark_button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "settings/developer/developer_layout.h"
#include "stage/home/home_layout.h"
#include "support/driver.h"

namespace lark::settings::testing {
namespace {

// The comparisons are strict, so rectangles that merely touch do not overlap: a right edge at 100
// and a left edge at 100 give false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() && b.Bottom() < a.Top();
}

// Every active button of the screen but the developer menu's own and the full-screen shades.
void ExpectNothingUnder(lark::testing::Driver& app, const Rect& developer) {
    const Rect screen = ui::RectOf(*app.Find("DebuggerController")).ScreenRect();
    // Counts the buttons really compared. Without the final check, a screen whose buttons were not
    // found would pass with nothing tested.
    int checked = 0;
    for (auto* button : app.Engine().FindObjectsOfType<foundation::LarkButton>()) {
        const std::string path = button->Object().Path();
        if (path.starts_with("DebuggerController")) {
            continue;
        }
        const Rect rect = ui::RectOf(button->Object()).ScreenRect();
        // A shade must fill the screen in both directions; a bar of full width but less height is
        // still checked.
        if (rect.width >= screen.width && rect.height >= screen.height) {
            continue;
        }
        ++checked;
        EXPECT_FALSE(Overlap(rect, developer)) << path;
    }
    EXPECT_GT(checked, 0);
}

// Tests three states in turn: the home screen, the same with its menu open, and the alarm list.
// The button's rectangle is measured once and used for all three.
TEST(DeveloperButton, CoversNoControlOfTheHomeScreenItsMenuOrTheAlarmList) {
    lark::testing::FakeDevice device;
    device.system.developmentBuild = true;
    std::map<std::string, SceneBuilder> scenes;
    scenes["HomeScene"] = [](Scene&) { stage::home::BuildHomeControls(ui::Screen("Canvas").Build(nullptr)); };
    scenes["Alarm"] = alarms::BuildAlarmScene;
    lark::testing::Driver app(device, scenes);
    app.Start("HomeScene");
    // The developer menu has to outlive the change to the alarm scene, because ExpectNothingUnder
    // looks up DebuggerController there again for the size of the screen.
    app.Engine().KeepAcrossLoads(*app.Engine().Instantiate(developer::DeveloperMenuTemplate()));
    app.Frames(2);
    const Rect developer = ui::RectOf(*app.Find("DebuggerController/Open")).ScreenRect();

    ExpectNothingUnder(app, developer);
    // The menu's buttons are compared only once it is active, hence the second pass.
    app.Find("Canvas/Controls/Menu")->SetActive(true);
    app.Frames(1);
    ExpectNothingUnder(app, developer);

    app.Engine().LoadScene("Alarm");
    app.Frames(2);
    ExpectNothingUnder(app, developer);
}

}  // namespace
}  // namespace lark::settings::testing
