/*
 * Shows a message in a frame that grows out of a spawn point and shrinks back into it, with
 * buttons that travel the same way. ShowDialog sets the targets and creates the buttons; from then
 * on the flags isShowing and isClosing steer the frame's and each button's OnUpdate. A click does
 * not run its callback at once: the button springs back, asks the messenger to close, and when it
 * has returned to the spawn point it clears the dialog and raises its event. Messenger and buttons
 * hold Refs to each other, tested where either may be gone.
 */
#include "foundation/dialogs/messenger.h"

#include "foundation/debug/debug.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::foundation {
namespace {

// Shares of the canvas width. Two buttons and three margins fit the frame's width (0.85).
constexpr float kButtonWidth = 0.35f;
constexpr float kButtonAspect = 0.3f;
// Distance of each of two buttons from the middle. With a width of 0.35 a button covers 0.025 to
// 0.375 on its side, which leaves 0.05 between the two.
constexpr float kButtonSpread = 0.2f;
// Between the frame's bottom edge and the buttons, as a share of the canvas width: the side margin.
constexpr float kButtonMargin = 0.025f;
// The untitled body ends above the buttons, as a share of the frame's height.
constexpr float kBodyBottom = 0.3f;
constexpr float kLabelSize = look::kBodyText;
constexpr float kLabelMinimum = look::kSmallText * 0.75f;

// Scaled frame time, so these animations follow the scaled clock, unlike the DialogAnimator fade.
float Dt() {
    return static_cast<float>(FrameTime().delta);
}

Colour FaceColour(ButtonConstructor::ButtonSprite face) {
    switch (face) {
        // The built-in face is the plain button of every screen, under a white label.
        case ButtonConstructor::ButtonSprite::Yes:
        case ButtonConstructor::ButtonSprite::None:
            return look::kAccent;
        case ButtonConstructor::ButtonSprite::No:
        case ButtonConstructor::ButtonSprite::Tojiru:
            return look::kQuietButton;
    }
    return look::kAccent;
}

}  // namespace

// ---- Messenger

void Messenger::OnCreate() {
    instance_ = Ref<Messenger>(this);
    if (errorBodyTXT) {
        auto& body = ui::RectOf(errorBodyTXT->Object());
        // Remembered because ShowDialog overwrites the body's place for an untitled message and
        // takes it back from here for a titled one.
        positionWithTitle = body.anchoredPosition;
        sizeWithTitle = body.sizeDelta;
    }
    StartRoutine(CaptureLayout());
}

Routine Messenger::CaptureLayout() {
    co_await NextFrame();
    // A message opened in the very first frame stays up.
    if (!isShowing && buttons.empty()) {
        SetActive(false);
    }
}

void Messenger::SetActive(bool value) {
    if (canvas) {
        canvas->Object().SetActive(value);
        OwnerRuntime().MarkChanged();
    }
}

void Messenger::ShowDialog(Vec2 spawn, const std::string& title, const std::string& description,
                           const std::vector<ButtonConstructor>& entries) {
    if (SoundController* sound = SoundController::instance()) {
        sound->PlaySE(SE::ERROR);
    }
    SetActive(true);
    // A message shown over another takes its place; the old buttons would stand over the new ones.
    DestroyAllButtons();
    spawnPos = spawn;
    isShowing = true;
    // Stops the closing of a replaced message from shrinking the new one.
    isClosing = false;
    frameMessage->anchoredPosition = spawn;
    // Move steps are a share of this distance, so near and far spawn points take equally long.
    // From the centre it is 0, and the frame grows in place.
    distance = Distance(spawn, {0, 0});
    const Vec2 canvasSize = canvas->Size();
    targetSize = {kFrameWidth * canvasSize.x, kFrameHeight * canvasSize.y};
    frameMessage->sizeDelta = {0, 0};
    errorHeadTXT->text = title;
    errorBodyTXT->text = description;
    auto& body = ui::RectOf(errorBodyTXT->Object());
    if (title.empty()) {
        // Stretched over the frame, the body fills it whatever the frame's size.
        body.anchorMin = {0.075f, kBodyBottom};
        body.anchorMax = {0.925f, 0.925f};
        body.anchoredPosition = {0, 0};
        body.sizeDelta = {0, 0};
        errorBodyTXT->alignment = ui::TextAnchor::MiddleCenter;
    } else {
        body.anchorMin = body.anchorMax = {0.5f, 0.5f};
        body.anchoredPosition = positionWithTitle;
        body.sizeDelta = sizeWithTitle;
        errorBodyTXT->alignment = ui::TextAnchor::UpperCenter;
    }
    const int length = static_cast<int>(entries.size());
    for (int k = 0; k < length; ++k) {
        const ButtonConstructor& entry = entries[static_cast<std::size_t>(k)];
        MessengerButton& button = MessengerButton::InstantiateMessengerButton(Object(), spawn, *canvas,
                                                                              length, k, entry.buttonSprite);
        button.dialog = Ref<Messenger>(this);
        button.buttonName = entry.buttonName;
        button.buttonColor = entry.buttonColor;
        // A missing callback becomes one that does nothing, so the listener can be called without
        // a test.
        button.AddListener(entry.callBackMethod ? entry.callBackMethod : std::function<void()>(EmptyMethod));
        buttons.emplace_back(&button);
    }
    OwnerRuntime().MarkChanged();
}

