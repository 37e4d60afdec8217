/*
 * Drives a wrapping number column with simulated drags and wheel turns and checks where it comes
 * to rest. BuildPicker lays out the scene, the fixture loads it and counts value changes, and
 * Shown turns the live cells into text that can be compared. Movement is spread over frames, so a
 * test has to run enough fake time after a gesture before it reads the resting value. The last
 * test builds its own app, because its columns need unusual ranges.
 */
#include <gtest/gtest.h>

#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/number_scroller.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// A 0..59 picker, 200 wide and 300 high (cells of 100), in the middle of the screen.
void BuildPicker(Scene& scene) {
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    auto& picker =
        build::Place(canvas, "Minutes", {0.5f, 0.5f}, {}, {200, 300}).AddComponent<NumberScroller>();
    picker.minValue = 0;
    picker.maxValue = 59;
    // A second column that stands still, as the hours do beside the minutes.
    build::Place(canvas, "Hours", {0.5f, 0.5f}, {-300, 0}, {200, 300})
        .AddComponent<NumberScroller>()
        .maxValue = 23;
    auto& sound = scene.CreateObject("Sound").AddComponent<SoundController>();
    auto click = std::make_shared<device::AudioClip>();
    click->name = "click";
    click->rate = 1000;
    click->channels = 1;
    click->samples.assign(20, 0.1f);
    sound.seClips[SE::TIMEPICKER] = click;
}

// Keeps the picker's own cell order. The tests rely on nine entries with the selected number at
// index 4.
std::vector<std::string> Shown(const NumberScroller& picker) {
    std::vector<std::string> shown;
    for (const auto& cell : picker.activeNumbers()) {
        shown.push_back(cell->label->text);
    }
    return shown;
}

class Picker : public FoundationTest {
protected:
    void SetUp() override {
        StartApp({{"Picker", BuildPicker}});
        app->Engine().LoadScene("Picker");
        app->Frame();
        // The callback is attached after the first frame, so changes leaves out whatever happened
        // while the scene loaded. The pointer belongs to the scene's object and must not be used
        // once that object is gone.
        picker = app->Find("Canvas/Minutes")->GetComponent<NumberScroller>();
        picker->onValueChanged = [this] { ++changes; };
    }
    int Clicks() { return device.audio.PlayCount(SoundController::instance()->seAudioSource1()); }
    NumberScroller* picker = nullptr;
    int changes = 0;
};

TEST_F(Picker, TheColumnWrapsAroundTheSelectedNumber) {
    // With 0..59 and 0 selected, the four cells before index 4 run back through the wrap: 59, 58,
    // 57, 56.
    EXPECT_EQ(Shown(*picker),
              (std::vector<std::string>{"56", "57", "58", "59", "00", "01", "02", "03", "04"}));
    EXPECT_EQ(picker->value(), 0);
    picker->SetValue(30);
    EXPECT_EQ(picker->value(), 30);
    EXPECT_EQ(Shown(*picker)[4], "30");
    // Setting a value from code does not call onValueChanged; the drag test below shows that a
    // user's step does.
    EXPECT_EQ(changes, 0);

    picker->SetValue(31);
    // 31 lies above the new maximum and is pulled down to 30. The cell after it is then 01, not
    // 00, because the wrap returns to the new minimum.
    picker->UpdateMaxAndMinValue(1, 30);
    EXPECT_EQ(picker->value(), 30);
    EXPECT_EQ(Shown(*picker)[3], "29");
    EXPECT_EQ(Shown(*picker)[5], "01");
    // A minimum above the maximum leaves the selection alone. Swapping the two ends and clamping
    // would have given 10.
    picker->UpdateMaxAndMinValue(10, 5);
    EXPECT_EQ(picker->value(), 30);
}

