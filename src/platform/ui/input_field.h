#pragma once
// A one-line text field: a tap focuses it and puts the caret there; typed and pasted text goes in
// at the caret, replacing the selection; the arrows, Home, End, Backspace and Delete move and
// delete by character (UTF-16 units, as positions are counted); an input method's pre-edit text
// shows highlighted at the caret until it is committed. A tap elsewhere ends the editing.
#include <string>

#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace lark::ui {

class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;   // shown while the field is empty
    int characterLimit = 0;  // in UTF-16 units; 0: no limit
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& Value() const { return text_; }
    void SetValue(std::string text);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Positions in UTF-16 units.
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    void SelectAll();
    std::string SelectedText() const;
    const std::string& Composition() const { return preedit_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Insert(const std::string& text);
    void DeleteSelection();
    void Refresh();
    int Length() const;
    int CaretFromPoint(Vec2 screen) const;

    std::string text_;
    std::string preedit_;
    int preeditCaret_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
    bool focused_ = false;
    Ref<SceneObject> caretObject_;
    Ref<SceneObject> selectionObject_;
};

}  // namespace lark::ui
