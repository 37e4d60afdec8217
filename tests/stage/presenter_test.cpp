/*
 * Checks the character on the stage by loading the fixture's scenes and reading the last draw
 * list, the puppet's parameters and the stored preferences. The model and its render target are
 * reached through static functions of Live2DMain and outlive a scene change when the next screen
 * has a presenter, so comparing pointers across a load tells a takeover from a rebuild.
 * Preferences belong to the fake device and not to the driver. Tests can therefore seed them
 * before Start, and one test restarts the app several times on the same device.
 */
#include <gtest/gtest.h>

#include "foundation/save_data/save_data.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "stage/live2d/zoom_drag.h"
#include "stage_fixture.h"

namespace lark::stage::testing {
namespace {

class PresenterTest : public StageTest {};

// Counts pictures in the whole frame, not just the character's. Two stands for the complete rig
// because kRig has two parts, and another picture on these screens would upset the checks.
std::size_t PictureCommands(lark::testing::Driver& app) {
    std::size_t count = 0;
    for (const auto& command : ui::EventSystem::Of(app.Engine()).LastDrawList().commands) {
        count += command.kind == ui::DrawCommand::Kind::Picture ? 1 : 0;
    }
    return count;
}

// Plain colour painted over the screen: with no character to show, the screen behind shows through.
std::size_t PaintedFills(lark::testing::Driver& app) {
    std::size_t count = 0;
    for (const auto& command : ui::EventSystem::Of(app.Engine()).LastDrawList().commands) {
        // The conditional applies to the whole && expression. A fill with alpha zero is left out
        // because it covers nothing.
        count += command.kind == ui::DrawCommand::Kind::Fill && command.colour.a > 0 ? 1 : 0;
    }
    return count;
}

TEST_F(PresenterTest, OneModelServesEveryScreenWithAPresenterAndEndsWithoutOne) {
    Start();
    SceneObject* model = Live2DMain::live2dSceneObject();
    ui::RenderTarget* target = Live2DMain::renderTexture();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 1080);
    EXPECT_EQ(PictureCommands(*app), 2u) << "body and head are on the screen";

    Load("Alarm");
    EXPECT_EQ(Live2DMain::live2dSceneObject(), model) << "the model is taken over, not rebuilt";
    EXPECT_EQ(Live2DMain::renderTexture(), target);
    EXPECT_EQ(PictureCommands(*app), 2u);

