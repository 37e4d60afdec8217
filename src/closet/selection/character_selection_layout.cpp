/*
 * Assembles the selection screen in code and wires it. BuildCharacterSelection puts the logic
 * components on the root, builds the main canvas and the change dialog's separate canvas, hands
 * the finished parts to the components as references, and last ties the buttons to their methods.
 * No catalogue is fetched and nothing is opened here: the panels, the arcs of the spinners and the
 * dialog window start hidden, and later calls show them. Neighbouring areas are placed by absolute
 * numbers, so their sizes and offsets have to be changed together.
 */
#include "closet/selection/character_icons.h"
#include "closet/selection/character_portrait.h"
#include "closet/selection/character_selection.h"
#include "closet/selection/selection_layout.h"
#include "closet/selection/selection_panels.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace lark::closet {
namespace {

namespace build = foundation::build;
namespace look = foundation::look;

// Below the dialogs, so that the download notices stand in front of the screen.
constexpr int kSelectionLayer = 30;
// Anchors as fractions of the parent, with y running from 0 at the bottom to 1 at the top. Offsets
// lead from the anchor to the centre of the placed part, so a constant that gives a lower edge
// gets half the height added where it is used.
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kMiddle{0.5f, 0.5f};

constexpr Vec2 kPortraitOffset{0, 460};
constexpr Vec2 kPortraitSize{1000, 640};
// With half its height added this block spans 800 to 1100 above the bottom edge. The strip spans
// 540 to 800, so the two just touch; moving or resizing one means adjusting the other.
constexpr Vec2 kNamesOffset{0, 800};
constexpr Vec2 kNamesSize{1000, 300};
constexpr float kNameBlockHeight = 130;
constexpr float kNameText = 52;
constexpr Vec2 kStripOffset{0, 540};
constexpr Vec2 kStripSize{1080, 260};
constexpr float kIconWidth = 180;
constexpr float kRingMargin = 14;
constexpr Vec2 kNewMarkSize{56, 56};
// This one is the centre of the button, not its edge: at 150 high it covers 125 to 275. The
// question panels cover 40 to 480, so the decide button has to be hidden while one of them is up.
constexpr Vec2 kDecideOffset{0, 200};
constexpr Vec2 kWideButton{600, 150};
constexpr Vec2 kQuestionOffset{0, 40};
constexpr Vec2 kQuestionSize{1000, 440};
constexpr Vec2 kQuestionTextSize{900, 200};
constexpr float kQuestionButtonRow = 100;
// Distance of each button from the middle of the panel, so the two centres are 500 apart.
constexpr float kQuestionButtonGap = 250;
// Wide enough for two buttons side by side with a spacing around each.
constexpr Vec2 kChangeDialogSize{2 * look::kButtonSize.x + 3 * look::kSpacing, 720};
constexpr Vec2 kChangeTextSize{820, 300};
constexpr float kSpinnerSize = 120;

// Ties a button to a method of a component. The subscription holds a checked reference instead of
// a bare pointer, so a click that comes after the owner is gone does nothing.
template <class T, class F>
void Click(foundation::LarkButton& button, T& owner, F action) {
    button.onClick.Subscribe([ref = Ref<T>(&owner), action] {
        if (ref) {
            action(*ref);
        }
    });
}

}  // namespace

// The turning part is the child "Red", handed to the animation as redTrans and left inactive; the
// spinner object itself stays active. A caller that wants the whole thing off has to switch off
// Object(), as the portrait does.
foundation::LoadingAnimation& BuildSpinner(SceneObject& parent, const std::string& name, float size) {
    SceneObject& spinner = build::Place(parent, name, kMiddle, {}, {size, size});
    auto& animation = spinner.AddComponent<foundation::LoadingAnimation>();
    SceneObject& red = build::Fill(spinner, "Red");
    auto& arc = red.AddComponent<ui::Image>();
    if (Ref<Picture> picture = assets::Resources::Of(Engine()).LoadPicture("Images/ui/spinner")) {
        arc.sprite = ui::Sprite::Of(*picture);
    } else {
        // Without the picture a plain shape takes its place: a corner radius of half the side
        // rounds the square to a full disc.
        arc.sprite = ui::Sprite::Rounded(size / 2);
        arc.colour = look::kAccent;
    }
    // The arc lies over parts that can be touched, such as the icon's button, and must not take
    // their touches.
    arc.raycastTarget = false;
    animation.redTrans = Ref<ui::RectTransform>(&ui::RectOf(red));
    red.SetActive(false);
    return animation;
}