TEST_F(Picker, ADragOfMoreThanHalfACellStepsOnceAndSettlesOnAWholeNumber) {
    const Vec2 centre = app->CentreOf("Canvas/Minutes");
    app->Press(centre);
    // 80 of a 100 high cell is past the halfway point, so the column goes on to the next number
    // instead of falling back.
    app->Drag(centre, centre + Vec2{0, 80}, 10);
    app->RunFor(0.3);  // held still: the speed dies away before the release
    app->Release(centre + Vec2{0, 80});
    app->RunFor(1.5);
    EXPECT_EQ(picker->value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(picker->isMoving());
    // std::remainder gives the signed distance to the nearest multiple of 100, so 199.995 yields
    // -0.005 and passes, where fmod would yield 99.995.
    const float y = picker->content().anchoredPosition.y;
    EXPECT_NEAR(std::remainder(y, 100.0f), 0.0f, 0.01f) << "settled between numbers at " << y;
}

TEST_F(Picker, AFlingIsCappedStepsOneNumberPerFrameAndStillSnaps) {
    const Vec2 centre = app->CentreOf("Canvas/Minutes");
    app->Press(centre);
    app->Drag(centre, centre + Vec2{0, 700}, 3);
    app->Release(centre + Vec2{0, 700});
    // Taken after the release, so steps made during the drag itself do not count against the first
    // frame.
    int before = changes;
    for (int frame = 0; frame < 30; ++frame) {
        app->Frame();
        EXPECT_LE(changes - before, 1) << "at most one number per frame";
        before = changes;
        EXPECT_LE(picker->velocity(), 2 * 1920.0f + 1);
        if (picker->velocity() > 0) {
            EXPECT_EQ(app->Engine().TargetFrameRate(), 60) << "raised while it moves, beside a still column";
        }
    }
    app->RunFor(4);
    EXPECT_FALSE(picker->isMoving());
    EXPECT_EQ(app->Engine().TargetFrameRate(), 30) << "the raised frame rate ends with the movement";
    const float y = picker->content().anchoredPosition.y;
    EXPECT_NEAR(std::remainder(y, 100.0f), 0.0f, 0.01f);
    // The middle cell's text and value() are read separately; after many wraps they must still
    // agree, with 7 shown as 07.
    EXPECT_EQ(Shown(*picker)[4], fmt::format("{:02}", picker->value()));

    // Closed while it coasts: the rate goes back all the same.
    app->Drag(centre, centre + Vec2{0, 700}, 3);
    // The movement must really have raised the rate, or the check after SetActive would prove
    // nothing.
    ASSERT_EQ(app->Engine().TargetFrameRate(), 60);
    picker->Object().SetActive(false);
    EXPECT_EQ(app->Engine().TargetFrameRate(), 30);
}

TEST_F(Picker, AFingerThatStopsBeforeLettingGoDoesNotFling) {
    const Vec2 centre = app->CentreOf("Canvas/Minutes");
    app->Press(centre);
    // The three moves reach about 117, 233 and 350, which is three and a half cells. The expected
    // 3 means that the last half cell adds no step.
    for (int k = 1; k <= 3; ++k) {
        app->Move(centre + Vec2{0, 350.0f * static_cast<float>(k) / 3});
    }
    app->RunFor(0.5);
    app->Release(centre + Vec2{0, 350});
    app->RunFor(3);
    EXPECT_EQ(picker->value(), 3) << "the number under the finger when it let go";
    EXPECT_FALSE(picker->isMoving());
}

TEST_F(Picker, TheWheelStepsAndSnaps) {
    app->Wheel(app->CentreOf("Canvas/Minutes"), {0, -130});
    app->RunFor(1);
    // One step back from 0 wraps to the maximum, 59.
    EXPECT_EQ(picker->value(), 59);
    EXPECT_FALSE(picker->isMoving());
}

TEST(PickerRules, RangeRepairsAndDigits) {
    lark::testing::FakeDevice device;
    lark::testing::Driver app(
        device,
        {{"S", [](Scene& scene) {
              SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("C"), 0);
              auto& months =
                  build::Place(canvas, "M", {0.5f, 0.5f}, {}, {200, 300}).AddComponent<NumberScroller>();
              months.minValue = 1;
              months.maxValue = 12;
              // 15 lies outside 1..12. The value expected below is 5, not the nearer end 12.
              months.defaultValue = 15;
              auto& same =
                  build::Place(canvas, "S", {0.5f, 0.5f}, {}, {200, 300}).AddComponent<NumberScroller>();
              same.minValue = 5;
              // A range of a single number is widened: the maximum becomes 6.
              same.maxValue = 5;
          }}});
    app.Start("S");
    EXPECT_EQ(app.Find("C/M")->GetComponent<NumberScroller>()->value(), 5);
    EXPECT_EQ(app.Find("C/S")->GetComponent<NumberScroller>()->maxValue, 6);
    EXPECT_EQ(SpriteBaseNumber::DisplayText(5, 2), "05");
    // When the number has more digits than places, the leading ones are kept.
    EXPECT_EQ(SpriteBaseNumber::DisplayText(123, 2), "12");
    EXPECT_EQ(SpriteBaseNumber::DisplayText(-3, 2), " 3") << "a minus sign is a blank place";
}

}  // namespace
}  // namespace lark::foundation
