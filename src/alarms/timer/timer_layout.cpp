/*
 * Builds the timer scene in code and wires its widgets to the components that act on them.
 * BuildTimerScene makes the main view, then the setting panel and the minimum-time message, and
 * only then the Timer, whose references point at them. The setting panel gets its link back to the
 * Timer afterwards, since it is built earlier. Clicks go through BindClick, which takes a
 * reference to the component and a small function that calls its handler.
 */
#include "alarms/timer/timer_layout.h"

#include "alarms/timer/clock_digits_layout.h"
#include "alarms/timer/timer.h"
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

constexpr float kButtonsBottom = 250;
constexpr float kButtonSpread = 250;
// Three drums 260 wide at a spread of 300 leave gaps of 40 and take 2 * 300 + 260 = 860 of the
// panel's 980, so these sizes have to change together.
constexpr Vec2 kSettingPanelSize{980, 1100};
constexpr Vec2 kDrumSize{260, 480};
constexpr float kDrumSpread = 300;
constexpr float kDrumLabelAbove = 290;
constexpr float kPanelButtonsBottom = 140;
constexpr Vec2 kErrorPanelSize{900, 560};

Timer_Setting& BuildSettingPanel(SceneObject& canvas) {
    SceneObject& root = build::Fill(canvas, "TimerSetting");
    build::RoundedPanel(build::Fill(root, "Shade"), look::kDim, 0);
    SceneObject& panel = build::Place(root, "Panel", {0.5f, 0.5f}, {}, kSettingPanelSize);
    build::RoundedPanel(panel, look::kPanel, look::kCorner);
    auto& header = build::Label(build::Place(panel, "Title", {0.5f, 1}, {0, -90}, {900, 100}),
                                ui::ResolveText("timer.setting.title"), look::kTitleText);
    auto& setting = root.AddComponent<Timer_Setting>();
    setting._headerText = Ref<ui::Text>(&header);
    // One row per drum: object name, text key, highest value and horizontal offset. The limits 23,
    // 59 and 59 come to 86,399 seconds, one short of a day.
    const struct {
        const char* name;
        const char* label;
        int max;
        float x;
    } drums[] = {{"Hours", "timer.hours", 23, -kDrumSpread},
                 {"Minutes", "timer.minutes", 59, 0},
                 {"Seconds", "timer.seconds", 59, kDrumSpread}};
    for (const auto& drum : drums) {
        SceneObject& frame =
            build::Place(panel, std::string(drum.name) + "Frame", {0.5f, 0.5f}, {drum.x, 20}, kDrumSize);
        build::RoundedPanel(frame, look::kNight, look::kCorner);
        auto& scroller = build::Place(frame, drum.name, {0.5f, 0.5f}, {}, kDrumSize)
                             .AddComponent<foundation::NumberScroller>();
        scroller.minValue = 0;
        scroller.maxValue = drum.max;
        scroller.inactiveColor = look::kQuietText.WithAlpha(0.5f);
        // The 20 is the frame's own vertical offset, so the label goes to 20 + 290 = 310.
        // kDrumLabelAbove has to stay larger than half the drum's height, 240, or the label runs
        // into the drum.
        build::Label(build::Place(panel, std::string(drum.name) + "Label", {0.5f, 0.5f},
                                  {drum.x, 20 + kDrumLabelAbove}, {kDrumSize.x, 70}),
                     ui::ResolveText(drum.label), look::kSmallText, ui::TextAnchor::MiddleCenter,
                     look::kQuietText);
        Ref<foundation::NumberScroller> ref(&scroller);
        // As std::string the names are compared by their characters; two const char pointers would
        // compare addresses. The last branch takes whatever name is left, so a new or renamed row
        // in drums needs its branch here.
        if (std::string(drum.name) == "Hours") {
            setting.scrollHour = ref;
        } else if (std::string(drum.name) == "Minutes") {
            setting.scrollMinute = ref;
        } else {
            setting.scrollSecond = ref;
        }
    }
    auto& cancel = build::TextButton(panel, "Cancel", "timer.cancel", {0.5f, 0},
                                     {-kButtonSpread, kPanelButtonsBottom}, false);
    auto& ok =
        build::TextButton(panel, "OK", "timer.ok", {0.5f, 0}, {kButtonSpread, kPanelButtonsBottom}, true);
    Ref<Timer_Setting> self(&setting);
    BindClick(cancel, self, [](Timer_Setting& s) { s.OnClick_Cancel(); });
    BindClick(ok, self, [](Timer_Setting& s) { s.OnClick_OK(); });
    return setting;
}