// Jumps to the state the opening animation would reach, for the frame and each button alike. The
// flags must be cleared with the sizes, or OnUpdate would go on treating the message as opening.
void Messenger::SkipToShown() {
    frameMessage->sizeDelta = targetSize;
    frameMessage->anchoredPosition = {0, 0};
    isShowing = false;
    for (auto& button : buttons) {
        if (button) {
            auto& rect = ui::RectOf(button->Object());
            rect.anchoredPosition = button->destination;
            rect.sizeDelta = button->normalSize;
            button->isShowing = false;
        }
    }
    OwnerRuntime().MarkChanged();
}

void Messenger::CloseDialog() {
    // Sets flags and nothing more; the movement, the clean-up and the callback follow from the
    // OnUpdate methods over the next frames.
    isClosing = true;
    for (auto& button : buttons) {
        if (button) {
            button->isClosing = true;
        }
    }
}

void Messenger::DestroyAllButtons() {
    for (auto& button : buttons) {
        if (button) {
            OwnerRuntime().Destroy(button->Object());
        }
    }
    // Emptied along with the objects, since CaptureLayout reads an empty list as no message being
    // up.
    buttons.clear();
}

void Messenger::OnUpdate() {
    if (!frameMessage) {
        return;
    }
    const float dt = Dt();
    const float sizeStep = kSpeed * targetSize.x * dt;
    const float moveStep = kSpeed * distance * dt;
    // Opening is tested first, so a close requested meanwhile waits until the frame has its full
    // size.
    if (isShowing) {
        frameMessage->sizeDelta = MoveTowards(frameMessage->sizeDelta, targetSize, sizeStep);
        frameMessage->anchoredPosition = MoveTowards(frameMessage->anchoredPosition, {0, 0}, moveStep);
        if (frameMessage->sizeDelta == targetSize) {
            isShowing = false;
        }
        OwnerRuntime().MarkChanged();
    } else if (isClosing) {
        // The frame does not decide when closing is over. A button that gets back to the spawn
        // point clears isClosing, and the clicked one hides the canvas.
        frameMessage->sizeDelta = MoveTowards(frameMessage->sizeDelta, {0, 0}, sizeStep);
        frameMessage->anchoredPosition = MoveTowards(frameMessage->anchoredPosition, spawnPos, moveStep);
        OwnerRuntime().MarkChanged();
    }
}

void Messenger::ShowNotice(const std::string& text) {
    Messenger* dialog = instance();
    if (dialog == nullptr || !dialog->canvas) {
        // With no messenger to show it, the text still reaches the kept log.
        Debug::Log("Messenger.ShowNotice - " + text);
        return;
    }
    // The empty title makes the body fill the frame above the button. White stands for no colour
    // of its own, so the button keeps the face colour.
    dialog->ShowDialog({0, 0}, "", text,
                       {ButtonConstructor("", nullptr, kWhite, ButtonConstructor::ButtonSprite::Tojiru)});
}

// ---- MessengerButton

MessengerButton& MessengerButton::InstantiateMessengerButton(SceneObject& parent, Vec2 spawnPos,
                                                             ui::RectTransform& canvas, int length, int index,
                                                             ButtonConstructor::ButtonSprite face) {
    SceneObject& object = parent.AddChild("Button");
    ui::RectOf(object);
    auto& image = build::RoundedPanel(object, FaceColour(face), look::kButtonCorner);
    auto& button = object.AddComponent<MessengerButton>();
    button.length = length;
    button.index = index;
    button.canvas = Ref<ui::RectTransform>(&canvas);
    button.spawnPos = spawnPos;
    button.image = Ref<ui::Image>(&image);
    button.isShowing = true;
    // Started before ShowDialog has set the button's name and colour, which is why Placement reads
    // them after a frame's wait.
    button.StartRoutine(button.Placement());
    return button;
}