// Returns a name and a build function; the function runs for each icon made from the template, so
// everything it captures or sets has to hold for every character.
Template CharacterIconTemplate() {
    return {"CharacterIcon", [](SceneObject& root) {
                auto& rect = ui::RectOf(root);
                // Anchored to the left middle, the same point as the pivot of the strip's content,
                // so an icon's x offset counts from the left end of the content.
                rect.anchorMin = rect.anchorMax = {0, 0.5f};
                rect.sizeDelta = {kIconWidth, kIconWidth};
                auto& icon = root.AddComponent<CharacterSelection_CharacterIconContent>();
                SceneObject& ring = build::Fill(root, "Ring");
                // The ring stretches with the root, and sizeDelta adds to that: 180 + 28 = 208
                // wide, which leaves 14 showing on each side of the picture.
                ui::RectOf(ring).sizeDelta = {2 * kRingMargin, 2 * kRingMargin};
                auto& ringImage = build::RoundedPanel(ring, look::kQuietButton, kIconWidth);
                SceneObject& face = build::Fill(root, "Picture");
                auto& picture = face.AddComponent<ui::RawImage>();
                // Clear until the picture arrives, so that the round ring shows behind the spinner.
                picture.colour = Colour{0, 0, 0, 0};
                auto& button = root.AddComponent<foundation::LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&picture);
                auto& spinner = BuildSpinner(root, "Spinner", kIconWidth / 2);
                // On a 180 wide icon 0.85 is 153, which is 63 right of and above the middle. That
                // is about 89 from the centre, so the mark sits on the rim of the 90 radius
                // circle.
                SceneObject& mark = build::Place(root, "New", {0.85f, 0.85f}, {}, kNewMarkSize);
                build::RoundedPanel(mark, look::kAccent, kNewMarkSize.x / 2).raycastTarget = false;
                build::Label(build::Fill(mark, "Text"), "!", look::kSmallText);
                mark.SetActive(false);
                icon.selectionRing = Ref<ui::RectTransform>(&ui::RectOf(ring));
                icon.selectionRingImage = Ref<ui::Image>(&ringImage);
                icon.ringImage_OnColor = look::kAccent;
                // The ring panel was built in this same colour, so a new icon already looks
                // unselected before its state is first set.
                icon.ringImage_OffColor = look::kQuietButton;
                icon.rawImage = Ref<ui::RawImage>(&picture);
                icon.button = Ref<foundation::LarkButton>(&button);
                icon.loadingAnimation = Ref<foundation::LoadingAnimation>(&spinner);
                icon.exclamationMarkImage = Ref<SceneObject>(&mark);
                // An icon starts hidden and has to be activated by whoever makes it.
                root.SetActive(false);
            }};
}

// A panel at the foot of the screen with a question and two buttons.
SceneObject& BuildQuestionPanel(SceneObject& canvas, const std::string& name, ui::Text*& text,
                                foundation::LarkButton*& no, const std::string& noKey,
                                foundation::LarkButton*& yes, const std::string& yesKey) {
    // Shared by the decide question and the size panel. The text and the buttons go back through
    // the reference parameters, since the two panels belong to different components that the
    // caller connects. The panel centre lies at 40 + 220 = 260.
    SceneObject& panel =
        build::Place(canvas, name, kBottom, kQuestionOffset + Vec2{0, kQuestionSize.y / 2}, kQuestionSize);
    build::RoundedPanel(panel, look::kPanel, look::kCorner);
    auto& label = build::Label(
        build::Place(panel, "Text", kTop, {0, -look::kSpacing - kQuestionTextSize.y / 2}, kQuestionTextSize),
        "", look::kBodyText);
    // The text can hold a character's name of any length, so it may shrink from body size down to
    // small text to fit its box.
    label.bestFit = true;
    label.minSize = look::kSmallText;
    text = &label;
    const Vec2 row{0, kQuestionButtonRow};
    no = &build::TextButton(panel, "No", noKey, kBottom, row + Vec2{-kQuestionButtonGap, 0}, false);
    yes = &build::TextButton(panel, "Yes", yesKey, kBottom, row + Vec2{kQuestionButtonGap, 0}, true);
    panel.SetActive(false);
    return panel;
}

