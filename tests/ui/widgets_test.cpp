#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "support/driver.h"

namespace lark::ui {
namespace {

using testing::Driver;
using testing::FakeDevice;

constexpr Vec2 kCentre{540, 960};

SceneObject& Canvas(Scene& scene) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<CanvasScaler>();
    return canvas;
}

SceneObject& Solid(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = parent.AddChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    object.AddComponent<Image>().sprite = Sprite::Solid();
    return object;
}

struct Widgets : ::testing::Test {
    FakeDevice device;
    std::unique_ptr<Driver> app;
    void Start(SceneBuilder build) {
        app = std::make_unique<Driver>(device, std::map<std::string, SceneBuilder>{{"S", std::move(build)}});
        app->Start("S");
    }
    template <class T>
    T& Get(const std::string& path) {
        return *app->Find(path)->GetComponent<T>();
    }
};

TEST_F(Widgets, AnAnimatorPlaysStatesByNameWithEventsTriggersAndLayers) {
    std::vector<std::string> events;
    Start([&](Scene& scene) {
        SceneObject& dialog = Solid(Canvas(scene), "Dialog", {}, {600, 400});
        auto& group = dialog.AddComponent<CanvasGroup>();
        auto& animator = dialog.AddComponent<Animator>();
        auto& c = animator.controller;
        c.AddState("Idle", 0);
        c.AddState("Open", 0.5, clips::Fade(Ref<CanvasGroup>(&group), 0, 1))
            .At(0, [&] { events.push_back("before open"); })
            .At(1, [&] { events.push_back("after open"); })
            .OnTrigger("close", "Close");
        c.AddState("Close", 0.5, clips::Fade(Ref<CanvasGroup>(&group), 1, 0)).Then("Idle");
        c.AddState("Blink", 0.2, {}, 1).Looping().At(0.5f, [&] { events.push_back("blink"); });
    });
    auto& animator = Get<Animator>("Canvas/Dialog");
    auto& group = Get<CanvasGroup>("Canvas/Dialog");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_EQ(animator.CurrentState(1), "Blink");
    animator.Play("Open");
    app->RunFor(0.25);
    EXPECT_GT(group.alpha, 0.2f);
    EXPECT_LT(group.alpha, 0.8f);
    app->RunFor(0.35);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "after open"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "before open"), 1);
    EXPECT_GE(std::count(events.begin(), events.end(), "blink"), 2) << "the face layer loops on its own";
    animator.SetTrigger("close");
    app->RunFor(0.7);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(group.alpha, 0);
    animator.Play("Nowhere");
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

// An event that starts a state is how a motion hands over at its end: what the event played must
// not be overwritten by the rest of the step, neither by the old state's pose nor by its successor.
TEST_F(Widgets, AStatePlayedByAnAnimationEventStands) {
    float pose = 0;
    Start([&](Scene& scene) {
        SceneObject& object = Solid(Canvas(scene), "Model", {}, {100, 100});
        auto& animator = object.AddComponent<Animator>();
        Ref<Animator> self(&animator);
        auto& c = animator.controller;
        c.AddState("Loop", 0.3, [&pose](float) { pose = 1; }).Looping().At(1, [self] { self->Play("Wave"); });
        c.AddState("Again", 0.3).Then("Loop").At(1, [self] { self->Play("Again"); });
        c.AddState("Wave", 1, [&pose](float) { pose = -1; });
        c.AddState("Idle", 0);
        c.SetDefault("Idle");
    });
    auto& animator = Get<Animator>("Canvas/Model");
    animator.Play("Loop");
    for (int k = 0; k < 30 && animator.CurrentState() != "Wave"; ++k) {
        app->Frame();
    }
    ASSERT_EQ(animator.CurrentState(), "Wave");
    EXPECT_EQ(pose, -1) << "the new state's pose shows in the frame it began";
    animator.Play("Again");
    app->RunFor(0.4);
    EXPECT_EQ(animator.CurrentState(), "Again") << "a restart from its own event keeps the state";
}

