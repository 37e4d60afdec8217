/*
 * Plays finger gestures into the app's input queue and checks the camera framing and the tap
 * callbacks that come out. A gesture takes effect when a frame runs, so the helpers push their
 * events first and then run one. The framing is read and set through static members of ZoomDrag,
 * so a test starts the app and then sets the size or position it counts on. The tap tests register
 * methods of a counter and compare how often they ran.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/live2d/live2d_tap.h"
#include "stage/live2d/zoom_drag.h"
#include "stage_fixture.h"

namespace lark::stage::testing {
namespace {

class Framing : public StageTest {
protected:
    // Two fingers about a point, `distance` pixels apart, both in the same frame.
    void Fingers(PointerEvent::Kind kind, float distance, Vec2 centre) {
        // The fingers lie on a level line: a distance of 400 about (540, 960) puts them at x 340
        // and x 740.
        const Vec2 half{distance / 2, 0};
        // Both events are queued before the one frame. With a frame between them, the gesture
        // would see a distance in which only one finger had moved.
        app->Engine().Input().Push(PointerEvent{kind, 1, centre - half});
        app->Engine().Input().Push(PointerEvent{kind, 2, centre + half});
        app->Frame();
    }
    void TwoFingers(float distance, Vec2 centre = {540, 960}) {
        Fingers(PointerEvent::Kind::Down, distance, centre);
    }
    void MoveFingers(float distance, Vec2 centre = {540, 960}) {
        Fingers(PointerEvent::Kind::Move, distance, centre);
    }
    // The fingers go up at the centre itself, at distance 0. The tests that read the size after a
    // Lift rely on this not counting as a last pinch.
    void Lift(Vec2 centre = {540, 960}) { Fingers(PointerEvent::Kind::Up, 0, centre); }
};

TEST(PanBounds, FollowTheScreenAndTheZoom) {
    struct Case {
        float aspect, size;
        float x, minY, maxY;
    };
    // Sideways the limit is 0.5625 times the size on both screens, for example 0.5625 * 0.4 =
    // 0.225. Up and down, the 9:16 screen allows 0.35 plus the size (0.85 at 0.5), while the 3:4
    // screen keeps -0.75 to 0.65 at both sizes.
    const Case cases[] = {
        {1080.0f / 1920, 1.0f, 0.5625f, -1.35f, 1.35f},
        {1080.0f / 1920, 0.5f, 0.28125f, -0.85f, 0.85f},
        {1536.0f / 2048, 1.0f, 0.5625f, -0.75f, 0.65f},
        {1536.0f / 2048, 0.4f, 0.225f, -0.75f, 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.aspect << " at " << c.size);
        const Rect bounds = ZoomDrag::PanBounds(c.aspect, c.size);
        EXPECT_NEAR(bounds.Right(), c.x, 1e-5);
        EXPECT_NEAR(bounds.x, -c.x, 1e-5);
        EXPECT_NEAR(bounds.y, c.minY, 1e-5);
        EXPECT_NEAR(bounds.Top(), c.maxY, 1e-5);
    }
}

TEST_F(Framing, PinchingZoomsWithinTheBoundsAndIsKeptPerCharacter) {
    Start();
    ZoomDrag::SetOrthoSize(0.5f);
    TwoFingers(400);
    // The size goes with the old distance over the new: 0.5 * 400 / 200 = 1.0, just at the upper
    // bound. The next move, to 4000, would give 0.05, and the lower bound holds it.
    MoveFingers(200);
    EXPECT_NEAR(ZoomDrag::orthoSize(), 1.0f, 1e-4) << "fingers together zoom out, up to the bound";
    MoveFingers(4000);
    EXPECT_NEAR(ZoomDrag::orthoSize(), ZoomDrag::MinOrthoSize(), 1e-4);
    Lift();
    EXPECT_FALSE(ZoomDrag::isMultiTouching);

    // The size is stored as "w" in a JSON text, and must be there once the fingers are up, without
    // a call to SaveData here.
    const std::string stored = device.preferences.GetString("c001LIVE_2D_MODEL_SAVE_INFORMATION");
    EXPECT_NEAR(Json::parse(stored)["w"].get<float>(), ZoomDrag::MinOrthoSize(), 1e-4);
    Load("Alarm");
    EXPECT_NEAR(ZoomDrag::orthoSize(), ZoomDrag::MinOrthoSize(), 1e-4) << "restored on the next screen";
}

TEST_F(Framing, MovingBothFingersPansAndTheContentFollows) {
    Start();
    ZoomDrag::SetOrthoSize(0.5f);
    ZoomDrag::SetCamPos({0, 0});
    TwoFingers(300);
    // The distance stays 300, so the size does not change. At size 0.5 the view is 1 unit high, so
    // 192 of 1920 pixels move the camera by 0.1.
    MoveFingers(300, {540, 960 - 192});  // a tenth of the screen down
    // The camera goes up as the fingers go down, so the character follows them.
    EXPECT_NEAR(ZoomDrag::camPos().y, 0.1f, 1e-3);
    // This asks for about 3 more units; the limit is the 0.85 that PanBounds gives a 9:16 screen
    // at size 0.5.
    MoveFingers(300, {540, -5000});
    EXPECT_NEAR(ZoomDrag::camPos().y, 0.85f, 1e-3) << "clamped";
    Lift();
}

TEST_F(Framing, LiftingOneFingerEndsTheGestureAndANewOneStartsWithoutAJump) {
    Start();
    ZoomDrag::SetOrthoSize(0.6f);
    TwoFingers(400);
    MoveFingers(600);
    const float zoomed = ZoomDrag::orthoSize();
    // 0.6 * 400 / 600 = 0.4.
    EXPECT_NEAR(zoomed, 0.4f, 1e-3);
    // At distance 600 the second finger stands at 540 + 300 = 840, so it is lifted where it is and
    // adds no movement. The first stays down at 240.
    app->Release({840, 960}, 2);
    EXPECT_FALSE(ZoomDrag::isMultiTouching);
    // The fingers are now 400 apart. Measured against the old 600, the size would jump to 0.4 *
    // 600 / 400 = 0.6; the new gesture has to take 400 as its start.
    app->Press({540 + 100, 960}, 2);  // down again, much closer
    EXPECT_NEAR(ZoomDrag::orthoSize(), zoomed, 1e-4);
    EXPECT_TRUE(ZoomDrag::isMultiTouching);
    Lift();
}

TEST_F(Framing, TouchesThatBeginOnAPanelNeitherZoomNorPanUntilTheNextScene) {
    Start();
    ZoomDrag& zoom = *ZoomDrag::instance.Get();
    // With the number above zero, the pinch below must do nothing; otherwise it would double the
    // size to 1.0.
    zoom.SetRaycastBlockerTouchNumber(1);
    ZoomDrag::SetOrthoSize(0.5f);
    TwoFingers(400);
    MoveFingers(200);
    Lift();
    EXPECT_NEAR(ZoomDrag::orthoSize(), 0.5f, 1e-4);
    zoom.SetRaycastBlockerTouchNumber(-3);
    EXPECT_EQ(zoom.raycastBlockerTouchNumber(), 0);
    zoom.SetRaycastBlockerTouchNumber(2);
    Load("Alarm");
    // The instance is fetched again, because the reference taken before the load may no longer be
    // the current one.
    EXPECT_EQ(ZoomDrag::instance.Get()->raycastBlockerTouchNumber(), 0);
    ZoomDrag::SetOrthoSize(0.5f);

    // The blocker number is 0 again by now, so only this flag can stop the same pinch.
    ZoomDrag::isAbleToZoom = false;
    TwoFingers(400);
    MoveFingers(200);
    Lift();
    EXPECT_NEAR(ZoomDrag::orthoSize(), 0.5f, 1e-4) << "an overlay switched pinching off";
}

TEST_F(Framing, AFramingThatIsNotANumberIsNotStored) {
    Start();
    ZoomDrag::SaveData();
    const std::string before = device.preferences.GetString("c001LIVE_2D_MODEL_SAVE_INFORMATION");
    // The position is written straight to the camera's transform, past SetCamPos, so that SaveData
    // itself has to turn the value down and leave the earlier text whole.
    ZoomDrag::live2dCam()->Object().GetComponent<ui::Transform2D>()->position = {std::nanf(""), 0};
    ZoomDrag::SaveData();
    EXPECT_EQ(device.preferences.GetString("c001LIVE_2D_MODEL_SAVE_INFORMATION"), before);
}

// ---- Taps.

struct TapCounter {
    int taps = 0;
    int others = 0;
    void OnTap() { ++taps; }
    void OnOther() { ++others; }
};

class Taps : public StageTest {
protected:
    // The listeners are held statically and point into this fixture, so they must go before the
    // counter does. Removing one that was never added does nothing, so both are removed after
    // every test.
    void TearDown() override {
        Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnTap));
        Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnOther));
    }
    TapCounter counter;
};

TEST_F(Taps, ATapHitsWhereTheCharacterIsDrawnAtAnySizeZoomAndPan) {
    struct Case {
        Vec2 screen;
        float size;
        Vec2 pan;
    };
    // Three 9:16 screens of different resolution, one wider (3:4) and one narrower (9:20), so that
    // neither the pixel size nor the shape may be taken for granted.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, -0.05f}},   {{1440, 2560}, 1.0f, {0, -0.05f}},
        {{720, 1280}, 0.5f, {0.2f, 0.1f}},   {{1536, 2048}, 0.6f, {-0.2f, 0.0f}},
        {{1440, 3200}, 0.7f, {0.1f, -0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " size " << c.size);
        // The old app ends before the screen changes, and Start builds a new one that sees the new
        // size from its first frame.
        app.reset();
        device.system.screenSize = c.screen;
        device.system.safeArea = {0, 0, c.screen.x, c.screen.y};
        Start();
        // The same method counts once however often it is added, so adding it in every round still
        // gives one call per tap.
        Live2DTap::AddOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnTap));
        ZoomDrag::SetOrthoSize(c.size);
        ZoomDrag::SetCamPos(c.pan);
        app->Frames(2);
        counter.taps = 0;
        // The head's middle and the top of the body, which stay on the screen at every framing here.
        for (const auto& [layer, fromTop] : {std::pair{"head", 0.5f}, std::pair{"body", 0.2f}}) {
            const auto drawn = DrawnCentre(layer, fromTop);
            ASSERT_TRUE(drawn) << layer;
            ASSERT_TRUE(Rect(0, 0, c.screen.x, c.screen.y).Contains(*drawn)) << layer;
            app->TapAt(*drawn);
            // Waits out the second in which a further tap is ignored; without it the tap on the
            // body would not count.
            app->RunFor(1.1);
        }
        EXPECT_EQ(counter.taps, 2);
        // Beside the head, above the body: nothing.
        const Vec2 head = *DrawnCentre("head");
        const Vec2 headRight = *DrawnCentre("head", 0.5f, 0.8f);
        // The right-hand point is at 0.8 of the head's width, 0.3 from the middle. Two and a half
        // such steps make 0.75, past the edge at 0.5. If that leaves the screen, the same way is
        // taken to the left.
        const Vec2 beside = Rect(0, 0, c.screen.x, c.screen.y).Contains(head + (headRight - head) * 2.5f)
                                ? head + (headRight - head) * 2.5f
                                : head - (headRight - head) * 2.5f;
        ASSERT_FALSE(Presenter().Raycast(beside)) << "the point lies beside the character";
        app->TapAt(beside);
        app->RunFor(1.1);
        EXPECT_EQ(counter.taps, 2);
    }
}

TEST_F(Taps, ATapWithinASecondOfTheLastOrDuringAPinchIsIgnored) {
    Start();
    Live2DTap::AddOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnTap));
    const Vec2 head = *DrawnCentre("head");
    app->TapAt(head);
    // This tap begins only four frames after the first one did.
    app->TapAt(head);
    EXPECT_EQ(counter.taps, 1);
    // With the second over, only the finger held down can be the reason why the next tap is
    // ignored.
    app->RunFor(1.1);
    // Finger 5, because TapAt uses finger 0 and the two must be down together.
    app->Press({100, 100}, 5);
    app->TapAt(head);  // the second finger of a gesture
    app->Release({100, 100}, 5);
    EXPECT_EQ(counter.taps, 1);
}

TEST_F(Taps, ListenersAreKnownByTheirMethod) {
    Start();
    Live2DTap::AddOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnTap));
    Live2DTap::AddOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnTap));
    Live2DTap::AddOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnOther));
    // An empty callback is not kept, and neither is the repeated OnTap: four calls leave two
    // listeners.
    Live2DTap::AddOnLive2DTapListener({});
    EXPECT_EQ(Live2DTap::ListenerCount(), 2u);
    app->TapAt(*DrawnCentre("head"));
    EXPECT_EQ(counter.taps, 1);
    EXPECT_EQ(counter.others, 1);
    Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnOther));
    // The second removal finds nothing and must not take OnTap instead.
    Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(&counter, TapCounter, OnOther));
    EXPECT_EQ(Live2DTap::ListenerCount(), 1u);
}

}  // namespace
}  // namespace lark::stage::testing