Routine MessengerButton::Placement() {
    auto& rect = ui::RectOf(Object());
    const Vec2 size = canvas->Size();
    const float scale = canvas->scale.x;
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = spawnPos;
    _pressSize = kPressSize;
    // On a canvas 1000 wide at scale 1, a button is 350 by 105.
    normalSize = Vec2{kButtonWidth * size.x, kButtonWidth * size.x * kButtonAspect} * scale;
    pressSize = normalSize * _pressSize;
    // Inside the frame along its bottom edge: lower down they would hang below a short message.
    const float frameBottom = -0.5f * Messenger::kFrameHeight * size.y;
    // Measured from the canvas centre, as the buttons are children of the messenger's object and
    // not of the frame. The centre stands half a button above the margin: on that canvas, 25 +
    // 52.5 above the frame's bottom edge.
    const float y = frameBottom + kButtonMargin * size.x + 0.5f * normalSize.y;
    float x = 0;
    if (length == 2) {
        // The first of two entries goes to the right, the second to the left: 200 and -200 on a
        // canvas 1000 wide. A single button stays in the middle.
        x = index == 0 ? kButtonSpread * size.x : -kButtonSpread * size.x;
    }
    destination = {x, y};
    distance = Distance(spawnPos, destination);
    // By the next frame ShowDialog has filled in buttonName and buttonColor, which the code below
    // needs.
    co_await NextFrame();
    SceneObject& labelObject = Object().AddChild("Text");
    ui::RectOf(labelObject).Stretch();
    auto& label =
        build::Label(labelObject, buttonName, kLabelSize, ui::TextAnchor::MiddleCenter, look::kText);
    label.bestFit = true;
    label.maxSize = kLabelSize;
    label.minSize = kLabelMinimum;
    // The label covers the whole button, so it must let touches through to it.
    label.raycastTarget = false;
    _buttonName = Ref<ui::Text>(&label);
    if (image && buttonColor != kWhite) {
        image->colour = buttonColor;
    }
}

void MessengerButton::OnUpdate() {
    auto& rect = ui::RectOf(Object());
    const float dt = Dt();
    const float moveStep = kSpeed * distance * dt;
    const float sizeStep = kSpeed * normalSize.x * dt;
    OwnerRuntime().MarkChanged();
    // Opening and closing both return early, so the press and click animation below runs on a
    // resting button.
    if (isShowing) {
        rect.anchoredPosition = MoveTowards(rect.anchoredPosition, destination, moveStep);
        rect.sizeDelta = MoveTowards(rect.sizeDelta, normalSize, sizeStep);
        // Arrival ends the opening even if the size is still short of normal; the resting branch
        // below goes on growing it.
        if (rect.anchoredPosition == destination) {
            isShowing = false;
        }
        return;
    }
    if (isClosing) {
        rect.anchoredPosition = MoveTowards(rect.anchoredPosition, spawnPos, moveStep);
        rect.sizeDelta = MoveTowards(rect.sizeDelta, {0, 0}, sizeStep);
        if (rect.anchoredPosition == spawnPos) {
            isClosing = false;
            // True for the clicked button alone, since the others never get willTriggetEvent set
            // here. The old message is cleared and hidden before the event is raised, so a
            // callback can open a new one with ShowDialog without having it taken down afterwards.
            if (willTriggetEvent && dialog) {
                Ref<Messenger> owner = dialog;
                owner->DestroyAllButtons();
                owner->SetActive(false);
                onClick.Raise();
            }
            if (dialog) {
                // Also reached by buttons that were not clicked, for which it is the last step of
                // closing.
                dialog->isClosing = false;
            }
        }
        return;
    }
    if (!isClicked) {
        // At rest the button follows the finger: towards pressSize while held, back to normalSize
        // when let go.
        rect.sizeDelta = MoveTowards(rect.sizeDelta, isPressing ? pressSize : normalSize, resizingSpeed());
        return;
    }
    // A click first lets the button return to its normal size. Then the button is marked as the
    // one whose event will fire, and CloseDialog sets isClosing on it and its neighbours.
    rect.sizeDelta = MoveTowards(rect.sizeDelta, normalSize, resizingSpeed());
    if (rect.sizeDelta == normalSize) {
        isClicked = false;
        willTriggetEvent = true;
        if (dialog) {
            dialog->CloseDialog();
        }
    }
}

// ---- Template

void BuildMessenger(SceneObject& root) {
    SceneObject& canvasObject = build::OverlayCanvas(root.AddChild("MessengerCanvas"), look::kDialogLayer);
    build::RoundedPanel(build::Fill(canvasObject, "Shade"), look::kDim, 0);
    // Zero size to start with; ShowDialog sets the target from the canvas on each message.
    SceneObject& frame = build::Place(canvasObject, "Frame", {0.5f, 0.5f}, {}, {0, 0});
    build::RoundedPanel(frame, look::kPanel, look::kCorner);
    auto& title =
        build::Label(build::Place(frame, "Title", {0.5f, 1}, {0, -70}, {820, 80}), "", look::kTitleText);
    auto& body = build::Label(build::Place(frame, "Body", {0.5f, 0.5f}, {0, 10}, {820, 240}), "",
                              look::kBodyText, ui::TextAnchor::UpperCenter);
    // The messenger sits on the canvas object itself, so its SetActive(false) hides the shade, the
    // frame and the buttons, and the messenger with them.
    auto& messenger = canvasObject.AddComponent<Messenger>();
    messenger.canvas = Ref<ui::RectTransform>(&ui::RectOf(canvasObject));
    messenger.frameMessage = Ref<ui::RectTransform>(&ui::RectOf(frame));
    messenger.errorHeadTXT = Ref<ui::Text>(&title);
    messenger.errorBodyTXT = Ref<ui::Text>(&body);
}

}  // namespace lark::foundation
