#pragma once
// An animated modal message box built at run time: the frame grows from a point of the screen to
// the centre, the buttons fly from the same point to their places under the text; a pressed button
// springs back, everything flies back, and only then the dialog hides and the button's action runs.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/widgets/lark_button.h"
#include "platform/core/per_run.h"
#include "platform/ui/text.h"

namespace lark::foundation {

struct ButtonConstructor {
    enum class ButtonSprite : int { None = 0, Yes = 1, No = 2, Tojiru = 3 };

    std::string buttonName;
    std::function<void()> callBackMethod;
    Colour buttonColor = kWhite;
    ButtonSprite buttonSprite = ButtonSprite::None;

    ButtonConstructor(std::string name, std::function<void()> callBack, Colour colour, ButtonSprite sprite)
        : buttonName(std::move(name)),
          callBackMethod(std::move(callBack)),
          buttonColor(colour),
          buttonSprite(sprite) {}
};

class Messenger;

class MessengerButton final : public CustomButton {
public:
    static constexpr float kSpeed = 4;

    bool isShowing = false;
    bool isClosing = false;
    int length = 1;
    int index = 0;
    float distance = 0;
    bool willTriggetEvent = false;
    Colour buttonColor = kWhite;
    std::string buttonName;
    Ref<ui::Image> image;
    Vec2 spawnPos;
    Vec2 destination;
    Ref<ui::RectTransform> canvas;
    Ref<Messenger> dialog;

    static MessengerButton& InstantiateMessengerButton(SceneObject& parent, Vec2 spawnPos,
                                                       ui::RectTransform& canvas, int length, int index,
                                                       ButtonConstructor::ButtonSprite face);

protected:
    void OnCreate() override {}
    void OnUpdate() override;

private:
    Routine Placement();
};

class Messenger final : public Component {
public:
    static constexpr float kFrameWidth = 0.85f;
    static constexpr float kFrameHeight = 0.3f;
    static constexpr float kSpeed = 4;

    static Messenger* instance() { return instance_.Get().Get(); }

    Ref<ui::RectTransform> canvas;
    Ref<ui::RectTransform> frameMessage;
    Ref<ui::Text> errorHeadTXT;
    Ref<ui::Text> errorBodyTXT;
    std::vector<Ref<MessengerButton>> buttons;
    bool isShowing = false;
    bool isClosing = false;
    Vec2 targetSize;
    Vec2 spawnPos;
    float distance = 0;
    Vec2 positionWithTitle;
    Vec2 sizeWithTitle;

    void SetActive(bool value);
    void ShowDialog(Vec2 spawnPos, const std::string& title, const std::string& description,
                    const std::vector<ButtonConstructor>& buttons);
    void CloseDialog();
    void DestroyAllButtons();
    static void EmptyMethod() {}
    // Puts the frame and the buttons where the opening ends, at once (pictures of the dialog).
    void SkipToShown();
    // A notice with one close button from the centre, or a log line when there is no dialog.
    static void ShowNotice(const std::string& text);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine CaptureLayout();
    static inline PerRun<Ref<Messenger>> instance_{};
};

// The dialog's template: its own canvas over every screen, the frame, the title and the body.
void BuildMessenger(SceneObject& root);

}  // namespace lark::foundation
