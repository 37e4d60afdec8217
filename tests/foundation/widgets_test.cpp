/*
 * Drives buttons, switches, sounds, volumes, dialogs and the spinner by touches, keys and
 * simulated time. The Widgets fixture loads a panel scene and records the clicks of buttons A and
 * B in one list, which tests compare to see which touches were served and in what order. Several
 * tests set state through static calls, such as permission and voice handlers or the global button
 * switch, and reset it before they end. Time passes only through the app's frame and run calls, so
 * the waits between touches decide the outcome.
 */
#include <gtest/gtest.h>

#include "foundation/dialogs/common_dialogs.h"
#include "foundation/navigation/back_button.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/sound/volume_manager.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// At 1000 samples a second one sample lasts a millisecond, so 0.2 seconds gives 200 samples. The
// length matters because tests wait for clips to finish.
device::ClipHandle Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = name;
    clip->rate = 1000;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->rate), 0.1f);
    return clip;
}

// A screen with two throttled buttons, a check button and a sound controller.
void BuildPanel(Scene& scene) {
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    // The centres are 600 units apart and each button is 300 wide, so A spans -450 to -150 and B
    // 150 to 450, and a tap on one can't hit the other.
    for (auto [name, x] : {std::pair{"A", -300.0f}, std::pair{"B", 300.0f}}) {
        SceneObject& object = build::Place(canvas, name, {0.5f, 0.5f}, {x, 0}, {300, 150});
        build::RoundedPanel(object, kWhite, 10);
        object.AddComponent<LarkButton>();
    }
    SceneObject& check = build::Place(canvas, "Check", {0.5f, 0.5f}, {0, -400}, {150, 150});
    build::RoundedPanel(check, kWhite, 10);
    check.AddComponent<CheckButton>();
    auto& sound = scene.CreateObject("Sound").AddComponent<SoundController>();
    // Each clip has its own name and length, so a test can tell from the audio source which one
    // was chosen.
    sound.seClips[SE::BUTTON_OK] = Clip("ok", 0.2);
    sound.seClips[SE::BUTTON_BACK] = Clip("back", 0.3);
    sound.seClips[SE::ERROR] = Clip("error", 0.1);
    sound.bgmHome = Clip("home", 10);
}

class Widgets : public FoundationTest {
protected:
    // The scene has to be loaded and given a frame before its buttons are looked up. The captured
    // name points at a string literal, so it stays valid after the loop.
    void SetUp() override {
        StartApp({{"Panel", BuildPanel}});
        app->Engine().LoadScene("Panel");
        app->Frame();
        for (const char* name : {"A", "B"}) {
            app->Find(std::string("Canvas/") + name)
                ->GetComponent<LarkButton>()
                ->onClick.Subscribe([this, name] { clicks.push_back(name); });
        }
    }
    std::vector<std::string> clicks;
};

TEST_F(Widgets, AButtonIgnoresASecondClickWithinASecondAndDuringTheGlobalBlock) {
    app->Tap("Canvas/A");
    // The second tap comes 0.8 seconds after the first and is dropped. The third comes 1.9 seconds
    // after the first and 1.1 after the dropped one, so it's served whether or not a dropped tap
    // prolongs the wait.
    app->RunFor(0.8);
    app->Tap("Canvas/A");
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    app->RunFor(1.1);
    app->Tap("Canvas/A");
    EXPECT_EQ(clicks.size(), 2u);

    // B hasn't been clicked yet, so only the global block can refuse it at 0.3 seconds. At 0.6
    // seconds the block has run out.
    LarkButton::AllStopHalfSeconds();
    app->RunFor(0.3);
    app->Tap("Canvas/B");
    EXPECT_EQ(clicks.size(), 2u);
    app->RunFor(0.3);
    app->Tap("Canvas/B");
    EXPECT_EQ(clicks.back(), "B");

    LarkButton::SetAllInteractable(false);
    // Two seconds outlast the wait of a single button, so the refusal below comes from the global
    // switch alone.
    app->RunFor(2);
    app->Tap("Canvas/A");
    EXPECT_EQ(clicks.size(), 3u);
    LarkButton::SetAllInteractable(true);
}