    // This scene builds a bare canvas. With no presenter to take the model over, the model and its
    // render target both go away.
    Load("Other");
    EXPECT_EQ(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_EQ(Live2DMain::renderTexture(), nullptr);
    EXPECT_EQ(PictureCommands(*app), 0u);

    Load("HomeScene");
    // Existence is all that is checked here. The first model is gone, and a new object may reuse
    // its address, so comparing pointers would prove nothing.
    ASSERT_NE(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_EQ(PictureCommands(*app), 2u);
}

TEST_F(PresenterTest, AMissingCostumeShowsNoCharacterAndBreaksNothing) {
    // The key is the character id followed by ActiveLive2DCostume, and it must be in place before
    // Start sets up the presenter. Start loads the bundle kCostume, so this name finds none.
    device.preferences.SetString("c001ActiveLive2DCostume", "c001_f_costume_missing");
    Start();
    EXPECT_EQ(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_TRUE(app->Logged("c001_f_costume_missing"));
    EXPECT_EQ(app->CaughtErrors(), 0u);
    EXPECT_EQ(PaintedFills(*app), 0u) << "the background is not painted over";
    // These calls must also work while no model exists: there is nothing to enable, no mouth to
    // move and no position to report, so ResetLive2D returns a zero vector.
    Live2DMain::SetLive2DModelEnabled(false);
    Presenter().SetMouthAudioSource(3);
    EXPECT_EQ(Live2DMain::ResetLive2D(), Vec2{});
}

TEST_F(PresenterTest, ABundleWithoutItsTemplateShowsNoCharacter) {
    // The bundle still carries the rig and both pictures. It lacks just the JSON entry that names
    // the model to use as the template.
    Start("HomeScene", false);
    EXPECT_EQ(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_EQ(app->CaughtErrors(), 0u);
    EXPECT_EQ(PaintedFills(*app), 0u);
}

TEST_F(PresenterTest, TheFirstSetUpSetsTheZoomOutBoundOncePerInstall) {
    struct Case {
        Vec2 screen;
        float safeHeight;
        float bound;
    };
    // On the 1080 wide screen a safe area 120 shorter raises the bound from 1.0 to 1.1. On the
    // 2048 wide screen the bound is 1.4 with either height.
    const Case cases[] = {
        {{1080, 1920}, 1920, 1.0f},
        {{1080, 1920}, 1800, 1.1f},
        {{2048, 2732}, 2732, 1.4f},
        {{2048, 2732}, 2600, 1.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " safe " << c.safeHeight);
        // Each case has to look like a new install: the old driver goes first, then the two keys
        // that would carry the previous set-up over. The screen is changed before Start because
        // the bound is worked out during set-up.
        app.reset();
        device.preferences.DeleteKey(Live2DMain::kRawImageSizeKey);
        device.preferences.DeleteKey(ZoomDrag::MAX_ORTHO_SIZE);
        device.system.screenSize = c.screen;
        device.system.safeArea = {0, 0, c.screen.x, c.safeHeight};
        Start();
        EXPECT_FLOAT_EQ(ZoomDrag::MaxOrthoSize(), c.bound);
        EXPECT_TRUE(device.preferences.HasKey(Live2DMain::kRawImageSizeKey));
        // The first framing is the character's own, and it is stored.
        EXPECT_NEAR(ZoomDrag::camPos().y, -0.05f, 1e-4);
        EXPECT_TRUE(device.preferences.HasKey("c001LIVE_2D_MODEL_SAVE_INFORMATION"));
    }
    // Later set-ups leave the bound alone.
    ZoomDrag::SetMaxOrthoSize(1.25f);
    // 1.25 matches no bound in the table, so a bound worked out again by this set-up would show.
    Load("Alarm");
    EXPECT_FLOAT_EQ(ZoomDrag::MaxOrthoSize(), 1.25f);
}

TEST_F(PresenterTest, CharacterSelectionFramesTheCharacterAtSizeOne) {
    device.preferences.SetFloat(Live2DMain::kRawImageSizeKey, 1);
    // The w field holds the orthographic size. Character selection shows 1.0 in spite of it and
    // leaves the stored value alone, so HomeScene still gets 0.5.
    device.preferences.SetString("c001LIVE_2D_MODEL_SAVE_INFORMATION", R"({"x":0,"y":0,"z":0,"w":0.5})");
    Start("CharacterSelection");
    EXPECT_FLOAT_EQ(ZoomDrag::orthoSize(), 1.0f);
    Load("HomeScene");
    EXPECT_FLOAT_EQ(ZoomDrag::orthoSize(), 0.5f);
}

TEST_F(PresenterTest, TheActiveCostumeIsPerCharacterAndMigratesTheOldBareKey) {
    Start("Blank");
    const auto c001 = content::CharacterAssetList::Find("c001");
    const auto c002 = content::CharacterAssetList::Find("c002");
    // The catalogue entry is spelled c001_f_costume.Robe. The dot becomes an underscore on the way
    // to the bundle name.
    EXPECT_EQ(Live2DMain::ActiveLive2DCostume(), "c001_f_costume_Robe") << "the catalogue default";

    device.preferences.SetString("ActiveLive2DCostume", "old_costume");
    // Asking for a character that is not the active one falls back to the bare key but does not
    // move it. The call for the active character on the next line moves the value to the c001 key
    // and deletes the bare one, after which c002 gets its own default.
    EXPECT_EQ(Live2DMain::GetActiveLive2DCostumeCharacter(*c002), "old_costume");
    EXPECT_EQ(Live2DMain::ActiveLive2DCostume(), "old_costume");
    EXPECT_FALSE(device.preferences.HasKey("ActiveLive2DCostume"));
    EXPECT_EQ(device.preferences.GetString("c001ActiveLive2DCostume"), "old_costume");
    EXPECT_EQ(Live2DMain::GetActiveLive2DCostumeCharacter(*c002), "c002_f_costume_Robe");

    Live2DMain::SetActiveLive2DCostume(kOtherCostume);
    EXPECT_EQ(Live2DMain::GetActiveLive2DCostumeCharacter(*c001), kOtherCostume);
}

TEST_F(PresenterTest, AChangedCostumeShowsOnlyOnceTheModelWasTornDown) {
    Start();
    // The bundle has to be loaded before the presenter needs it, since a costume without a bundle
    // shows no character.
    LoadBundle(kOtherCostume);
    Live2DMain::SetActiveLive2DCostume(kOtherCostume);
    SceneObject* before = Live2DMain::live2dSceneObject();
    // Init keeps a model that already exists, even though the chosen costume has changed. Only
    // after ResetLive2D has torn it down does the same call build a new one.
    Presenter().Init();
    EXPECT_EQ(Live2DMain::live2dSceneObject(), before);

    auto* transform = before->GetComponent<ui::Transform2D>();
    transform->position = {0, 0};
    Live2DMain::ResetLive2D();
    EXPECT_EQ(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_EQ(Live2DMain::renderTexture(), nullptr);
    app->Frames(1);
    EXPECT_EQ(PaintedFills(*app), 0u) << "between two costumes the screen behind shows";
    Presenter().Init();
    app->Frames(2);
    ASSERT_NE(Live2DMain::live2dSceneObject(), nullptr);
    EXPECT_NE(Live2DMain::renderTexture(), nullptr);
    EXPECT_EQ(PictureCommands(*app), 2u);
}

TEST_F(PresenterTest, TheCharacterBreathesBlinksAndMovesItsMouthWithTheVoice) {
    Start();
    // Breathing: the idle motion moves the breath parameter over time.
    const float breathBefore = Parameter("ParamBreath");
    // The idle clip raises ParamBreath from 0 to 1 in 1.5 seconds and lowers it again by 3. Early
    // in that loop, 0.7 seconds are enough to reach a different value.
    app->RunFor(0.7);
    EXPECT_NE(Parameter("ParamBreath"), breathBefore);
    // Blinking: within a few seconds the eye closes at least once.
    float leastOpen = 1;
    // A blink is short, so the eye is sampled after each of the 210 frames and the lowest value
    // kept. A single look at the end would probably miss it.
    for (int frame = 0; frame < 30 * 7; ++frame) {
        app->Frame();
        leastOpen = std::min(leastOpen, Parameter("ParamEyeLOpen"));
    }
    EXPECT_LT(leastOpen, 0.2f);

    // Lip-sync: a loud voice on the presenter's mouth source opens the mouth, silence closes it.
    auto& audio = device.audio;
    const device::SourceId voice = audio.CreateSource(device::AudioStream::Music);
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = "aah";
    clip->rate = 16000;
    clip->channels = 1;
    // 16000 samples at a rate of 16000 on one channel make one second of a constant level. The
    // voice is therefore still sounding when the mouth is checked after 0.3 seconds.
    clip->samples.assign(16000, 0.3f);
    audio.SetClip(voice, clip);
    Presenter().SetMouthAudioSource(voice);
    EXPECT_EQ(Presenter().MouthAudioSource(), voice);
    audio.Play(voice);
    app->RunFor(0.3);
    EXPECT_GT(Parameter("ParamMouthOpenY"), 0.8f);
    audio.Stop(voice);
    app->RunFor(0.5);
    EXPECT_LT(Parameter("ParamMouthOpenY"), 0.1f);
}

TEST_F(PresenterTest, TheCharacterLooksAtADraggingFingerAndBackWhenItLifts) {
    Start();
    const Vec2 head = *DrawnCentre("head");
    app->Press(head);
    // Eight moves of 50 end 400 to the right of the head, the same point where the finger lifts
    // later.
    for (int step = 1; step <= 8; ++step) {
        app->Move(head + Vec2{50.0f * static_cast<float>(step), 0});
    }
    app->Frames(10);
    SceneObject* look = app->Engine().FindObject(Live2DMain::kLookTargetName);
    ASSERT_NE(look, nullptr);
    EXPECT_GT(Parameter("ParamAngleX"), 5.0f) << "the head turns towards the finger on the right";
    app->Release(head + Vec2{400, 0});
    app->RunFor(2);
    EXPECT_NEAR(Parameter("ParamAngleX"), 0.0f, 1.0f);
    EXPECT_EQ(app->Engine().FindObject(Live2DMain::kLookTargetName), nullptr) << "inactive again";
}

TEST_F(PresenterTest, AnimationTriggersSkipTheStateAlreadyPlayingAndReturnToIdle) {
    Start();
    ReveilleLive2DAnimation& animation = *Presenter().live2DAnimation();
    // The rig has nod on layer 0 and smile on layer 1, so the second trigger does not replace the
    // first. The nod lasts one second and is still running three frames later.
    animation.TriggerAnimation("nod");
    animation.TriggerAnimation("smile");
    app->Frames(3);
    EXPECT_EQ(animation.BodyState(), "nod");
    EXPECT_EQ(animation.FaceState(), "smile");
    const std::size_t asked = animation.Triggered().size();
    animation.TriggerAnimation("nod");
    animation.TriggerAnimation("");
    EXPECT_EQ(animation.Triggered().size(), asked) << "neither the running state nor an empty name";
    animation.TriggerDefaultAnimation();
    EXPECT_EQ(animation.BodyState(), ReveilleLive2DAnimation::kIdleMotion);
    EXPECT_EQ(animation.FaceState(), ReveilleLive2DAnimation::kIdleFace);
}

}  // namespace
}  // namespace lark::stage::testing
