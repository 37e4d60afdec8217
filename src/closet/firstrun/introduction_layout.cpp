#include "closet/firstrun/introduction.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace lark::closet {
namespace {

namespace build = foundation::build;
namespace look = foundation::look;

constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kMiddle{0.5f, 0.5f};
// The box sits below the character's face, over its feet.
constexpr Vec2 kBoxOffset{0, 470};
constexpr Vec2 kBoxSize{960, 400};
constexpr Vec2 kQuestionSize{940, 760};
constexpr Vec2 kQuestionTextSize{820, 320};

}  // namespace

CharacterSelection_Introduction& BuildIntroduction(SceneObject& canvas) {
    SceneObject& root = canvas.AddChild("Introduction");
    ui::RectOf(root).Stretch();
    auto& intro = root.AddComponent<CharacterSelection_Introduction>();

    SceneObject& panel = build::Fill(root, "Panel");
    SceneObject& tapArea = build::Fill(panel, "TapArea");
    auto& tapImage = tapArea.AddComponent<ui::Image>();
    tapImage.colour = Colour{0, 0, 0, 0};
    auto& tap = tapArea.AddComponent<foundation::LarkButton>();
    tap.targetGraphic = Ref<ui::Graphic>(&tapImage);

    SceneObject& box = build::Place(panel, "DialogueBox", kBottom, kBoxOffset, kBoxSize);
    build::RoundedPanel(box, look::kPanel, look::kCorner).raycastTarget = false;
    SceneObject& line = build::Fill(box, "Text");
    ui::RectOf(line).sizeDelta = {-2 * ui::theme::kPadding, -2 * ui::theme::kPadding};
    auto& text = build::Label(line, "", look::kBodyText);
    text.bestFit = true;
    text.minSize = look::kSmallText;
    panel.SetActive(false);

    SceneObject& question = root.AddChild("ProfileQuestion");
    SceneObject& window = question.AddChild("Window");
    build::OverlayCanvas(window, look::kDialogLayer);
    SceneObject& frame = build::DialogFrame(window, "intro.profile.title", kQuestionSize);
    auto& message = build::Label(build::Place(frame, "Message", kMiddle, {0, 40}, kQuestionTextSize),
                                 ui::ResolveText("intro.profile.message"), look::kBodyText);
    message.bestFit = true;
    message.minSize = look::kSmallText;
    const float row = look::kSpacing + look::kButtonSize.y / 2;
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    auto& later = build::TextButton(frame, "Later", "intro.profile.later", kBottom, {-across, row}, false);
    auto& enter = build::TextButton(frame, "Enter", "intro.profile.enter", kBottom, {across, row}, true);
    auto& dialog = question.AddComponent<FirstRunProfileQuestion>();
    auto& animator = window.AddComponent<foundation::DialogAnimator>();
    animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
    dialog.animator = Ref<foundation::DialogAnimator>(&animator);
    window.SetActive(false);

    intro.panel = Ref<SceneObject>(&panel);
    intro.dialogueBox = Ref<SceneObject>(&box);
    intro.introductionText = Ref<ui::Text>(&text);
    intro.callUserNameTxt = Ref<ui::Text>(&text);
    intro.question = Ref<FirstRunProfileQuestion>(&dialog);

    tap.onClick.Subscribe([ref = Ref<CharacterSelection_Introduction>(&intro)] {
        if (ref) {
            ref->OnClick(false);
        }
    });
    later.onClick.Subscribe([ref = Ref<FirstRunProfileQuestion>(&dialog)] {
        if (ref) {
            ref->OnClickNo();
        }
    });
    enter.onClick.Subscribe([ref = Ref<FirstRunProfileQuestion>(&dialog)] {
        if (ref) {
            ref->OnClickYes();
        }
    });
    return intro;
}

}  // namespace lark::closet
