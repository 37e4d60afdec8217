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

constexpr float kTitleTop = -100;
// Right of the back button, which takes the top left.
constexpr float kTitleRight = 250;
// Over the character's body, above the digits: its face stays in view.
constexpr float kBubbleTop = -860;
constexpr float kButtonsBottom = 250;
constexpr float kButtonSpread = 250;
constexpr Vec2 kBackButtonAt{250, -100};

// The milestones: ten seconds, a minute, an hour and the last second of a day.
const std::vector<Stopwatch_SpeakParts::Speaker> kMilestones = {{10, Serifu::Second},
                                                                {60, Serifu::Minute},
                                                                {3600, Serifu::Hour},
                                                                {23 * 3600 + 59 * 60 + 59, Serifu::Limit}};

template <class F>
void Bind(foundation::LarkButton& button, Ref<StopwatchManager> screen, F action) {
    button.onClick.Subscribe([screen, action] {
        if (screen) {
            action(*screen);
        }
    });
}

}  // namespace

void BuildStopwatchScene(Scene& scene) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    stage::BuildCharacterStage(canvas, {.zoomPan = false, .lookAt = true, .tap = false});
    canvas.AddComponent<foundation::SpriteText>();

    build::Label(build::Place(canvas, "Title", {0.5f, 1}, {kTitleRight, kTitleTop}, {560, 100}),
                 ui::ResolveText("stopwatch.title"), look::kTitleText);
    auto& back = build::TextButton(canvas, "Back", "stopwatch.back", {0, 1}, kBackButtonAt, false);
    stage::Home_SerifuBox& bubble = stage::BuildSpeechBubble(canvas, {0, kBubbleTop});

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
    auto& startAlone =
        build::TextButton(canvas, "Start2", "stopwatch.start", {0.5f, 0}, {0, kButtonsBottom}, true);
    auto& stop = build::TextButton(canvas, "Stop", "stopwatch.stop", {0.5f, 0}, {0, kButtonsBottom}, true);

    SceneObject& voice = scene.CreateObject("Voice");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();

    SceneObject& object = scene.CreateObject("Stopwatch");
    auto& lines = object.AddComponent<Stopwatch_SpeakParts>();
    lines.dialogueBox = Ref<stage::Home_SerifuBox>(&bubble);
    lines.speakers = kMilestones;
    object.AddComponent<StopwatchRunner>().text = Ref<Stopwatch_Text>(&shown);
    auto& manager = object.AddComponent<StopwatchManager>();
    manager.buttonStart = Ref<foundation::LarkButton>(&start);
    manager.buttonStart2 = Ref<foundation::LarkButton>(&startAlone);
    manager.buttonStop = Ref<foundation::LarkButton>(&stop);
    manager.buttonClear = Ref<foundation::LarkButton>(&clear);
    manager.buttonBack = Ref<foundation::LarkButton>(&back);
    manager.text = Ref<Stopwatch_Text>(&shown);

    Ref<StopwatchManager> self(&manager);
    Bind(start, self, [](StopwatchManager& m) { m.OnClick_Start(); });
    Bind(startAlone, self, [](StopwatchManager& m) { m.OnClick_Start(); });
    Bind(stop, self, [](StopwatchManager& m) { m.OnClick_Stop(); });
    Bind(clear, self, [](StopwatchManager& m) { m.OnClick_Clear(); });
    Bind(back, self, [](StopwatchManager& m) { m.OnClick_Back(); });
}

}  // namespace lark::alarms