Timer_Error7Seconds& BuildMinimumMessage(SceneObject& canvas) {
    SceneObject& root = build::Fill(canvas, "Error7Seconds");
    SceneObject& panel = build::DialogFrame(root, "timer.title", kErrorPanelSize);
    auto& message = build::Label(build::Place(panel, "Message", {0.5f, 0.5f}, {0, 20}, {800, 200}),
                                 ui::ResolveText("timer.error7seconds"), look::kBodyText);
    message.bestFit = true;
    message.minSize = look::kSmallText;
    // The offset is the spacing plus half the button's height, which keeps the gap under the
    // button when the button size changes.
    auto& ok = build::TextButton(panel, "OK", "timer.ok", {0.5f, 0},
                                 {0, look::kSpacing + look::kButtonSize.y / 2}, true);
    auto& dialog = root.AddComponent<Timer_Error7Seconds>();
    BindClick(ok, Ref<Timer_Error7Seconds>(&dialog), [](Timer_Error7Seconds& d) { d.Close(); });
    return dialog;
}

}  // namespace

void BuildTimerScene(Scene& scene) {
    auto [canvas, back, bubble] = BuildClockScreen("timer.title");

    // The Timer hides this object as a whole while the setting panel is open, so only what should
    // vanish with it belongs here. Stop hangs on the canvas instead.
    SceneObject& main = build::Fill(canvas, "Main");
    // Three groups of two places; their order decides which become hours, minutes and seconds.
    auto digits = BuildClockDigits(main, {2, 2, 2});
    auto& shown = main.AddComponent<Timer_Text>();
    shown.hour = digits[0];
    shown.minute = digits[1];
    shown.second = digits[2];
    auto& setButton =
        build::TextButton(main, "Setting", "timer.set", {0.5f, 0}, {-kButtonSpread, kButtonsBottom}, false);
    auto& start =
        build::TextButton(main, "Start", "timer.start", {0.5f, 0}, {kButtonSpread, kButtonsBottom}, true);
    auto& stop = build::TextButton(canvas, "Stop", "timer.stop", {0.5f, 0}, {0, kButtonsBottom}, true);

    Timer_Setting& setting = BuildSettingPanel(canvas);
    Timer_Error7Seconds& error = BuildMinimumMessage(canvas);

    SceneObject& voice = scene.CreateObject("Voice");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();

    SceneObject& object = scene.CreateObject("Timer");
    // The speaking part and the Timer get the same bubble, so the Timer can hide what the speaking
    // part shows.
    object.AddComponent<Timer_SpeakParts>().dialogueBox = Ref<stage::Home_SerifuBox>(&bubble);
    auto& timer = object.AddComponent<Timer>();
    timer.startButton = Ref<foundation::LarkButton>(&start);
    timer.settingButton = Ref<foundation::LarkButton>(&setButton);
    timer.stopButton = Ref<foundation::LarkButton>(&stop);
    timer.backButton = Ref<foundation::LarkButton>(&back);
    timer.text = Ref<Timer_Text>(&shown);
    timer.dialogueBox = Ref<stage::Home_SerifuBox>(&bubble);
    timer.timerSetting = Ref<Timer_Setting>(&setting);
    timer.error7Seconds = Ref<Timer_Error7Seconds>(&error);
    timer.mainUI = Ref<SceneObject>(&main);
    setting.timer = Ref<Timer>(&timer);

    Ref<Timer> self(&timer);
    BindClick(start, self, [](Timer& t) { t.OnClick_Start(); });
    BindClick(stop, self, [](Timer& t) { t.OnClick_Stop(); });
    BindClick(setButton, self, [](Timer& t) { t.OnClick_Setting(); });
    BindClick(back, self, [](Timer& t) { t.OnClick_BackButton(); });
}

}  // namespace lark::alarms
