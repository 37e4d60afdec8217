#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "support/driver.h"

namespace lark::ui {
namespace {

using testing::Driver;
using testing::FakeDevice;

SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = parent.AddChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    object.AddComponent<Image>().sprite = Sprite::Solid();
    return object;
}

SceneObject& CanvasObject(Scene& scene, const std::string& name, int order) {
    SceneObject& object = scene.CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = order;
    object.AddComponent<CanvasScaler>();
    return object;
}

int clicks = 0;

// A button in the middle of the screen, half of it under a masked viewport's edge, a faded group
// and an overlay canvas that can cover everything.
void BuildScreen(Scene& scene) {
    SceneObject& canvas = CanvasObject(scene, "Canvas", 0);
    SceneObject& button = Box(canvas, "Button", {0, 0}, {300, 120});
    button.AddComponent<Button>().onClick.Subscribe([] { ++clicks; });

    SceneObject& viewport = Box(canvas, "Viewport", {0, 500}, {400, 200});
    viewport.AddComponent<Mask>().showGraphic = false;
    Box(viewport, "Clipped", {0, 150}, {400, 200});  // its top half sticks out of the viewport

    SceneObject& group = Box(canvas, "Group", {0, -500}, {400, 200});
    group.AddComponent<CanvasGroup>().alpha = 0.5f;
    Box(group, "InGroup", {0, 0}, {200, 100});
    // A canvas of its own inside the group, drawn in its own turn: the group still governs it.
    SceneObject& popup = group.AddChild("Popup");
    RectOf(popup).Stretch();
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.overrideSorting = true;
    popupCanvas.sortingOrder = 5;
    Box(popup, "InPopup", {150, 0}, {100, 100});

    SceneObject& overlay = CanvasObject(scene, "Overlay", 10);
    Box(overlay, "Blocker", {0, 0}, {1080, 1920}).SetActive(false);
}

class HitTesting : public ::testing::Test {
protected:
    void SetUp() override {
        clicks = 0;
        app.Start("Screen");
    }
    SceneObject* HitAt(Vec2 p) { return EventSystem::Of(app.Engine()).HitTest(p); }
    static constexpr Vec2 kCentre{540, 960};

    FakeDevice device;
    Driver app{device, {{"Screen", BuildScreen}}};
};

TEST_F(HitTesting, ATapReachesTheButtonThroughTheRealInputPath) {
    EXPECT_EQ(app.CentreOf("Canvas/Button"), kCentre);
    app.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTesting, AMaskClipsTouchesToItsRectangle) {
    EXPECT_EQ(HitAt(kCentre + Vec2{0, 570})->Name(), "Clipped");
    EXPECT_EQ(HitAt(kCentre + Vec2{0, 650}), nullptr) << "outside the viewport, where nothing is drawn";
}

TEST_F(HitTesting, GroupsFadeTheirContentAndCanLetTouchesThrough) {
    const Vec2 inGroup = kCentre + Vec2{0, -500};
    const Vec2 inPopup = kCentre + Vec2{150, -500};
    EXPECT_EQ(HitAt(inGroup)->Name(), "InGroup");
    EXPECT_EQ(HitAt(inPopup)->Name(), "InPopup");
    const DrawList& list = EventSystem::Of(app.Engine()).Walk();
    int faded = 0;
    for (const auto& command : list.commands) {
        faded += command.colour.a == 0.5f ? 1 : 0;
    }
    EXPECT_EQ(faded, 3) << "the group, its image and the image on the canvas inside it";
    app.Find("Canvas/Group")->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitAt(inGroup), nullptr);
    EXPECT_EQ(HitAt(inPopup), nullptr);
}

TEST_F(HitTesting, AnOverlayCanvasCoversWhatIsBelowIt) {
    app.Find("Overlay/Blocker")->SetActive(true);
    EXPECT_EQ(HitAt(kCentre)->Name(), "Blocker");
    app.TapAt(kCentre);
    EXPECT_EQ(clicks, 0);
    app.Find("Overlay")->GetComponent<Canvas>()->receivesInput = false;
    EXPECT_EQ(HitAt(kCentre)->Name(), "Button");
}

class Listener : public Component {
public:
    void OnClick() { ++clicks; }
};

TEST_F(HitTesting, AClickWhoseListenerIsDestroyedTouchesNoFreedMemory) {
    SceneObject& owner = app.Engine().CreateObject("Owner");
    auto& listener = owner.AddComponent<Listener>();
    app.Find("Canvas/Button")
        ->GetComponent<Button>()
        ->onClick.Subscribe(LARK_METHOD(&listener, Listener, OnClick));
    app.Engine().Destroy(owner);
    app.Frame();
    app.ExpectErrors(1);  // the stale listener is reported; under ASan a call into it would abort
    app.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 1) << "the button's other listener still ran";
}

TEST_F(HitTesting, ReleasingAfterDraggingOffTheButtonIsNoClick) {
    app.Press(kCentre);
    app.Move(kCentre + Vec2{400, 0});
    app.Release(kCentre + Vec2{400, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTesting, ADisabledButtonTakesTheTouchButDoesNothing) {
    app.Find("Canvas/Button")->GetComponent<Button>()->SetInteractable(false);
    app.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace lark::ui
