/*
 * Assembles the ringing scene: one canvas with the character, clock, speech bubble and buttons,
 * then separate objects for the voice and for the ring's logic. The widgets are made first because
 * AlarmMessageManager is handed references to them. Button presses go to that manager, while
 * AlarmJikanManager starts the ring through it when the scene starts.
 */
#include "alarms/ringing/alarm_jikan_layout.h"

#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/ringing/alarm_jikan_speak_parts.h"
#include "alarms/ringing/alarm_message_manager.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/digits.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/serifu/home_serifu_box_layout.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"

namespace lark::alarms {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
using L = AlarmJikanLayout;

// A press is passed on only while the manager still exists; the Ref is tested at each click, not
// when the button is bound.
template <class F>
void Bind(foundation::LarkButton& button, Ref<AlarmMessageManager> screen, F action) {
    button.onClick.Subscribe([screen, action] {
        if (screen) {
            action(*screen);
        }
    });
}

}  // namespace

void BuildAlarmJikanScene(Scene& scene) {
    SceneObject& canvas = ui::Screen("Canvas", L::kSortingOrder).Build(nullptr);
    stage::BuildCharacterStage(canvas, {.zoomPan = false, .lookAt = true, .tap = false});

    // A soft backdrop under the clock: white digits over the character's crown are hard to read.
    SceneObject& backdrop =
        build::Place(canvas, "ClockBackdrop", {0.5f, 1}, {0, L::kClockTop}, L::kClockBackdrop);
    // The corner radius is half the height, 230 / 2 = 115, which makes the ends fully round. Like
    // the clock, the panel takes no touches.
    build::RoundedPanel(backdrop, look::kNight.WithAlpha(L::kClockBackdropOpacity), L::kClockBackdrop.y / 2)
        .raycastTarget = false;
    // The label starts empty because the TimeManager below is given it as realTime. Its box is 180
    // * 1.2 = 216 high, which leaves room around the digits.
    auto& clock =
        build::Label(build::Place(canvas, "Clock", {0.5f, 1}, {0, L::kClockTop}, {900, L::kClockText * 1.2f}),
                     "", L::kClockText);
    clock.bold = true;
    clock.raycastTarget = false;
    auto& time = canvas.AddComponent<foundation::TimeManager>();
    time.realTime = Ref<ui::Text>(&clock);

    stage::Home_SerifuBox& bubble = stage::BuildSpeechBubble(canvas, {0, L::kBubbleTop});

    // The three buttons share one parent, so the manager can treat them as a unit through a single
    // CanvasGroup.
    SceneObject& controls = build::Fill(canvas, "Controls");
    auto& group = controls.AddComponent<ui::CanvasGroup>();
    // Snooze and wake-up sit 250 to either side of the centre. The third button takes the centre
    // of the same row, for a ring without a snooze.
    auto& snooze = build::TextButton(controls, "Snooze", "alarmjikan.snooze", {0.5f, 0},
                                     {-L::kButtonSpread, L::kButtonsBottom}, false);
    auto& wakeup = build::TextButton(controls, "Wakeup", "alarmjikan.wakeup", {0.5f, 0},
                                     {L::kButtonSpread, L::kButtonsBottom}, true);
    auto& alone = build::TextButton(controls, "NoSnoozeWakeup", "alarmjikan.wakeup", {0.5f, 0},
                                    {0, L::kButtonsBottom}, true);

    SceneObject& voice = scene.CreateObject("Voice");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();

    SceneObject& screen = scene.CreateObject("AlarmJikan");
    // Must be on the scene together with AlarmJikanManager, whose OnStart looks it up to fire the
    // ring and can only log an error without it.
    auto& manager = screen.AddComponent<AlarmMessageManager>();
    manager.Wakeup = Ref<foundation::LarkButton>(&wakeup);
    manager.Snooze = Ref<foundation::LarkButton>(&snooze);
    manager.NoSnoozeWakeup = Ref<foundation::LarkButton>(&alone);
    manager.MessageBox = Ref<stage::Home_SerifuBox>(&bubble);
    manager.canvasGroup = Ref<ui::CanvasGroup>(&group);
    screen.AddComponent<AlarmJikan_SpeakParts>();
    screen.AddComponent<AlarmJikanLive2DResizer>();
    screen.AddComponent<AlarmJikanManager>();

    Ref<AlarmMessageManager> self(&manager);
    Bind(snooze, self, [](AlarmMessageManager& m) { m.SnoozeClicked(); });
    Bind(wakeup, self, [](AlarmMessageManager& m) { m.WakeUpClicked(); });
    // Both wake-up buttons run the same handler; they differ in place, not in effect.
    Bind(alone, self, [](AlarmMessageManager& m) { m.WakeUpClicked(); });
}

}  // namespace lark::alarms