// The components are added before the objects they work with exist. While AddComponent runs, the
// references assigned near the end of this function are therefore not set yet, and code that runs
// on creation must not count on them. They sit on the root and not on the canvas, so hiding the
// canvas alone leaves them active.
CharacterSelection& BuildCharacterSelection(SceneObject& root) {
    auto& screen = root.AddComponent<CharacterSelection>();
    auto& strip = root.AddComponent<CharacterSelection_CharacterIcons>();
    auto& portrait = root.AddComponent<CharacterSelection_CharacterPortraitRenderer>();
    auto& voice = root.AddComponent<CharacterSelection_OnSelectAudioHandler>();
    auto& question = root.AddComponent<CharacterSelection_Yoroshiidesuka>();
    auto& size = root.AddComponent<CharacterSelection_DownloadData>();

    SceneObject& canvas = root.AddChild("Canvas");
    build::OverlayCanvas(canvas, kSelectionLayer);
    build::RoundedPanel(build::Fill(canvas, "Background"), look::kNight, 0);

    auto& back = build::Header(canvas, "Header", "selection.title").back;

    // The portrait: a viewport that clips the sliding picture, and over it the area that hears flicks.
    SceneObject& portraitArea = build::Place(canvas, "Portrait", kMiddle, kPortraitOffset, kPortraitSize);
    SceneObject& viewport = build::Fill(portraitArea, "Viewport");
    // The mask only cuts off what slides out of the viewport; its own graphic is not drawn.
    viewport.AddComponent<ui::Mask>().showGraphic = false;
    SceneObject& picture = build::Place(viewport, "Picture", kMiddle, {}, kPortraitSize);
    auto& pictureImage = picture.AddComponent<ui::RawImage>();
    pictureImage.raycastTarget = false;
    picture.SetActive(false);
    auto& portraitSpinner = BuildSpinner(viewport, "Spinner", kSpinnerSize);
    portraitSpinner.Object().SetActive(false);
    SceneObject& flickArea = build::Fill(portraitArea, "FlickArea");
    // The image is fully clear and is there only so that touches have something to hit. The area
    // comes after the viewport under the same parent, which puts it in front of the picture.
    flickArea.AddComponent<ui::Image>().colour = Colour{0, 0, 0, 0};
    auto& flick = flickArea.AddComponent<CharacterSelection_CharacterPortraitScrollHandler>();

    SceneObject& names =
        build::Place(canvas, "Names", kBottom, kNamesOffset + Vec2{0, kNamesSize.y / 2}, kNamesSize);
    auto& nameText = build::Label(
        build::Place(names, "Name", kTop, {0, -kNameBlockHeight / 2}, {kNamesSize.x, kNameBlockHeight}), "",
        kNameText);
    // A long name shrinks from 52 down to body size. The name takes the top 130 of the block,
    // which leaves 170 for the description below it.
    nameText.bestFit = true;
    nameText.minSize = look::kBodyText;
    auto& description =
        build::Label(build::Place(names, "Description", kBottom, {0, (kNamesSize.y - kNameBlockHeight) / 2},
                                  {kNamesSize.x, kNamesSize.y - kNameBlockHeight}),
                     "", look::kSmallText, ui::TextAnchor::MiddleCenter, look::kQuietText);
    description.bestFit = true;
    description.minSize = look::kSmallText * 0.8f;
    auto& nameBlock = names.AddComponent<CharacterSelection_CharacterAndSeiyuuName>();
    nameBlock.characterNameAndSeiyuuName = Ref<ui::Text>(&nameText);
    nameBlock.characterInformation = Ref<ui::Text>(&description);

    SceneObject& stripArea =
        build::Place(canvas, "Strip", kBottom, kStripOffset + Vec2{0, kStripSize.y / 2}, kStripSize);
    SceneObject& scroll = build::Fill(stripArea, "Scroll");
    // Clear again, so that a drag that starts in a gap between two icons still reaches the scroll
    // rect.
    scroll.AddComponent<ui::Image>().colour = Colour{0, 0, 0, 0};
    auto& scrollRect = scroll.AddComponent<ui::ScrollRect>();
    scrollRect.vertical = false;
    // The content may be dragged past either end without being held back, so the limits are left
    // to the code that moves it.
    scrollRect.movementType = ui::MovementType::Unrestricted;
    SceneObject& content = scroll.AddChild("Content");
    auto& contentRect = ui::RectOf(content);
    // Anchor and pivot are both at the left middle, so a wider content grows to the right and its
    // left end stays put. The strip's own size is only the starting value.
    contentRect.anchorMin = contentRect.anchorMax = {0, 0.5f};
    contentRect.pivot = {0, 0.5f};
    contentRect.sizeDelta = kStripSize;
    scrollRect.content = Ref<ui::RectTransform>(&contentRect);

    auto& decide = build::TextButton(canvas, "Decide", "selection.decide", kBottom, kDecideOffset, true);
    // TextButton takes no size, so the wider one is set on the finished button.
    ui::RectOf(decide.Object()).sizeDelta = kWideButton;

    ui::Text* questionText = nullptr;
    foundation::LarkButton* questionNo = nullptr;
    foundation::LarkButton* questionYes = nullptr;
    // Fills the three pointers declared above, which are read again when the references and clicks
    // are set further down.
    SceneObject& questionPanel = BuildQuestionPanel(canvas, "Question", questionText, questionNo,
                                                    "selection.no", questionYes, "selection.yes");
    ui::Text* sizeText = nullptr;
    foundation::LarkButton* sizeCancel = nullptr;
    foundation::LarkButton* sizeYes = nullptr;
    SceneObject& sizePanel = BuildQuestionPanel(canvas, "DownloadSize", sizeText, sizeCancel,
                                                "selection.cancel", sizeYes, "selection.download");

    // Added as the last child of the canvas, so the dimming covers the portrait, the strip and
    // both question panels while a step is waiting.
    SceneObject& fetching = build::Fill(canvas, "Fetching");
    build::RoundedPanel(fetching, look::kDim, 0);
    auto& fetchingSpinner = BuildSpinner(fetching, "Spinner", kSpinnerSize);
    fetching.SetActive(false);

    // The change dialog has a canvas of its own, among the dialogs.
    SceneObject& change = root.AddChild("ChangeCharacterConfirmationMessage");
    // The dialog component goes on the outer object and the canvas on this inner window. Hiding
    // the window therefore leaves the component itself active and able to open it again.
    SceneObject& window = change.AddChild("Window");
    build::OverlayCanvas(window, look::kDialogLayer);
    SceneObject& dialogPanel = build::DialogFrame(window, "selection.change.title", kChangeDialogSize);
    auto& changeText = build::Label(build::Place(dialogPanel, "Message", kMiddle, {0, 40}, kChangeTextSize),
                                    ui::ResolveText("selection.change.message"), look::kBodyText);
    changeText.bestFit = true;
    changeText.minSize = look::kSmallText;
    // Puts the button centres one spacing plus half a button above the lower edge, which leaves
    // one spacing free beneath them.
    const float row = look::kSpacing + look::kButtonSize.y / 2;
    // Half a button plus half a spacing to each side leaves one spacing between the buttons. The
    // dialog is two buttons and three spacings wide, so one spacing also remains at either edge.
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    auto& changeNo = build::TextButton(dialogPanel, "No", "selection.no", kBottom, {-across, row}, false);
    auto& changeYes = build::TextButton(dialogPanel, "Yes", "selection.yes", kBottom, {across, row}, true);
    auto& dialog = change.AddComponent<CharacterSelection_ChangeCharacterConfirmationMessage>();
    auto& animator = window.AddComponent<foundation::DialogAnimator>();
    // Dialog and animator point at each other, and both links are needed because they live on
    // different objects.
    animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
    dialog.animator = Ref<foundation::DialogAnimator>(&animator);
    window.SetActive(false);

    screen.canvas = Ref<SceneObject>(&canvas);
    screen.yoroshiidesuka = Ref<CharacterSelection_Yoroshiidesuka>(&question);
    screen.downloadData = Ref<CharacterSelection_DownloadData>(&size);
    screen.characterIcon = Ref<CharacterSelection_CharacterIcons>(&strip);
    screen.portraitRenderer = Ref<CharacterSelection_CharacterPortraitRenderer>(&portrait);
    screen.portraitScrollHandler = Ref<CharacterSelection_CharacterPortraitScrollHandler>(&flick);
    screen.changeCharacterConfirmationMessage =
        Ref<CharacterSelection_ChangeCharacterConfirmationMessage>(&dialog);
    screen.buttonKettei = Ref<foundation::LarkButton>(&decide);
    screen.backButton = Ref<foundation::LarkButton>(&back);
    screen.LoadingWhenFetchingDownloadSize = Ref<SceneObject>(&fetching);
    screen.loadingAnimation = Ref<foundation::LoadingAnimation>(&fetchingSpinner);
    screen.characterAndSeiyuuName = Ref<CharacterSelection_CharacterAndSeiyuuName>(&nameBlock);
    screen.onSelectAudioHandler = Ref<CharacterSelection_OnSelectAudioHandler>(&voice);

    strip.container = Ref<SceneObject>(&stripArea);
    strip.content = Ref<ui::RectTransform>(&contentRect);
    strip.scrollRect = Ref<ui::ScrollRect>(&scrollRect);
    strip.characterIconContentTemplate = CharacterIconTemplate();
    // Has to be the width the template builds its icons with, so both take it from the same
    // constant.
    strip.iconWidth = kIconWidth;

    portrait.characterPortraitRT = Ref<ui::RectTransform>(&ui::RectOf(portraitArea));
    portrait.viewPort = Ref<ui::RectTransform>(&ui::RectOf(viewport));
    portrait.renderer = Ref<ui::RawImage>(&pictureImage);
    portrait.loadingAnimation = Ref<foundation::LoadingAnimation>(&portraitSpinner);

    question.messageObject = Ref<SceneObject>(&questionPanel);
    question.messageText = Ref<ui::Text>(questionText);
    size.messageObject = Ref<SceneObject>(&sizePanel);
    size.sizeAndTimeText = Ref<ui::Text>(sizeText);

    // Each pair of answers goes to the component that owns the question, not to the screen. The No
    // and Cancel buttons call the same methods that their panels put on the back stack, so the
    // back key and the button do the same.
    Click(decide, screen, [](CharacterSelection& s) { s.OnClick_Kettei(); });
    Click(back, screen, [](CharacterSelection& s) { s.OnClick_BackButton(); });
    Click(*questionYes, question, [](CharacterSelection_Yoroshiidesuka& q) { q.OnClick_OK(); });
    Click(*questionNo, question, [](CharacterSelection_Yoroshiidesuka& q) { q.OnClick_Cancel(); });
    Click(*sizeYes, size, [](CharacterSelection_DownloadData& d) { d.OnClick_YES(); });
    Click(*sizeCancel, size, [](CharacterSelection_DownloadData& d) { d.OnClick_Cancel(); });
    Click(changeYes, dialog,
          [](CharacterSelection_ChangeCharacterConfirmationMessage& d) { d.OnClickYES(); });
    Click(changeNo, dialog, [](CharacterSelection_ChangeCharacterConfirmationMessage& d) { d.OnClickNO(); });
    return screen;
}

}  // namespace lark::closet
