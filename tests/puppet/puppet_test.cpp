/*
 * Parses a small rig from JSON and drives a Puppet with it, checking the outcome through parameter
 * values, the draw list and hit tests. Clips on two layers, blinking, the mouth level and the look
 * target all feed the rig's parameters, and Update turns them and any values set by hand into a
 * pose. Tests therefore call Update before they read a pose, with 0 if no time should pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/puppet/puppet.h"

namespace lark::puppet {
namespace {

// A body with a head that turns, two eyes that blink and a mouth, on a 100 x 100 canvas.
constexpr const char* kRig = R"({
  "canvas": {"width": 100, "height": 100, "origin": [50, 100], "unitsPerWorld": 50},
  "parameters": [
    {"id": "Angle", "min": -30, "max": 30},
    {"id": "Tilt", "min": -10, "max": 10},
    {"id": "EyeOpen", "min": 0, "max": 1, "default": 1},
    {"id": "Mouth", "min": 0, "max": 1},
    {"id": "Breath", "min": 0, "max": 1},
    {"id": "Fade", "min": 0, "max": 1, "default": 1}
  ],
  "parts": [
    {"id": "Body", "pivot": [50, 100], "picture": "body", "rect": [30, 50, 40, 50],
     "bind": [{"param": "Breath", "prop": "y", "keys": [[0, 0], [1, -4]]}]},
    {"id": "Head", "parent": "Body", "pivot": [50, 50], "picture": "head", "rect": [30, 10, 40, 40],
     "bind": [{"param": "Angle", "prop": "rotate", "keys": [[-30, -90], [30, 90]]},
              {"param": "Fade", "prop": "opacity", "keys": [[0, 0], [1, 1]]}]},
    {"id": "Eye", "parent": "Head", "picture": "eye", "rect": [40, 20, 10, 10], "hit": false,
     "bind": [{"param": "EyeOpen", "prop": "scaleY", "keys": [[0, 0.1], [1, 1]]}]},
    {"id": "Hat", "parent": "Head", "picture": "hat", "rect": [30, 0, 40, 10]}
  ],
  "blink": ["EyeOpen"],
  "mouth": ["Mouth"],
  "look": {"centre": [50, 30], "radius": 50,
           "params": [{"param": "Angle", "factor": 30, "axis": "X"}, {"param": "Tilt", "factor": 10, "axis": "Z"}]},
  "layers": [{"name": "motion", "default": "idle"}, {"name": "face", "default": "plain"}],
  "clips": [
    {"name": "idle", "duration": 2, "loop": true, "tracks": {"Breath": [[0, 0], [1, 1], [2, 0]]}},
    {"name": "nod", "duration": 1, "fade": 0.2, "next": "idle", "tracks": {"Angle": [[0, 20], [1, 20]]}},
    {"name": "asleep", "duration": 1, "fade": 1, "tracks": {"EyeOpen": [[0, 0]], "Breath": [[0, 1]]}},
    {"name": "plain", "layer": 1, "duration": 0},
    {"name": "dozy", "layer": 1, "duration": 0, "fade": 0, "tracks": {"EyeOpen": [[0, 0.5]], "Breath": [[0, 0]]}}
  ]
})";

class PuppetTest : public ::testing::Test {
protected:
    // The model has to be declared before the puppet: members are built in this order, and the
    // puppet is constructed from the model.
    Model model = Model::Parse(kRig);
    Puppet puppet{model, 7};

    // Advances in frames of a sixtieth of a second by default until about the given time has
    // passed, so that fades, clip changes and easing go through their intermediate steps.
    void Run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds; t += step) {
            puppet.Update(step);
        }
    }
    float Value(const char* id) { return puppet.Parameter(id).value(); }
};

TEST(ModelParse, RefusesBadFilesNamingTheFault) {
    // Each case pairs a faulty file with a piece of the message it must cause, so the wording
    // around that piece may change freely.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {"{", "file"},
        {R"({"parts": [{"id": "A", "bind": [{"param": "Nope", "prop": "x", "keys": [[0, 0]]}]}]})", "Nope"},
        {R"({"parts": [{"id": "A"}, {"id": "A"}]})", "part A: declared twice"},
        {R"({"parts": [{"id": "B", "parent": "A"}, {"id": "A"}]})", "parent \"A\" must be declared before"},
        {R"({"parameters": [{"id": "P"}], "parts": [{"id": "A", "bind": [{"param": "P", "prop": "x",
            "keys": [[1, 0], [0, 1]]}]}]})",
         "increasing order"},
        {R"({"parts": [{"id": "A", "picture": "a"}]})", "part A: a drawn part needs \"rect\""},
        {R"({"parameters": [{"id": "P"}], "parts": [{"id": "A", "bind": [{"param": "P", "prop": "skew",
            "keys": [[0, 0]]}]}]})",
         "unknown property \"skew\""},
        {R"({"clips": [{"name": "c", "layer": 3}]})", "clip c: layer 3 does not exist"},
        {R"({"clips": [{"name": "c", "next": "d"}]})", "unknown next clip \"d\""},
        {R"({"clips": [{"name": "c", "loop": true}]})", "a looping clip needs a duration"},
        {R"({"layers": [{"name": "m", "default": "gone"}]})", "unknown default clip \"gone\""},
        {R"({"parameters": [{"id": "P", "min": 1, "max": 0}]})", "parameter P"},
        {R"({"clips": [{"name": "c", "loop": "yes"}]})", "model: file"},
    };
    for (const auto& c : cases) {
        try {
            Model::Parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ModelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(PuppetTest, ChildrenFollowTheirParentAndOpacityMultiplies) {
    puppet.SetBlinkEnabled(false);
    puppet.SetParameter("Angle", 30);  // head turned 90 degrees clockwise about (50, 50)
    puppet.SetParameter("Fade", 0.5f);
    puppet.SetParameter("Breath", 0);
    puppet.Update(0);
    const auto items = puppet.DrawList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].picture, "body");
    EXPECT_EQ(items[3].picture, "hat");
    // The top of the hat lies 50 above the pivot (50, 50); a quarter turn clockwise carries it 50
    // to the right of the pivot, to (100, 50).
    const Point hatTop = items[3].transform.Apply({50, 0});
    EXPECT_NEAR(hatTop.x, 100, 1e-3);
    EXPECT_NEAR(hatTop.y, 50, 1e-3);
    // Only the head binds an opacity, yet its children take it too, while the body as its parent
    // stays at 1.
    EXPECT_NEAR(items[2].opacity, 0.5f, 1e-6);
    EXPECT_NEAR(items[0].opacity, 1.0f, 1e-6);

    puppet.SetParameter("Fade", 0);
    puppet.Update(0);
    EXPECT_EQ(puppet.DrawList().size(), 1u) << "invisible layers are left out";
}

TEST_F(PuppetTest, TriggerCrossFadesAndReturnsToItsNextClip) {
    puppet.SetBlinkEnabled(false);
    EXPECT_EQ(puppet.Current(0), "idle");
    EXPECT_EQ(puppet.Current(1), "plain");
    EXPECT_FALSE(puppet.Trigger("idle")) << "the clip already playing is not restarted";
    EXPECT_FALSE(puppet.Trigger("plain"));
    EXPECT_FALSE(puppet.Trigger(""));
    EXPECT_FALSE(puppet.Trigger("missing"));

    ASSERT_TRUE(puppet.Trigger("nod"));
    puppet.Update(0.1f);  // half of the 0.2 s fade
    // Idle has no Angle track, so the fade runs from 0 towards the nod's 20 and stands at 10
    // halfway.
    EXPECT_NEAR(Value("Angle"), 10, 0.5);
    puppet.Update(0.2f);
    EXPECT_NEAR(Value("Angle"), 20, 1e-3);
    // The nod is 0.3 s in and lasts 1 s, so this passes its end and its next clip takes over.
    Run(1.0f);
    EXPECT_EQ(puppet.Current(0), "idle");
    Run(0.5f);
    EXPECT_NEAR(Value("Angle"), 0, 1e-3) << "the nod's parameter eases back after its fade";
}

TEST_F(PuppetTest, FaceLayerWinsOverMotionLayerAndBlinkMultipliesIt) {
    puppet.Trigger("asleep");
    // This goes past the 1 s fade and the 1 s duration. The clip neither loops nor names a next
    // one, so its last values hold.
    Run(1.5f);
    EXPECT_NEAR(Value("Breath"), 1, 1e-3);
    EXPECT_NEAR(Value("EyeOpen"), 0, 1e-3);
    puppet.Trigger("dozy");
    puppet.Update(0);
    EXPECT_NEAR(Value("Breath"), 0, 1e-3) << "the later layer decides";

    float lowest = 1, highest = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        puppet.Update(1.0f / 60);
        lowest = std::min(lowest, Value("EyeOpen"));
        highest = std::max(highest, Value("EyeOpen"));
    }
    // Dozy holds EyeOpen at 0.5 and the blink scales that; a blink that replaced the value would
    // reach 1 here.
    EXPECT_NEAR(highest, 0.5f, 1e-3);
    EXPECT_LT(lowest, 0.05f) << "the blink closes the eyes in twelve seconds";
}

TEST_F(PuppetTest, BlinkCanBeSwitchedOff) {
    puppet.SetBlinkEnabled(false);
    float lowest = 1;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        puppet.Update(1.0f / 60);
        lowest = std::min(lowest, Value("EyeOpen"));
    }
    // Neither idle nor plain has a track for EyeOpen, so it stays at its default and can be
    // compared exactly.
    EXPECT_EQ(lowest, 1.0f);
}

TEST_F(PuppetTest, MouthFollowsTheAudioLevelWithGain) {
    float level = 0.03f;
    puppet.SetMouthGain(10);
    // The source captures level by reference, so the assignments below change what it reports.
    // With a gain of 10, 0.03 gives 0.3 and 0.5 gives 5, which is limited to 1.
    puppet.SetMouthSource([&level] { return level; });
    Run(0.5f);
    EXPECT_NEAR(Value("Mouth"), 0.3f, 0.01);
    level = 0.5f;
    Run(0.5f);
    EXPECT_NEAR(Value("Mouth"), 1.0f, 1e-3) << "clamped to the parameter's range";
    level = 0;
    Run(1.0f);
    EXPECT_LT(Value("Mouth"), 0.01f);
}

TEST_F(PuppetTest, LookTargetTurnsTheHeadAndReleasesIt) {
    puppet.SetBlinkEnabled(false);
    puppet.LookAt({100, 0});  // right and above the centre: X = 1, Y = 0.6
    Run(2);
    EXPECT_NEAR(Value("Angle"), 30, 0.1);
    EXPECT_NEAR(Value("Tilt"), 6, 0.1);
    // X comes to (-1000 - 50) / 50 = -21 before any limit; at a limit of -1 the factor of 30 makes
    // Angle -30.
    puppet.LookAt({-1000, 30});
    Run(2);
    EXPECT_NEAR(Value("Angle"), -30, 0.1) << "targets far away are clamped";
    puppet.StopLook();
    Run(2);
    EXPECT_NEAR(Value("Angle"), 0, 0.1);

    // A screen that lets only the tilt follow, on another axis and twice as far.
    puppet.SetLookParameters({{model.FindParameter("Tilt"), 20, LookAxis::Y}});
    puppet.LookAt({50, 5});  // straight above the centre: Y = 0.5
    Run(2);
    EXPECT_NEAR(Value("Angle"), 0, 0.1);
    // Y is (30 - 5) / 50 = 0.5, and the new factor of 20 makes that 10.
    EXPECT_NEAR(Value("Tilt"), 10, 0.1) << "clamped at the parameter's maximum";
}

TEST_F(PuppetTest, HitTestFindsTheFrontmostDrawnLayer) {
    puppet.SetBlinkEnabled(false);
    puppet.SetParameter("Breath", 0);
    puppet.Update(0);
    EXPECT_EQ(puppet.HitTest({50, 5}), "Hat");
    EXPECT_EQ(puppet.HitTest({45, 25}), "Head") << "the eye does not take hits";
    EXPECT_EQ(puppet.HitTest({50, 80}), "Body");
    EXPECT_EQ(puppet.HitTest({5, 5}), std::nullopt);

    // The sampler reports the hat as fully transparent and other pictures as opaque, so a hit on
    // the hat passes to whatever lies behind it.
    const OpacitySampler hatIsHollow = [](std::string_view picture, float, float) {
        return picture != "hat";
    };
    EXPECT_EQ(puppet.HitTest({50, 5}, hatIsHollow), std::nullopt) << "the head's rect ends at y 10";
    EXPECT_EQ(puppet.HitTest({50, 12}, hatIsHollow), "Head");

    // Unlike the sampler, which goes with a single call, the filter stays set on the puppet for
    // the calls after it.
    puppet.SetPictureFilter([](std::string_view picture) { return picture != "hat"; });
    EXPECT_EQ(puppet.HitTest({50, 5}), std::nullopt) << "a costume without the picture";

    puppet.SetParameter("Angle", 30);
    puppet.Update(0);
    // The quarter turn moves the head's rect to x 50 to 90 and y 30 to 70; unturned, this point
    // would hit nothing.
    EXPECT_EQ(puppet.HitTest({85, 50}), "Head") << "hits follow the pose";
}

TEST(Canvas, WorldUnitsPointUpFromTheOrigin) {
    const Model model = Model::Parse(kRig);
    // Across, (75 - 50) / 50 gives 0.5; upwards, (100 - 50) / 50 gives 1, because canvas y grows
    // downwards while world y grows upwards.
    const Point w = model.GetCanvas().CanvasToWorld({75, 50});
    EXPECT_FLOAT_EQ(w.x, 0.5f);
    EXPECT_FLOAT_EQ(w.y, 1.0f);
    const Point c = model.GetCanvas().WorldToCanvas(w);
    EXPECT_FLOAT_EQ(c.x, 75);
    EXPECT_FLOAT_EQ(c.y, 50);
}

}  // namespace
}  // namespace lark::puppet