void BuildList(Scene& scene) {
    SceneObject& view = Solid(Canvas(scene), "View", {}, {600, 600});
    view.AddComponent<Mask>();
    SceneObject& content = view.AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 2000};
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&rect);
    scroll.horizontal = false;
    for (int k = 0; k < 10; ++k) {
        SceneObject& row = Solid(content, "Row" + std::to_string(k), {0, -100 - 200.0f * k}, {600, 180});
        auto& r = RectOf(row);
        r.anchorMin = r.anchorMax = {0.5f, 1};
    }
}

TEST_F(Widgets, AScrollViewFollowsTheFingerKeepsGoingAndStopsAtItsEnds) {
    Start(BuildList);
    auto& content = Get<RectTransform>("Canvas/View/Content");
    app->Drag(kCentre, kCentre + Vec2{0, 300}, 5);
    const float afterDrag = content.anchoredPosition.y;
    EXPECT_GT(afterDrag, 250);
    app->RunFor(0.5);
    const float coasted = content.anchoredPosition.y;
    EXPECT_GT(coasted, afterDrag + 10) << "inertia carries it on";
    app->RunFor(6);
    EXPECT_EQ(Get<ScrollRect>("Canvas/View").Velocity(), (Vec2{})) << "and comes to rest";
    // Pulled past the top it springs back.
    app->Drag(kCentre, kCentre + Vec2{0, -3000}, 5);
    app->RunFor(2);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 1);
    // The wheel scrolls toward the end without passing it.
    app->Wheel(kCentre, {0, -120});
    EXPECT_NEAR(content.anchoredPosition.y, 120, 0.5);
    for (int k = 0; k < 30; ++k) {
        app->Wheel(kCentre, {0, -120});
    }
    EXPECT_NEAR(content.anchoredPosition.y, 1400, 0.5);
}

TEST_F(Widgets, ATapOnARowOfAScrollViewStillClicksButADragDoesNot) {
    int clicks = 0;
    Start([&](Scene& scene) {
        BuildList(scene);
        SceneObject* row = scene.Find("Canvas/View/Content/Row1");
        row->AddComponent<Button>().onClick.Subscribe([&] { ++clicks; });
    });
    const Vec2 row = app->CentreOf("Canvas/View/Content/Row1");
    app->TapAt(row);
    EXPECT_EQ(clicks, 1);
    app->Drag(row, row + Vec2{0, 200}, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, TogglesInAGroupKeepOneOnAndSlidersFollowTheFinger) {
    Start([](Scene& scene) {
        SceneObject& canvas = Canvas(scene);
        auto& group = canvas.AddComponent<ToggleGroup>();
        for (int k = 0; k < 3; ++k) {
            auto& toggle = Solid(canvas, "T" + std::to_string(k), {-300.0f + 300 * k, 400}, {200, 120})
                               .AddComponent<Toggle>();
            toggle.group = Ref<ToggleGroup>(&group);
            toggle.SetIsOnWithoutNotify(k == 0);
        }
        SceneObject& slider = Solid(canvas, "Slider", {0, -400}, {800, 80});
        auto& s = slider.AddComponent<Slider>();
        s.minValue = 0;
        s.maxValue = 10;
        s.wholeNumbers = true;
    });
    app->Tap("Canvas/T2");
    EXPECT_FALSE(Get<Toggle>("Canvas/T0").IsOn());
    EXPECT_TRUE(Get<Toggle>("Canvas/T2").IsOn());
    app->Tap("Canvas/T2");
    EXPECT_TRUE(Get<Toggle>("Canvas/T2").IsOn()) << "the last one on stays on";

    auto& slider = Get<Slider>("Canvas/Slider");
    std::vector<float> values;
    slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    const Vec2 left = kCentre + Vec2{-400, -400};
    app->Drag(left, left + Vec2{620, 0}, 4);
    EXPECT_FLOAT_EQ(slider.Value(), 8);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(Widgets, AnInputFieldTakesTypingPastingSelectionAndPreedit) {
    Start([](Scene& scene) {
        SceneObject& field = Solid(Canvas(scene), "Name", {0, 300}, {800, 120});
        field.AddComponent<InputField>().characterLimit = 8;
        Solid(*scene.Find("Canvas"), "Elsewhere", {0, -600}, {200, 120});
    });
    auto& field = Get<InputField>("Canvas/Name");
    std::vector<std::string> ended;
    field.onEndEdit.Subscribe([&](const std::string& text) { ended.push_back(text); });
    app->Tap("Canvas/Name");
    ASSERT_TRUE(field.IsFocused());
    app->Preedit("たろ", 2);
    EXPECT_EQ(field.Value(), "") << "composition is not text yet";
    EXPECT_EQ(field.Composition(), "たろ");
    EXPECT_EQ(Get<Text>("Canvas/Name/Text").text, "たろ");
    app->Type("たろう");
    EXPECT_EQ(field.Value(), "たろう");
    EXPECT_EQ(field.CaretPosition(), 3);
    app->PressKey(Key::Left);
    app->Type("😀");
    EXPECT_EQ(field.Value(), "たろ😀う");
    app->PressKey(Key::Backspace);
    EXPECT_EQ(field.Value(), "たろう") << "the pair goes whole";
    app->Engine().Input().clipboard = "さんです\nよ";
    app->PressKey(Key::End);
    app->PressKey(Key::Paste);
    EXPECT_EQ(field.Value(), "たろうさんですよ") << "no line break; cut at the limit";
    app->PressKey(Key::SelectAll);
    app->Type("X");
    EXPECT_EQ(field.Value(), "X");
    app->Tap("Canvas/Elsewhere");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"X"}));
}

