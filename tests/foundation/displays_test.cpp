/*
 * Builds a small scene with a digit clock, a plain clock and a slider, then drives it with a fake
 * time and fake touches. The clock test counts redraws to show that an unchanged minute costs
 * nothing and that a new one is drawn once. The slider test checks the limits of the value and the
 * moment at which a change is reported. Frames have to run after a scene is loaded, before texts
 * and positions are read.
 */
#include <gtest/gtest.h>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/digits.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// Adds an empty label, x units from the middle of the canvas. The scene object owns the text, so
// the returned reference lasts as long as the object does.
ui::Text& Place(SceneObject& canvas, const std::string& name, float x) {
    return build::Label(build::Place(canvas, name, {0.5f, 0.5f}, {x, 0}, {60, 100}), "", 80);
}

void BuildClock(Scene& scene) {
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    auto& clock = canvas.AddComponent<DateUI>();
    clock.hour_0 = Ref<ui::Text>(&Place(canvas, "H0", -150));
    clock.hour_1 = Ref<ui::Text>(&Place(canvas, "H1", -90));
    clock.minute_0 = Ref<ui::Text>(&Place(canvas, "M0", 90));
    clock.minute_1 = Ref<ui::Text>(&Place(canvas, "M1", 150));
    clock.dayOfWeek = Ref<ui::Text>(&Place(canvas, "Day", 300));
    auto& plain = canvas.AddComponent<TimeManager>();
    plain.dayOfWeek = Ref<ui::Text>(&Place(canvas, "Plain", 400));
    plain.realTime = Ref<ui::Text>(&Place(canvas, "Real", 500));
    SceneObject& slider = build::Place(canvas, "Slider", {0.5f, 0.3f}, {}, {800, 120});
    auto& s = slider.AddComponent<Slider>();
    // The ends are anchored at 0 and 1 of a slider 800 wide, which gives the knob 800 units to
    // travel.
    s.left = Ref<ui::RectTransform>(&ui::RectOf(build::Place(slider, "Left", {0, 0.5f}, {}, {10, 10})));
    s.right = Ref<ui::RectTransform>(&ui::RectOf(build::Place(slider, "Right", {1, 0.5f}, {}, {10, 10})));
    SceneObject& knob = build::Place(slider, "Knob", {0.5f, 0.5f}, {}, {120, 120});
    build::RoundedPanel(knob, kWhite, 60);
    s._value = Ref<ui::RectTransform>(&ui::RectOf(knob));
}

class Displays : public FoundationTest {};

TEST_F(Displays, DigitPlacesAndClocksRedrawOnlyWhatChanged) {
    std::vector<Ref<ui::Text>> places;
    lark::testing::FakeDevice& d = device;
    // Set before the app starts, two seconds short of 09:06, so that the change of minute comes
    // after a short run.
    d.clock.SetNow(d.timeZone.FromLocal(DateTime{2026, 12, 28, 9, 5, 58}));  // a Monday
    StartApp({{"Clock", BuildClock}});
    app->Engine().LoadScene("Clock");
    app->Frame();
    app->Frame();
    auto text = [&](const char* name) {
        return app->Find(std::string("Canvas/") + name)->GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(text("H0") + text("H1") + ":" + text("M0") + text("M1"), "09:05");
    EXPECT_EQ(text("Day"), "MON");
    EXPECT_EQ(text("Plain"), "(Mon)");
    auto* clock = app->Engine().FindObjectOfType<DateUI>();
    const int drawn = clock->Redraws();
    // About 1.1 seconds lead to 09:05:59, where nothing may be drawn. The next 1.1 pass the full
    // minute, so M1 turns from 5 to 6 while the other digits stay.
    app->RunFor(1.1);
    EXPECT_EQ(clock->Redraws(), drawn) << "nothing changed";
    app->RunFor(1.1);
    EXPECT_EQ(text("M1"), "6");
    EXPECT_EQ(clock->Redraws(), drawn + 1) << "only the minute";

    for (int k = 0; k < 4; ++k) {
        places.emplace_back(&app->Engine().CreateObject("P" + std::to_string(k)).AddComponent<ui::Text>());
    }
    SpriteText::SetValue("0930", places);
    EXPECT_EQ(places[1]->text, "9");
    // Characters go to the places one by one, and one that is not a digit leaves its place empty:
    // the ':' at index 2 gives "".
    SpriteText::SetValue("09:0", places);
    EXPECT_EQ(places[2]->text, "");
}

TEST_F(Displays, TheSliderStaysBetweenItsEndsAndReportsOnceADragEnds) {
    StartApp({{"Clock", BuildClock}});
    app->Engine().LoadScene("Clock");
    app->Frames(3);
    auto* slider = app->Engine().FindObjectOfType<Slider>();
    int reports = 0;
    slider->onValueChanged = [&] { ++reports; };
    // The callback is already set here, so the single report expected at the end also shows that
    // setting a value from code reports nothing.
    slider->SetValue(1.4f);
    EXPECT_EQ(slider->value(), 1.0f);
    const Vec2 knob = app->CentreOf("Canvas/Slider/Knob");
    app->Press(knob);
    // The knob starts at the right end, so 900 units to the left overshoot the 800 available and
    // the value must stop at 0. The moves in between are not reported; the release is.
    app->Drag(knob, knob - Vec2{900, 0}, 6);
    app->Release(knob - Vec2{900, 0});
    app->Frame();
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace lark::foundation
