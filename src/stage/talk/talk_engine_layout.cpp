/*
 * Builds the microphone controls under the home canvas and the recognition error dialog. The
 * controls are made first, then TalkManager2 receives references to the parts it drives, and the
 * blocker receives the engine and the home screen's own buttons. Boxes are placed from the
 * canvas's bottom edge by the layout constants. Click handlers hold a Ref and test it, so a press
 * after its target is gone does nothing.
 */
#include "stage/talk/talk_engine_layout.h"

#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/speech/onnin_debugger.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage {

namespace theme = ui::theme;
using namespace TalkEngineLayout;

namespace {

// The last component is the opacity: 0x60 is 96 of 255, about 38 percent.
constexpr Colour kPulse = Colour::Rgba8(0xF7, 0x44, 0x71, 0x60);
constexpr Vec2 kErrorSize{900, 420};
constexpr Vec2 kErrorText{780, 300};

ui::Sprite Icon(const char* name) {
    Ref<Picture> picture = assets::Resources::Of(Engine()).LoadPicture(name);
    // Without the picture, a rounded sprite of radius 104 / 2 = 52 stands in, which is a circle at
    // the icon's size.
    return picture ? ui::Sprite::Of(*picture) : ui::Sprite::Rounded(kIconSize / 2);
}

SceneObject& Box(SceneObject& parent, const std::string& name, ui::Anchor anchor, Vec2 offset, Vec2 size) {
    SceneObject& object = parent.AddChild(name);
    ui::RectTransform& rect = ui::RectOf(object);
    ui::Place(rect, anchor, offset);
    rect.sizeDelta = size;
    return object;
}

ui::Image& Fill(SceneObject& object, Colour colour, float corner) {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = ui::Sprite::Rounded(corner);
    image.colour = colour;
    // Backgrounds made here take no presses, so the pulse and the bubbles do not catch taps meant
    // for something else.
    image.raycastTarget = false;
    return image;
}

ui::Text& Words(SceneObject& parent, const std::string& text, float size) {
    SceneObject& object = parent.AddChild("Text");
    ui::RectTransform& rect = ui::RectOf(object);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors on the parent's corners, sizeDelta is relative to the parent's size. The
    // negative width leaves kPadding free on the left and right, whatever the parent's width.
    rect.sizeDelta = {-2 * theme::kPadding, 0};
    auto& label = object.AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.colour = theme::kText;
    label.alignment = ui::TextAnchor::MiddleCenter;
    // Long text may shrink to fit, but not below minSize. The two notes already start at that
    // size, so only the user's words have room to shrink.
    label.bestFit = true;
    label.minSize = theme::kSmallText;
    return label;
}

}  // namespace

