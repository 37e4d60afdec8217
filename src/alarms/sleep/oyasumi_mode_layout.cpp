/*
 * Builds the sleep mode scene in code and wires it to OyasumiMode. The touch area goes in under
 * the captions and buttons, and the components that run the mode come last, when the objects they
 * refer to exist. Captions and buttons are handed over as Refs, and the mode alone decides when
 * they show.
 */
#include "alarms/sleep/oyasumi_mode_layout.h"

#include "alarms/sleep/oyasumi_mode.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/serifu/home_serifu_box_layout.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"

namespace lark::alarms {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;

constexpr Vec2 kCaptionSize{900, 260};
constexpr float kHeaderHeight = ui::theme::kHeaderSize.y;
constexpr float kHeaderOpacity = 0.92f;
// The caption's centre, one spacing under the header bar.
constexpr float kCaptionTop = -kHeaderHeight - look::kSpacing - kCaptionSize.y / 2;
// Heights above the bottom edge. The hint, 80 high and centred at 120, covers 80 to 160 and so
// stays below the centre of the button row at 260.
constexpr float kHintBottom = 120;
constexpr float kButtonsBottom = 260;
// Distance of each button from the middle, which puts their centres 500 apart.
constexpr float kButtonSpread = 250;

// A caption panel, hidden until its line is said; the text is what the component fills.
ui::Text& Caption(SceneObject& canvas, std::string name) {
    SceneObject& panel = build::Place(canvas, std::move(name), {0.5f, 1}, {0, kCaptionTop}, kCaptionSize);
    // The panel lets taps through, so a tap on a caption still reaches the touch area beneath.
    build::RoundedPanel(panel, look::kPanel, look::kCorner).raycastTarget = false;
    // Made a direct child of the panel, which OyasumiMode relies on when it shows or hides a
    // caption through its parent. The text box is one spacing narrower on each side and half a
    // spacing shorter at top and bottom.
    SceneObject& text = build::Place(panel, "Text", {0.5f, 0.5f}, {},
                                     {kCaptionSize.x - 2 * look::kSpacing, kCaptionSize.y - look::kSpacing});
    auto& label = build::Label(text, "", look::kBodyText);
    // A long line shrinks from the body size to fit, but not below the small text size.
    label.bestFit = true;
    label.minSize = look::kSmallText;
    panel.SetActive(false);
    return label;
}

}  // namespace

void BuildOyasumiModeScene(Scene& scene) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    // The stage's own zooming, looking and tapping are switched off; TouchArea takes the taps
    // instead.
    stage::BuildCharacterStage(canvas, {.zoomPan = false, .lookAt = false, .tap = false});

    SceneObject& touch = build::Fill(canvas, "TouchArea");
    // Covers the whole canvas in a clear colour, so the character stays visible behind it.
    touch.AddComponent<ui::Image>().colour = kClear;
    auto& area = touch.AddComponent<OyasumiTouchArea>();

    // The title sits on a bar of its own: over the character's crown it could not be read.
    SceneObject& header =
        build::Place(canvas, "Header", {0.5f, 1}, {0, -kHeaderHeight / 2}, ui::theme::kHeaderSize);
    build::RoundedPanel(header, look::kPanel.WithAlpha(kHeaderOpacity), 0).raycastTarget = false;
    // Centred on the same point as the bar and placed after it, so the two have to be moved
    // together.
    build::Label(build::Place(canvas, "Title", {0.5f, 1}, {0, -kHeaderHeight / 2}, {900, 90}),
                 ui::ResolveText("sleep.title"), look::kTitleText, ui::TextAnchor::MiddleCenter,
                 look::kQuietText);
    auto& hint = build::Label(build::Place(canvas, "Hint", {0.5f, 0}, {0, kHintBottom}, {900, 80}),
                              ui::ResolveText("oyasumi.hint"), look::kSmallText, ui::TextAnchor::MiddleCenter,
                              look::kQuietText);
    hint.raycastTarget = false;

    // All three panels share one position, which works because the mode hides each caption before
    // the next line's is shown.
    ui::Text& goodNight = Caption(canvas, "OyasuminasaiPanel");
    ui::Text& question = Caption(canvas, "OkirundesukaPanel");
    ui::Text& waking = Caption(canvas, "OhayogozaimasuPanel");

    // Neither button is hidden here; OyasumiMode does that in OnStart.
    auto& keepSleeping = build::TextButton(canvas, "MadaNeru", "sleep.stillsleep", {0.5f, 0},
                                           {-kButtonSpread, kButtonsBottom}, false);
    auto& getUp =
        build::TextButton(canvas, "Okita", "sleep.wakeup", {0.5f, 0}, {kButtonSpread, kButtonsBottom}, true);

    SceneObject& voice = scene.CreateObject("Voice");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();

    SceneObject& object = scene.CreateObject("OyasumiMode");
    // Has to be listening by the time the mode says its first line, or that caption would stay
    // empty.
    object.AddComponent<Oyasumi_SpeakPart>();
    auto& mode = object.AddComponent<OyasumiMode>();
    // With one name in each list the random pick always gives that one; further names would be
    // chosen among at random.
    mode.live2dSleepAnimation = {"sleep"};
    mode.live2dWakeupAnimation = {"wakeup"};
    mode.txt_oyasuminasai = Ref<ui::Text>(&goodNight);
    mode.txt_okirundesuka = Ref<ui::Text>(&question);
    mode.txt_ohayogozaimasu = Ref<ui::Text>(&waking);
    mode.buttonOkita = Ref<SceneObject>(&getUp.Object());
    mode.buttonMadaNeru = Ref<SceneObject>(&keepSleeping.Object());
    // The area was made before the mode existed, so the link is closed here. Without it
    // OnPointerClick returns at once and taps do nothing.
    area.mode = Ref<OyasumiMode>(&mode);

    // The handlers hold a Ref, not the bare reference, so a click that comes after the mode is
    // gone does nothing.
    Ref<OyasumiMode> self(&mode);
    getUp.onClick.Subscribe([self] {
        if (self) {
            self->OnClick_Okita();
        }
    });
    keepSleeping.onClick.Subscribe([self] {
        if (self) {
            self->OnClick_MadaNeru();
        }
    });
}

}  // namespace lark::alarms
