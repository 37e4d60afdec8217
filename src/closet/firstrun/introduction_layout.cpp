/*
 * Builds the first-run introduction under a canvas: a full-screen panel with an invisible tap
 * layer, a dialogue box over it, and the profile's panel and question from the settings code. The
 * component receives references to these parts, and a tap on the layer reaches its OnClick. The
 * panel is left inactive, so nothing of the dialogue shows until it is activated.
 */
#include "closet/firstrun/introduction.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "settings/profile/user_setting.h"
#include "settings/profile/user_setting_layout.h"

namespace lark::closet {
namespace {

namespace build = foundation::build;
namespace look = foundation::look;

constexpr Vec2 kBottom{0.5f, 0.0f};
// The box sits below the character's face, over its feet.
constexpr Vec2 kBoxOffset{0, 470};
constexpr Vec2 kBoxSize{960, 400};
constexpr Vec2 kQuestionOffset{0, -480};

}  // namespace

CharacterSelection_Introduction& BuildIntroduction(SceneObject& canvas) {
    SceneObject& root = canvas.AddChild("Introduction");
    ui::RectOf(root).Stretch();
    auto& intro = root.AddComponent<CharacterSelection_Introduction>();

    SceneObject& panel = build::Fill(root, "Panel");
    SceneObject& tapArea = build::Fill(panel, "TapArea");
    auto& tapImage = tapArea.AddComponent<ui::Image>();
    // Alpha zero keeps the layer invisible while still giving the button a graphic as its target.
    tapImage.colour = Colour{0, 0, 0, 0};
    auto& tap = tapArea.AddComponent<foundation::LarkButton>();
    tap.targetGraphic = Ref<ui::Graphic>(&tapImage);

    SceneObject& box = build::Place(panel, "DialogueBox", kBottom, kBoxOffset, kBoxSize);
    // The box takes no raycasts, so that a tap on it can still reach TapArea.
    build::RoundedPanel(box, look::kPanel, look::kCorner).raycastTarget = false;
    SceneObject& line = build::Fill(box, "Text");
    // On a stretched rect sizeDelta is the difference from the parent's size, so minus twice
    // kPadding leaves kPadding free on both sides.
    ui::RectOf(line).sizeDelta = {-2 * ui::theme::kPadding, -2 * ui::theme::kPadding};
    auto& text = build::Label(line, "", look::kBodyText);
    text.bestFit = true;
    text.minSize = look::kSmallText;
    panel.SetActive(false);

    // The profile's own panel and question, as the first run uses them.
    settings::BuildUserSettingPanel(canvas);
    auto& question = settings::BuildFirstRunQuestion(canvas);
    // Low on the screen, clear of the character's face.
    if (SceneObject* frame = question.Object().Find("Panel")) {
        ui::RectOf(*frame).anchoredPosition = kQuestionOffset;
    }

    intro.panel = Ref<SceneObject>(&panel);
    intro.dialogueBox = Ref<SceneObject>(&box);
    intro.introductionText = Ref<ui::Text>(&text);
    // Both fields refer to the same label, so text written through one replaces what the other
    // wrote.
    intro.callUserNameTxt = Ref<ui::Text>(&text);
    intro.question = Ref<settings::LetUserDecideWhetherToInsertUserInformationOrNotMessage>(&question);

    tap.onClick.Subscribe([ref = Ref<CharacterSelection_Introduction>(&intro)] {
        if (ref) {
            ref->OnClick(false);
        }
    });
    return intro;
}

}  // namespace lark::closet