TalkManager2& BuildTalkControls(SceneObject& homeCanvas) {
    SceneObject& root = homeCanvas.AddChild("TalkEngine");
    ui::RectTransform& frame = ui::RectOf(root);
    frame.anchorMin = {0, 0};
    frame.anchorMax = {1, 1};
    // Anchors on both corners and no extra size make the root cover the canvas, so the bottom
    // offsets below count from the canvas's edge.
    frame.sizeDelta = {0, 0};

    // The bubble spans 250 to 400 above the bottom edge, between the button, which ends at 24 +
    // 176 = 200, and the notes, which begin at 430.
    SceneObject& utterance = Box(root, "UserSpeech", ui::Anchor::Bottom, {0, kUtteranceLift},
                                 {theme::kBubbleWidth, kUtteranceHeight});
    Fill(utterance, theme::kNight, theme::kCorner);
    ui::Text& heard = Words(utterance, "", theme::kBodyText);
    utterance.SetActive(false);

    SceneObject& hint =
        Box(root, "UserSentence", ui::Anchor::Bottom, {0, kNoteLift}, {kNoteWidth, kNoteHeight});
    Fill(hint, theme::kPanel, theme::kCorner);
    Words(hint, ui::ResolveText("talk.hint"), theme::kSmallText);
    hint.SetActive(false);

    // Takes exactly the same rectangle as the hint, so the two would overlap if both were active.
    SceneObject& analysing =
        Box(root, "Anarizing", ui::Anchor::Bottom, {0, kNoteLift}, {kNoteWidth, kNoteHeight});
    Fill(analysing, theme::kPanel, theme::kCorner);
    Words(analysing, ui::ResolveText("talk.analysing"), theme::kSmallText);
    analysing.SetActive(false);

    const Vec2 button{kButtonSize, kButtonSize};
    SceneObject& pulse = Box(root, "MicPulse", ui::Anchor::Bottom, {0, kButtonLift}, button);
    // The pulse grows around the button's centre.
    ui::RectTransform& ring = ui::RectOf(pulse);
    ring.pivot = {0.5f, 0.5f};
    // The pivot moved from the bottom edge to the centre, so the position rises by half the size:
    // 24 + 88 = 112. Without this the pulse would sit 88 too low behind the button.
    ring.anchoredPosition = {0, kButtonLift + kButtonSize / 2};
    Fill(pulse, kPulse, kRound);

    SceneObject& mic = Box(root, "MicButton", ui::Anchor::Bottom, {0, kButtonLift}, button);
    // Made without Fill, which would turn raycastTarget off; this face has to receive the button's
    // presses.
    auto& face = mic.AddComponent<ui::Image>();
    face.sprite = ui::Sprite::Rounded(kRound);
    face.colour = theme::kAccent;
    auto& press = mic.AddComponent<foundation::LarkButton>();
    SceneObject& icon = Box(mic, "Icon", ui::Anchor::Centre, {}, {kIconSize, kIconSize});
    auto& glyph = icon.AddComponent<ui::Image>();
    // The icon lies over the middle of the button and must let presses through to it.
    glyph.raycastTarget = false;
    glyph.preserveAspect = true;

    auto& engine = root.AddComponent<TalkManager2>();
    engine.userSpeechText = Ref<ui::Text>(&heard);
    engine.UserSpeechParent = &utterance;
    engine.mic = Ref<ui::RectTransform>(&ui::RectOf(pulse));
    engine.Off = Icon("Images/ui/mic");
    engine.On = Icon("Images/ui/mic_on");
    // Starts with the same sprite the engine holds as Off, so the picture matches the idle state
    // before the first press.
    glyph.sprite = engine.Off;
    engine.img = Ref<ui::Image>(&glyph);
    engine.Anarizing = Ref<SceneObject>(&analysing);
    engine.UserSentence = Ref<SceneObject>(&hint);
    press.onClick.Subscribe([ref = Ref<TalkManager2>(&engine)] {
        if (ref) {
            ref->OnClick();
        }
    });

    // The home screen's own buttons, built before the talk controls, rest while the user speaks.
    const auto homeButton = [&homeCanvas](const char* name) {
        // The lookup runs once, by object name. A name that is not found gives an empty Ref rather
        // than an error, so renaming a home button also needs its constant changed.
        SceneObject* object = homeCanvas.FindDescendant(name);
        return Ref<foundation::LarkButton>(object ? object->GetComponent<foundation::LarkButton>() : nullptr);
    };
    auto& blocker = root.AddComponent<SpeechRecognizerRaycastBlocker>();
    blocker.talkmanager = Ref<TalkManager2>(&engine);
    blocker.menuButton = homeButton(kMenuButton);
    blocker.sleepButton = homeButton(kSleepButton);
    blocker.speakerButton = homeButton(kSpeakerButton);
    blocker.dateUI2 = homeButton(kDateButton);
    return engine;
}

Template ErrorOnninTemplate() {
    // The builder runs when the template is instantiated, not here, so each dialog gets its own
    // objects and handlers.
    return {"ErrorOnnin", [](SceneObject& root) {
                foundation::build::OverlayCanvas(root, foundation::look::kDialogLayer);
                SceneObject& panel = foundation::build::DialogFrame(root, "", kErrorSize);
                auto& message = foundation::build::Label(
                    foundation::build::Place(panel, "Message", {0.5f, 0.5f}, {}, kErrorText),
                    ui::ResolveText("talk.error.recognition"), foundation::look::kBodyText);
                message.bestFit = true;
                message.minSize = theme::kSmallText;
                auto& dialog = root.AddComponent<talk::ErrorOnnin>();
                auto& animator = root.AddComponent<foundation::DialogAnimator>();
                // The dialog and its animator point at each other, so both components must exist
                // before either link is set.
                animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
                dialog.animator = Ref<foundation::DialogAnimator>(&animator);
                // A tap anywhere on the dialog closes it.
                auto& screen = foundation::build::Fill(root, "Screen").AddComponent<foundation::LarkButton>();
                // An image of zero opacity gives the full-screen button an area to be hit while
                // staying unseen.
                screen.Object().AddComponent<ui::Image>().colour = Colour{0, 0, 0, 0};
                screen.onClick.Subscribe([ref = Ref<talk::ErrorOnnin>(&dialog)] {
                    if (ref) {
                        ref->OnClick_Screen();
                    }
                });
                // The dialog starts hidden, so whoever instantiates it has to activate it.
                root.SetActive(false);
            }};
}

}  // namespace lark::stage
