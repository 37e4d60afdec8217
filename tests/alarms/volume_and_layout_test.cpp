// The alarm screen's two volume sliders and the fitting of the editor area between its bars.
#include "alarm_screen_fixture.h"
#include "alarms/editor/alarm_volume.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/preferences.h"

namespace lark::alarms::testing {
namespace {

// Covers two separate parts of the alarm screen. The sliders pass their values on to the
// preferences, and one of them also to the device's alarm stream; a newly loaded screen reads them
// back. Alarm_SettingResizer measures the gap between two bars, sizes the area to it and stores
// the result, which later starts reuse. BuildBars makes a small scene for that, and as it takes
// its content height from a variable outside it, the height must be set before the scene is
// loaded.
TEST_F(AlarmScreenTest, TheSlidersStartAtTheirDefaultsAndTheStreamFollowsItsSlider) {
    OpenScreen();
    auto* stream = app->Engine().FindObjectOfType<AlarmVolumeBar>();
    ASSERT_NE(stream, nullptr);
    EXPECT_FLOAT_EQ(stream->volumeSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(Alarm_AudioVolumeSlider::volumeValue(), 1.0f);
    // The fallback of -1 would show up if the key were missing, so this proves that opening the
    // screen wrote the default.
    EXPECT_FLOAT_EQ(device.preferences.GetFloat(Alarm_AudioVolumeSlider::ALARM_SOUND_VOLUME, -1), 1.0f);

    stream->volumeSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(device.preferences.GetFloat(AlarmVolumeBar::STREAM_ALARM_KEY, -1), 0.8f);
    EXPECT_EQ(device.streamVolume.GetVolume(device::AudioStream::Alarm), 12) << "0.8 of the maximum, 15";
    Alarm_AudioVolumeSlider::instance.Get()->slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(device.preferences.GetFloat(Alarm_AudioVolumeSlider::ALARM_SOUND_VOLUME, -1), 0.25f);

    // Both are kept for the next screen.
    app->Engine().LoadScene("Alarm");
    app->Frames(2);
    // The reload made new objects, so the slider is looked up again and the earlier pointer is not
    // used any more.
    EXPECT_FLOAT_EQ(app->Engine().FindObjectOfType<AlarmVolumeBar>()->volumeSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(Alarm_AudioVolumeSlider::volumeValue(), 0.25f);
}

// Bars whose facing edges lie at 1700 (the top bar's lower edge) and 200 (the bottom bar's upper
// edge) on a canvas of scale 1, and a content of the given height.
float contentHeight = 0;
// The edges follow from centre and height: 1810 - 220 / 2 = 1700 for the top bar and 100 + 200 / 2
// = 200 for the bottom one. The area starts 100 high, so any other height is the resizer's work.
void BuildBars(Scene& scene) {
    namespace build = foundation::build;
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    SceneObject& top = build::Place(canvas, "Top", {0.5f, 0}, {0, 1810}, {1080, 220});
    SceneObject& bottom = build::Place(canvas, "Bottom", {0.5f, 0}, {0, 100}, {1080, 200});
    SceneObject& area = build::Place(canvas, "Area", {0.5f, 0.5f}, {}, {1000, 100});
    SceneObject& content = build::Place(area, "Content", {0.5f, 1}, {}, {1000, contentHeight});
    auto& scroll = area.AddComponent<ui::ScrollRect>();
    auto& resizer = area.AddComponent<Alarm_SettingResizer>();
    resizer.top = Ref<ui::RectTransform>(&ui::RectOf(top));
    resizer.bot = Ref<ui::RectTransform>(&ui::RectOf(bottom));
    resizer.myRectTransform = Ref<ui::RectTransform>(&ui::RectOf(area));
    resizer.scrollRect = Ref<ui::ScrollRect>(&scroll);
    resizer.content = Ref<ui::RectTransform>(&ui::RectOf(content));
    resizer.canvas = Ref<ui::Canvas>(canvas.GetComponent<ui::Canvas>());
    resizer.verticalSpaceOffset = 10;
}

TEST_F(AlarmScreenTest, TheEditorAreaIsFittedBetweenTheBarsOnceAndThenTakenAsStored) {
    // The fitted height is 1700 - 200 - 10 = 1490. Content of 1800 is taller and must scroll;
    // content of 1200 fits and must not.
    for (const auto& [height, scrolls] : {std::pair{1800.0f, true}, std::pair{1200.0f, false}}) {
        // Without this the second round would take the height stored by the first and measure
        // nothing.
        device.preferences.DeleteKey(Alarm_SettingResizer::KEY_ALARM_SETTING_RESIZER);
        contentHeight = height;
        StartApp({{"Bars", BuildBars}});
        app->Engine().LoadScene("Bars");
        app->Frames(2);
        auto& area = ui::RectOf(*app->Find("Canvas/Area"));
        EXPECT_FLOAT_EQ(area.sizeDelta.y, 1490);
        EXPECT_NEAR(area.Position().y, 950, 0.01) << "5 above the lower bar and 5 below the upper one";
        EXPECT_EQ(app->Find("Canvas/Area")->GetComponent<ui::ScrollRect>()->vertical, scrolls);
        app.reset();
    }
    // Stored: a second start takes it as it is, even with other bars.
    contentHeight = 100;
    StartApp({{"Bars", [](Scene& scene) {
                   BuildBars(scene);
                   // With the lower bar's upper edge now at 700, a fresh fit would give 1700 - 700
                   // - 10 = 990; finding 1490 shows that the stored value was used.
                   ui::RectOf(*scene.Find("Canvas/Bottom")).anchoredPosition = {0, 600};
               }}});
    app->Engine().LoadScene("Bars");
    app->Frames(2);
    auto& area = ui::RectOf(*app->Find("Canvas/Area"));
    EXPECT_FLOAT_EQ(area.sizeDelta.y, 1490);
    EXPECT_FALSE(app->Find("Canvas/Area")->GetComponent<ui::ScrollRect>()->vertical);
}

TEST_F(AlarmScreenTest, TheEditorsSmallPanelsHoldTheirButtonsApartInsideTheirFrames) {
    OpenScreen(foundation::LanguageType::English);
    for (const char* name : {"RepeatPanel", "SnoozePanel"}) {
        SceneObject* root = app->Find(std::string("Canvas/AlarmScreen/Editor/") + name);
        ASSERT_NE(root, nullptr) << name;
        // The panel must be active and have had its frames before the rectangles are read, or the
        // layout might not be settled.
        root->SetActive(true);
        app->Frames(2);
        const Rect frame = ui::RectOf(*root->Find("Panel")).ScreenRect();
        std::vector<Rect> buttons;
        for (auto* button : root->GetComponentsInChildren<foundation::LarkButton>()) {
            const Rect rect = ui::RectOf(button->Object()).ScreenRect();
            EXPECT_TRUE(rect.Left() >= frame.Left() && rect.Right() <= frame.Right() &&
                        rect.Bottom() >= frame.Bottom() && rect.Top() <= frame.Top())
                << name << "/" << button->Object().Name();
            // Comparing with the buttons seen so far covers each pair once and never a button with
            // itself.
            for (const Rect& other : buttons) {
                EXPECT_TRUE(Intersection(rect, other).Empty()) << name << "/" << button->Object().Name();
            }
            buttons.push_back(rect);
        }
        // Guards the loop above: a panel in which no button was found would otherwise pass without
        // a single check.
        EXPECT_FALSE(buttons.empty()) << name;
        root->SetActive(false);
    }
}

}  // namespace
}  // namespace lark::alarms::testing