TEST_F(Widgets, OnlyOneButtonReactsPerGestureAndDraggingOffServesNothing) {
    const Vec2 a = app->CentreOf("Canvas/A");
    const Vec2 b = app->CentreOf("Canvas/B");
    // Two fingers are down at once, pointer 0 on A and pointer 1 on B. A was pressed first and
    // takes the gesture, so B's release serves nothing.
    app->Press(a, 0);
    app->Press(b, 1);
    app->Release(a, 0);
    app->Release(b, 1);
    app->Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // Outlasts the one-second wait, so that only dragging off can explain the missing click.
    app->RunFor(2);
    app->Press(b);
    app->Drag(b, {540, 1700});
    app->Release({540, 1700});
    app->Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Widgets, AButtonSwitchedOffByItsScreenServesNoClick) {
    auto* a = app->Find("Canvas/A")->GetComponent<LarkButton>();
    const Vec2 centre = app->CentreOf("Canvas/A");
    // Uses a centre measured beforehand and sends press and release without a frame between them.
    auto press = [&] {
        app->Press(centre);
        app->Release(centre);
        app->Frame();
    };
    a->SetInteractable(false);
    press();
    EXPECT_TRUE(clicks.empty());

    // Switched off while held: the release serves nothing, and the next gesture starts afresh.
    a->SetInteractable(true);
    app->Press(centre);
    a->SetInteractable(false);
    app->Release(centre);
    app->Frame();
    EXPECT_TRUE(clicks.empty());
    a->SetInteractable(true);
    // Exactly one A in the list shows both that the interrupted hold left nothing behind and that
    // the refused touches didn't start the one-second wait.
    press();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(Widgets, TheBlockerSwallowsEveryTouchWhileSet) {
    RaycastBlocker& blocker = RaycastBlocker::Instance();
    EXPECT_EQ(&RaycastBlocker::Instance(), &blocker);
    blocker.SetRaycastBlock(true);
    app->TapAt(app->CentreOf("Canvas/A"));
    EXPECT_TRUE(clicks.empty());
    blocker.SetRaycastBlock(false);
    // This tap follows the blocked one at once and is still served, so a swallowed touch doesn't
    // count towards the button's wait.
    app->Tap("Canvas/A");
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(Widgets, ASwitchTravelsAfterTheOverlayQuestionWhateverTheAnswer) {
    SceneObject& object = app->Engine().CreateObject("Switch");
    SceneObject& lever = object.AddChild("Lever");
    auto& body = object.AddComponent<ui::Image>();
    auto& toggle = object.AddComponent<Switch>();
    toggle.body = Ref<ui::Image>(&body);
    toggle.lever = Ref<ui::Image>(&lever.AddComponent<ui::Image>());
    toggle.positionActive = {50, 0};
    toggle.positionInActive = {-50, 0};
    app->Frame();
    // The starting value is set before the listener subscribes, so the count below covers the
    // click alone.
    toggle.SetValue(true);
    int asked = 0, changed = 0;
    toggle.onValueChanged.Subscribe([&] { ++changed; });
    // The handler refuses at once, yet the switch still turns off, since either answer lets it go
    // on. It captures locals by reference, so it has to be cleared before the test returns.
    Switch::SetPermissionRequest([&](std::function<void()>, std::function<void()> refused) {
        ++asked;
        refused();
    });
    toggle.OnClick();
    toggle.OnClick();
    EXPECT_EQ(asked, 1) << "ignored while the lever travels";
    // The value, the colour and the lever are checked once the travel is over; half a second is
    // enough for it.
    app->RunFor(0.5);
    EXPECT_FALSE(toggle.value);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(body.colour, kRed);
    EXPECT_EQ(ui::RectOf(lever).anchoredPosition, toggle.positionInActive);
    Switch::SetPermissionRequest({});
}

TEST_F(Widgets, ACustomButtonRaisesItsClickOnlyOnceItHasSprungBack) {
    SceneObject& canvas = *app->Find("Canvas");
    SceneObject& object = build::Place(canvas, "Snooze", {0.5f, 0.2f}, {}, {400, 200});
    build::RoundedPanel(object, kWhite, 10);
    auto& button = object.AddComponent<CustomButton>();
    int clicked = 0;
    button.AddListener([&] { ++clicked; });
    app->Frame();
    const Vec2 centre = app->CentreOf("Canvas/Snooze");
    app->Press(centre);
    // Holding for 0.3 seconds lets the shrinking show. The click isn't raised by the release
    // itself but after the button has grown back to 400 by 200.
    app->RunFor(0.3);
    EXPECT_LT(button.sizeDelta().x, 400) << "shrunk while held";
    app->Release(centre);
    EXPECT_EQ(clicked, 0);
    app->RunFor(0.3);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(button.sizeDelta(), (Vec2{400, 200}));
}

TEST_F(Widgets, ACheckButtonFlipsWithItsSound) {
    auto* check = app->Find("Canvas/Check")->GetComponent<CheckButton>();
    int clicked = 0;
    check->onClick.Subscribe([&] { ++clicked; });
    // Starting from true makes the tap a switch to false, the direction that plays the clip
    // registered as the error sound.
    check->SetValue(true);
    app->Tap("Canvas/Check");
    EXPECT_FALSE(check->value());
    EXPECT_EQ(clicked, 1);
    const auto* sound = SoundController::instance();
    EXPECT_EQ(device.audio.Clip(sound->seAudioSource1())->name, "error");
}

TEST_F(Widgets, EachChannelCallsOnlyItsLatestCompletion) {
    SoundController& sound = *SoundController::instance();
    std::vector<std::string> finished;
    // Number 7 leaves the channel without a clip, and its completion is never called, not even
    // later.
    sound.PlaySE(7, [&] { finished.push_back("seven"); });
    EXPECT_EQ(device.audio.Clip(sound.seAudioSource1()), nullptr);
    sound.PlaySE(SE::BUTTON_OK, [&] { finished.push_back("ok"); });
    app->RunFor(0.1);
    // "ok" lasts 0.2 seconds and is replaced after 0.1, so its completion is dropped. "back" lasts
    // 0.3 and ends well within the second that follows.
    sound.PlaySE(SE::BUTTON_BACK, [&] { finished.push_back("back"); });
    app->RunFor(1);
    EXPECT_EQ(finished, std::vector<std::string>{"back"});

    sound.PlayBGM(BGM::HOME);
    app->RunFor(1);
    const double played = device.audio.Time(sound.bgmAudioSource());
    sound.PlayBGM(BGM::HOME);
    // No time passes between the two readings, so the exact comparison holds unless the second
    // PlayBGM rewinds the clip.
    EXPECT_EQ(device.audio.Time(sound.bgmAudioSource()), played) << "the music does not restart";
}

TEST_F(Widgets, TheSwitchOfSoundIsStoredAndReadAtStart) {
    SoundController::Mute();
    EXPECT_TRUE(SoundController::isMuted());
    // The fallback of 5 tells a stored 0 from a missing entry.
    EXPECT_EQ(device.preferences.GetFloat("AUDIO_LISTENER_VOLUME", 5), 0.0f);
    EXPECT_EQ(device.audio.ListenerVolume(), 0.0f);
    SoundController::Unmute();
    EXPECT_EQ(device.audio.ListenerVolume(), 1.0f);

    // The next start reads the stored switch at once but leaves the listener to the screens.
    SoundController::Mute();
    app->Frame();
    // Raised by hand so that the check at the end reveals whether the new run touched the
    // listener.
    device.audio.SetListenerVolume(1.0f);
    // The old app is destroyed before a new one starts on the same device, whose preferences carry
    // the stored switch over.
    app.reset();
    StartApp({{"Panel", BuildPanel}});
    EXPECT_FALSE(SoundController::isMuted()) << "a new run starts from the default";
    app->Engine().LoadScene("Panel");
    app->Frames(2);
    EXPECT_TRUE(SoundController::isMuted());
    EXPECT_EQ(device.audio.ListenerVolume(), 1.0f);
}

TEST_F(Widgets, TheMusicSinksWhileTheCharacterSpeaksOnTheRingingScreen) {
    // The same panel is registered under the name of the ringing screen, since the lowering
    // depends on which screen is loaded.
    app->Engine().RegisterScene("AlarmJikan", BuildPanel);
    bool speaking = false;
    SoundController::SetVoicePlaying([&] { return speaking; });
    app->Engine().LoadScene("AlarmJikan");
    app->Frame();
    SoundController& sound = *SoundController::instance();
    sound.PlayBGM(BGM::HOME);
    // 0.7 lies above this screen's normal level of 0.5, so one frame must pull it down.
    device.audio.SetVolume(sound.bgmAudioSource(), 0.7f);
    app->Frame();
    EXPECT_FLOAT_EQ(device.audio.Volume(sound.bgmAudioSource()), 0.5f) << "brought down in the first frame";
    speaking = true;
    app->Frames(20);
    EXPECT_FLOAT_EQ(device.audio.Volume(sound.bgmAudioSource()), 0.1f);
    speaking = false;
    // Two frames raise the volume from 0.1 to 0.2 only, so it climbs back in steps and doesn't
    // jump to 0.5.
    app->Frames(2);
    EXPECT_NEAR(device.audio.Volume(sound.bgmAudioSource()), 0.2f, 1e-5);
    // The handler refers to a local variable, so it's removed before that variable goes away.
    SoundController::SetVoicePlaying({});
}

TEST_F(Widgets, StreamVolumesAreKeptAndFailuresGiveDefaults) {
    EXPECT_EQ(VolumeManager::LoadCurrentVolumeInt(StreamType::STREAM_MUSIC), 0);
    EXPECT_EQ(VolumeManager::LoadCurrentVolumeFloat(StreamType::STREAM_MUSIC), 0.0f);
    // The device counts volume in 15 steps: a stored 7 reads as 7/15, and setting 0.2 below gives
    // 0.2 * 15 = 3.
    device.preferences.SetInt("VOLUME_DATA_STREAM_ALARM", 7);
    EXPECT_FLOAT_EQ(VolumeManager::LoadCurrentVolumeFloat(StreamType::STREAM_ALARM), 7.0f / 15.0f);
    VolumeManager::SetVolume(StreamType::STREAM_MUSIC, 0.2f);
    VolumeManager::SaveCurrentVolume(StreamType::STREAM_MUSIC);
    EXPECT_EQ(device.preferences.GetInt("VOLUME_DATA_STREAM_MUSIC"), 3);

    device.streamVolume.failing = true;
    EXPECT_EQ(VolumeManager::GetVolume(StreamType::STREAM_MUSIC), -1);
    EXPECT_FALSE(VolumeManager::isPhysicalVolumeButtonAlarmStream());
    // Saving while the device fails overwrites the stored 3 with -1, the value for an unknown
    // volume.
    VolumeManager::SaveCurrentVolume(StreamType::STREAM_MUSIC);
    EXPECT_EQ(device.preferences.GetInt("VOLUME_DATA_STREAM_MUSIC"), -1);
    // The unknown volume kept while the device failed is no fraction to set once it answers again.
    device.streamVolume.failing = false;
    EXPECT_EQ(VolumeManager::LoadCurrentVolumeFloat(StreamType::STREAM_MUSIC), 0.0f);
    // 40 of 15 steps would be about 2.67; the result is limited to 1, just as the -1 above reads
    // as 0.
    device.preferences.SetInt("VOLUME_DATA_STREAM_MUSIC", 40);
    EXPECT_EQ(VolumeManager::LoadCurrentVolumeFloat(StreamType::STREAM_MUSIC), 1.0f);

    // The handle is the device's service.
    EXPECT_FALSE(VolumeManager::isVolumeManagerNull());
    EXPECT_EQ(VolumeManager::VolumeManagerJ(), app->Engine().Device().streamVolume);
}

// Two dialogs and a loading notice over an empty screen.
void BuildDialogs(Scene& scene) {
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    for (const char* name : {"First", "Second"}) {
        SceneObject& object = build::Fill(canvas, name);
        auto& dialog = object.AddComponent<ConnectionError>();
        auto& animator = object.AddComponent<DialogAnimator>();
        // The dialog and its animator refer to each other, so both links are set here.
        animator.dialog = Ref<ErrorMessage>(&dialog);
        dialog.animator = Ref<DialogAnimator>(&animator);
        // Dialogs start hidden; Find still reaches them by path, and Open shows them.
        object.SetActive(false);
    }
    SceneObject& loading = build::Fill(canvas, "Loading");
    loading.AddComponent<LoadingPanel>();
    loading.SetActive(false);
}

TEST_F(Widgets, TheBackKeyClosesTheDialogOnTopThenTheOneBelow) {
    app->Engine().RegisterScene("Dialogs", BuildDialogs);
    app->Engine().LoadScene("Dialogs");
    app->Frame();
    auto* first = app->Find("Canvas/First")->GetComponent<ConnectionError>();
    auto* second = app->Find("Canvas/Second")->GetComponent<ConnectionError>();
    std::vector<std::string> hooks;
    // The closing hook is set before the opening one, so the order in the list reflects when they
    // ran, not when they were assigned.
    second->onAfterClose = [&] { hooks.push_back("after close"); };
    second->onBeforeOpen = [&] { hooks.push_back("before open"); };
    first->Open();
    second->Open();
    app->RunFor(0.5);
    EXPECT_EQ(BackButton::Instance().Count(), 2u) << "each dialog has an entry of its own";
    // One press closes only the dialog opened last. The half second lets its closing animation end
    // before the state is read.
    app->Back();
    app->RunFor(0.5);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(hooks, (std::vector<std::string>{"before open", "after close"}));
    app->Back();
    app->RunFor(0.5);
    EXPECT_FALSE(first->IsOpen()) << "the next press closes the dialog below";

    int clicked = 0;
    first->Open([&] { ++clicked; });
    // Opening again with no action replaces the earlier one, so the close button has nothing left
    // to call.
    first->Open(nullptr);
    first->OnClickCLose();
    app->RunFor(0.5);
    EXPECT_EQ(clicked, 0) << "Open without an action drops the old one";
    EXPECT_FALSE(first->IsOpen());

    auto* loading = app->Find("Canvas/Loading")->GetComponent<LoadingPanel>();
    loading->OpenDialog();
    app->RunFor(0.5);
    // The back key must not dismiss the loading notice, as the wait it stands for isn't over.
    app->Back();
    app->Frame();
    EXPECT_TRUE(loading->IsOpen());
}

TEST_F(Widgets, TheSpinnerStopsHiddenAndRestartsAtZero) {
    SceneObject& object = app->Engine().CreateObject("Spinner");
    auto& indicator = object.AddComponent<LoadingAnimation>();
    indicator.redTrans = Ref<ui::RectTransform>(&ui::RectOf(object.AddChild("Red")));
    indicator.RunAnimationRed();
    app->RunFor(0.5);
    // Half a turn per second clockwise is -180 degrees, so half a second gives -90. The tolerance
    // of 10 absorbs the frame steps.
    EXPECT_NEAR(indicator.SpinnerAngle(), -90, 10);
    indicator.StopAnimationRed();
    EXPECT_FALSE(object.Find("Red")->ActiveSelf());
    indicator.RunAnimationRed();
    EXPECT_EQ(indicator.SpinnerAngle(), 0);
    // Started again while it turns (two screens waiting at once): still half a turn per second.
    indicator.RunAnimationRed();
    // Two turns added together would reach about -180 here, far outside the tolerance.
    app->RunFor(0.5);
    EXPECT_NEAR(indicator.SpinnerAngle(), -90, 10);
}

}  // namespace
}  // namespace lark::foundation