TEST_F(Widgets, TwoFingersPressTwoButtonsAndEachReleaseIsItsOwn) {
    int a = 0;
    int b = 0;
    Start([&](Scene& scene) {
        SceneObject& canvas = Canvas(scene);
        Solid(canvas, "A", {-300, 0}, {200, 200}).AddComponent<Button>().onClick.Subscribe([&] { ++a; });
        Solid(canvas, "B", {300, 0}, {200, 200}).AddComponent<Button>().onClick.Subscribe([&] { ++b; });
    });
    const Vec2 pa = app->CentreOf("Canvas/A");
    const Vec2 pb = app->CentreOf("Canvas/B");
    app->Press(pa, 0);
    app->Press(pb, 1);
    EXPECT_EQ(app->Engine().Input().TouchCount(), 2);
    app->Release(pa, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    app->Release(pb + Vec2{0, 400}, 1);
    EXPECT_EQ(b, 0) << "released off the button";
}

// Keeps the distance between the first two fingers of every frame, as a pinch-zoom would.
class FingerWatch : public Component {
public:
    std::vector<float> spans;

protected:
    void OnUpdate() override {
        const auto& touches = OwnerRuntime().Input().Touches();
        if (touches.size() == 2) {
            spans.push_back(Distance(touches[0].position, touches[1].position));
        }
    }
};

TEST_F(Widgets, TheWheelAwayFromScrollViewsIsAPinchOfTwoFingers) {
    Start([](Scene& scene) {
        BuildList(scene);
        Solid(*scene.Find("Canvas"), "Button", {0, -600}, {300, 120}).AddComponent<Button>();
        scene.CreateObject("Watch").AddComponent<FingerWatch>();
    });
    auto& watch = *app->Engine().FindObjectOfType<FingerWatch>();
    app->Engine().Input().Push(ScrollEvent{kCentre, {0, 120}});
    app->Pinch(kCentre, 1.1f);
    app->Frames(3);
    EXPECT_TRUE(watch.spans.empty()) << "over the list the wheel scrolls";
    app->Pinch(kCentre + Vec2{0, -600}, 1.5f);
    app->Frames(3);
    EXPECT_TRUE(watch.spans.empty()) << "over a button the wheel zooms nothing";
    app->Pinch({540, 1700}, 1.5f);
    app->Frames(3);
    EXPECT_EQ(watch.spans, (std::vector<float>{300, 450, 450}));
    EXPECT_EQ(app->Engine().Input().TouchCount(), 0);
}

class Square : public WorldGraphic {
public:
    void DrawWorld(DrawContext& context) const override {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.transform = context.transform;
        c.rect = {-0.5f, -0.5f, 1, 1};
        c.colour = kRed;
        context.list.commands.push_back(c);
    }
};

TEST_F(Widgets, ACameraDrawsTheWorldIntoATargetThatARawImageShows) {
    auto target = std::make_shared<RenderTarget>(540, 960);
    Start([&](Scene& scene) {
        SceneObject& world = scene.CreateObject("Model");
        world.AddComponent<Transform2D>().position = {0.5f, 0};
        world.AddComponent<Square>();
        auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.target = Ref<RenderTarget>(target.get());
        camera.orthographicSize = 1;
        SceneObject& image = Canvas(scene).AddChild("ModelImage");
        RectOf(image).Stretch();
        image.AddComponent<RawImage>().renderTarget = Ref<RenderTarget>(target.get());
    });
    auto& camera = *app->Engine().FindObjectOfType<Camera>();
    EXPECT_EQ(camera.WorldToTargetPoint({0, 0}), (Vec2{270, 480}));
    EXPECT_EQ(camera.TargetToWorld({270, 960}), (Vec2{0, 1}));
    const DrawList& list = EventSystem::Of(app->Engine()).LastDrawList();
    const auto square = std::find_if(list.commands.begin(), list.commands.end(),
                                     [](const DrawCommand& c) { return c.colour == kRed; });
    ASSERT_NE(square, list.commands.end());
    // One world unit is 480 target pixels, shown at twice the size on the 1080 x 1920 canvas.
    EXPECT_EQ(square->transform.Apply({0, 0}), (Vec2{540 + 480, 960}));
}

TEST_F(Widgets, TheSafeAreaKeepsContentOffTheNotch) {
    device.system.safeArea = {0, 100, 1080, 1700};
    Start([](Scene& scene) {
        SceneObject& safe = Canvas(scene).AddChild("Safe");
        safe.AddComponent<SafeArea>();
    });
    EXPECT_EQ(Get<RectTransform>("Canvas/Safe").ScreenRect(), (Rect{0, 100, 1080, 1700}));
}

TEST_F(Widgets, ARowLinesUpItsChildrenWithTheThemeSpacing) {
    Start([](Scene&) {
        Node canvas = Screen("Canvas");
        canvas.Add(Row(PrimaryButton("one").Named("One"), QuietButton("two").Named("Two")).Named("Buttons"));
        canvas.Build(nullptr);
    });
    const Rect one = Get<RectTransform>("Canvas/Buttons/One").ScreenRect();
    const Rect two = Get<RectTransform>("Canvas/Buttons/Two").ScreenRect();
    EXPECT_FLOAT_EQ(two.x - one.Right(), theme::kSpacing);
    EXPECT_FLOAT_EQ(one.Centre().y, two.Centre().y);
    EXPECT_FLOAT_EQ((one.x + two.Right()) / 2, 540) << "the row is centred";
}

}  // namespace
}  // namespace lark::ui

