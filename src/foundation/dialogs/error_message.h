#pragma once
// The base of nearly every dialog: it opens and closes by playing the states "Open" and "Close" of
// its animator, and while open its Close sits on the back-key stack, so the back key closes the
// dialog on top. Each dialog's entry is its own, so dialogs stacked over each other close one per
// press, top first.
//
// The animations call the four hooks: before and after opening, before and after closing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lark::foundation {

class ErrorMessage;

// Plays a dialog's two states: "Open" shows the object and fades and grows it in, "Close" fades
// and shrinks it out and hides it. Each state calls the dialog's hooks at its start and end.
class DialogAnimator final : public Component {
public:
    static constexpr double kDuration = 0.2;
    static constexpr float kClosedScale = 0.9f;

    Ref<ErrorMessage> dialog;
    // The state playing or played last.
    const std::string& State() const { return state_; }
    bool Playing() const { return playing_; }
    void Play(std::string_view state);

private:
    Routine Run(std::string state);
    std::string state_;
    bool playing_ = false;
    RoutineId routine_ = 0;
};

class ErrorMessage : public Component {
public:
    Ref<DialogAnimator> animator;
    std::function<void()> onAfterClose;
    std::function<void()> onBeforeClose;
    std::function<void()> onAfterOpen;
    std::function<void()> onBeforeOpen;

    virtual void OnBeforeClose() { Run(onBeforeClose); }
    virtual void OnAfterClose() { Run(onAfterClose); }
    virtual void OnBeforeOpen() { Run(onBeforeOpen); }
    virtual void OnAfterOpen() { Run(onAfterOpen); }

    virtual void Open();
    virtual void Close();
    // Shown and not closing.
    bool IsOpen() const;

    // For a dialog whose template brings its own canvas: moves the dialog into the canvas above it,
    // drops the template's canvas and sets the offsets.
    void UnparentFromMyCanvas(Vec2 offsetMax, Vec2 offsetMin);
    void UnparentFromMyCanvas() { UnparentFromMyCanvas({}, {}); }

protected:
    void Play(std::string_view state);

private:
    static void Run(const std::function<void()>& action) {
        if (action) {
            action();
        }
    }
};

// A full-screen panel with a header.
class BasicPanel : public Component {
public:
    Ref<ui::RectTransform> canvas;
    Ref<ui::RectTransform> panel;
    Ref<ui::Text> _headerText;

    std::string headerText() const { return _headerText ? _headerText->text : std::string(); }
    void SetHeaderText(std::string text) {
        if (_headerText) {
            _headerText->text = std::move(text);
        }
    }
    virtual void OpenPanel() = 0;
    virtual void ClosePanel() = 0;
};

}  // namespace lark::foundation
