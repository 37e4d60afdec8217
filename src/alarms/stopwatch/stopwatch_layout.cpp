/*
 * Assembles the stopwatch scene and wires it: the screen frame and digits first, then the buttons,
 * then one object that carries the lines, the runner and the manager. These components get refs to
 * the digits, the bubble and the buttons, so those pieces must be built before they are linked.
 * Clicks are bound last and all lead to the manager.
 */
#include "alarms/stopwatch/stopwatch_layout.h"

#include "alarms/stopwatch/stopwatch.h"
#include "alarms/timer/clock_digits_layout.h"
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
using Serifu = Stopwatch_SpeakParts::Speaker::Serifu;

constexpr float kButtonsBottom = 250;
constexpr float kButtonSpread = 250;

// The milestones: ten seconds, a minute, an hour and the last second of a day.
const std::vector<Stopwatch_SpeakParts::Speaker> kMilestones = {{10, Serifu::Second},
                                                                {60, Serifu::Minute},
                                                                {3600, Serifu::Hour},
                                                                {23 * 3600 + 59 * 60 + 59, Serifu::Limit}};

}  // namespace

void BuildStopwatchScene(Scene& scene) {
    auto [canvas, back, bubble] = BuildClockScreen("stopwatch.title");

    // The fourth group feeds the tenths, and its first place is read directly below, so it has to
    // hold at least one.
    auto digits = BuildClockDigits(canvas, {2, 2, 2, -1});
    auto& shown = canvas.AddComponent<Stopwatch_Text>();
    shown.hour = digits[0];
    shown.minute = digits[1];
    shown.second = digits[2];
    shown.millisecond = digits[3][0];

    auto& clear = build::TextButton(canvas, "Clear", "stopwatch.clear", {0.5f, 0},
                                    {-kButtonSpread, kButtonsBottom}, false);
    auto& start = build::TextButton(canvas, "Start", "stopwatch.start", {0.5f, 0},
                                    {kButtonSpread, kButtonsBottom}, true);
    // Shares its position with Stop; the manager never shows the two at once, as ShowStopButton
    // hides this one and OnStart hides Stop.
    auto& startAlone =
        build::TextButton(canvas, "Start2", "stopwatch.start", {0.5f, 0}, {0, kButtonsBottom}, true);
    auto& stop = build::TextButton(canvas, "Stop", "stopwatch.stop", {0.5f, 0}, {0, kButtonsBottom}, true);

    SceneObject& voice = scene.CreateObject("Voice");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();

    SceneObject& object = scene.CreateObject("Stopwatch");
    auto& lines = object.AddComponent<Stopwatch_SpeakParts>();
    lines.dialogueBox = Ref<stage::Home_SerifuBox>(&bubble);
    // The last milestone is 86,399 s, one second before the display returns to 00:00:00.
    lines.speakers = kMilestones;
    // Runner and manager must share one Stopwatch_Text, since it redraws by comparing with the
    // numbers it drew last.
    object.AddComponent<StopwatchRunner>().text = Ref<Stopwatch_Text>(&shown);
    auto& manager = object.AddComponent<StopwatchManager>();
    manager.buttonStart = Ref<foundation::LarkButton>(&start);
    manager.buttonStart2 = Ref<foundation::LarkButton>(&startAlone);
    manager.buttonStop = Ref<foundation::LarkButton>(&stop);
    manager.buttonClear = Ref<foundation::LarkButton>(&clear);
    manager.buttonBack = Ref<foundation::LarkButton>(&back);
    manager.text = Ref<Stopwatch_Text>(&shown);

    Ref<StopwatchManager> self(&manager);
    // Both start buttons run the same handler; the saved flag, not the button, decides between a
    // new count and a resumed one.
    BindClick(start, self, [](StopwatchManager& m) { m.OnClick_Start(); });
    BindClick(startAlone, self, [](StopwatchManager& m) { m.OnClick_Start(); });
    BindClick(stop, self, [](StopwatchManager& m) { m.OnClick_Stop(); });
    BindClick(clear, self, [](StopwatchManager& m) { m.OnClick_Clear(); });
    BindClick(back, self, [](StopwatchManager& m) { m.OnClick_Back(); });
}

}  // namespace lark::alarms