namespace lark::ui {
namespace {

TEST_F(Widgets, ImagesFillSliceAndFitAndTextShrinksToItsBox) {
    Start([](Scene& scene) {
        SceneObject& canvas = Canvas(scene);
        auto& bar = *Solid(canvas, "Bar", {0, 0}, {400, 40}).GetComponent<Image>();
        bar.type = ImageType::Filled;
        bar.fillAmount = 0.25f;
        auto& ring = *Solid(canvas, "Ring", {0, 300}, {100, 100}).GetComponent<Image>();
        ring.type = ImageType::Filled;
        ring.fillMethod = FillMethod::Radial360;
        ring.fillAmount = 0.5f;
        SceneObject& label = canvas.AddChild("Label");
        RectOf(label).sizeDelta = {200, 50};
        auto& text = label.AddComponent<Text>();
        text.text = "おはようございます";
        text.bestFit = true;
        text.maxSize = 60;
    });
    const DrawList& list = EventSystem::Of(app->Engine()).LastDrawList();
    ASSERT_GE(list.commands.size(), 3u);
    EXPECT_FLOAT_EQ(list.commands[0].rect.width, 100) << "a quarter of the bar, from the left";
    EXPECT_FLOAT_EQ(list.commands[0].rect.x, -200);
    EXPECT_FLOAT_EQ(list.commands[1].radialFill, 0.5f);
    const DrawCommand* text = list.FindText("おは");
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->fontSize, 200.0f / 9) << "nine wide characters fit 200 units on one line";
    EXPECT_EQ(Get<Text>("Canvas/Label").Layout().lines.size(), 1u);
}

}  // namespace
}  // namespace lark::ui
