/*
 * Edits a UTF-8 string through a caret and an anchor counted in UTF-16 units; the span between the
 * two is the selection. While the field is focused, OnUpdate takes in the queued text events, then
 * the keys, and applies them through Insert and DeleteSelection. Those two raise no event, so
 * OnUpdate compares the text before and after and reports the change itself. Refresh derives the
 * shown text, the placeholder and the caret and selection images from this state, so it has to run
 * after a change.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "platform/ui/theme.h"

namespace lark::ui {
namespace {

constexpr double kBlinkSeconds = 0.5;
constexpr float kCaretWidth = 4;
constexpr Colour kSelectionColour{0.97f, 0.27f, 0.44f, 0.45f};

// Caret, selection and hit test all measure through this, so they agree on where a character
// boundary lies.
float PrefixWidth(const Text& t, const std::string& s) {
    return LayOutText(s, {t.fontSize, t.bold}, t.colour, 0, false, false, 1).width;
}

}  // namespace

void InputField::OnCreate() {
    Selectable::OnCreate();
    if (!textComponent) {
        SceneObject& child = Object().AddChild("Text");
        RectOf(child).Stretch();
        auto& t = child.AddComponent<Text>();
        t.fontSize = theme::kBodyText;
        t.alignment = TextAnchor::MiddleLeft;
        // Caret positions are x offsets along a single line, so the text must not wrap.
        t.wrap = false;
        t.richText = false;
        textComponent = Ref<Text>(&t);
    }
    SceneObject& selection = Object().AddChild("Selection");
    selection.AddComponent<Image>().sprite = Sprite::Solid();
    selection.GetComponent<Image>()->colour = kSelectionColour;
    selection.GetComponent<Image>()->raycastTarget = false;
    selectionObject_ = Ref<SceneObject>(&selection);
    SceneObject& caret = Object().AddChild("Caret");
    caret.AddComponent<Image>().sprite = Sprite::Solid();
    caret.GetComponent<Image>()->raycastTarget = false;
    caretObject_ = Ref<SceneObject>(&caret);
    Refresh();
}

int InputField::Length() const {
    return static_cast<int>(text::Utf16Length(text_));
}

// Cuts to the limit before comparing, and an unchanged value raises nothing, so a handler that
// sets the same value again does not loop. Caret and anchor are pulled back into a shorter text:
// with "abc" set, a caret at 7 goes to 3.
void InputField::SetValue(std::string value) {
    if (characterLimit > 0 && text::Utf16Length(value) > static_cast<std::size_t>(characterLimit)) {
        value = text::Utf16Substring(value, 0, static_cast<std::size_t>(characterLimit));
    }
    if (value == text_) {
        return;
    }
    text_ = std::move(value);
    caret_ = std::min(caret_, Length());
    anchor_ = std::min(anchor_, Length());
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        return;
    }
    focused_ = true;
    Refresh();
}

// The focus test keeps onEndEdit to one call per editing. Uncommitted pre-edit text is dropped,
// and the event comes last, when the field is already in its unfocused state.
void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    preedit_.clear();
    anchor_ = caret_;
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::SetCaretPosition(int position) {
    caret_ = anchor_ = std::clamp(position, 0, Length());
    Refresh();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = Length();
    Refresh();
}

std::string InputField::SelectedText() const {
    const int from = std::min(caret_, anchor_);
    const int to = std::max(caret_, anchor_);
    return text::Utf16Substring(text_, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// Caret and anchor may be in either order. With "hello", caret 4 and anchor 1 leave "ho" and both
// at 1. The caller refreshes.
void InputField::DeleteSelection() {
    const int from = std::min(caret_, anchor_);
    const int to = std::max(caret_, anchor_);
    if (from == to) {
        return;
    }
    text_ = text::Utf16Substring(text_, 0, static_cast<std::size_t>(from)) +
            text::Utf16Substring(text_, static_cast<std::size_t>(to));
    caret_ = anchor_ = from;
}

void InputField::Insert(const std::string& inserted) {
    std::string piece;
    for (char32_t cp : text::ToCodePoints(inserted)) {
        // One line: line breaks and other control characters are left out.
        if (cp >= 0x20 && cp != 0x7F) {
            text::AppendUtf8(piece, cp);
        }
    }
    // The selection goes before the room is counted, so replaced characters free their space.
    // Limit 5, "abcd" with "bc" selected and "XYZW" inserted: "ad" leaves room for 3, giving
    // "aXYZd" with the caret at 4.
    DeleteSelection();
    if (characterLimit > 0) {
        // Negative if characterLimit was lowered below the current length, hence the test before
        // the cast to an unsigned size.
        const int room = characterLimit - Length();
        if (room <= 0) {
            Refresh();
            return;
        }
        piece = text::Utf16Substring(piece, 0, static_cast<std::size_t>(room));
    }
    const auto at = static_cast<std::size_t>(caret_);
    text_ = text::Utf16Substring(text_, 0, at) + piece + text::Utf16Substring(text_, at);
    caret_ = anchor_ = caret_ + static_cast<int>(text::Utf16Length(piece));
}

// Measures ever longer prefixes and stops at the first character whose middle lies right of the
// point. With two characters 20 wide, x = 12 is past the first middle (10) but not the second
// (30), so the result is 1; beyond the last middle it is the text's end.
int InputField::CaretFromPoint(Vec2 screen) const {
    const Text* t = textComponent.Get();
    if (t == nullptr) {
        return Length();
    }
    const float x = t->Rect().ScreenToLocal(screen).x - t->Rect().LocalRect().x;
    const auto cps = text::ToCodePoints(text_);
    std::string prefix;
    int units = 0;
    float previous = 0;
    for (char32_t cp : cps) {
        std::string next = prefix;
        text::AppendUtf8(next, cp);
        const float width = PrefixWidth(*t, next);
        if (x < (previous + width) / 2) {
            return units;
        }
        units += cp >= 0x10000 ? 2 : 1;
        prefix = std::move(next);
        previous = width;
    }
    return units;
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) {
        return;
    }
    ActivateInputField();
    SetCaretPosition(CaretFromPoint(event.position));
}

void InputField::OnPointerClick(PointerEventData&) {}

// An unfocused field returns before touching the text queue, so it takes no events meant for
// another field.
void InputField::OnUpdate() {
    Input& input = OwnerRuntime().Input();
    if (focused_) {
        // A touch outside the field ends the editing.
        for (const Ref<SceneObject>& hit : EventSystem::Of(OwnerRuntime()).PressesThisFrame()) {
            SceneObject* object = hit.Get();
            // A press that resolves to no object counts as outside; one on a child of the field,
            // such as its text, counts as inside.
            if (object == nullptr || (object != &Object() && !object->IsDescendantOf(Object()))) {
                DeactivateInputField();
                return;
            }
        }
    }
    if (!focused_) {
        return;
    }
    // Several edits in one frame give one onValueChanged, and edits that cancel out give none.
    const std::string before = text_;
    auto& texts = input.Texts();
    while (!texts.empty()) {
        const TextEvent event = texts.front();
        texts.pop_front();
        // A commit replaces the composition, so the pre-edit text is cleared first. Other events
        // carry the whole new pre-edit text, and an empty one ends the composing.
        if (event.kind == TextEvent::Kind::Commit) {
            preedit_.clear();
            Insert(event.text);
        } else {
            preedit_ = event.text;
            preeditCaret_ = event.caret;
        }
    }
    // During composition the editing keys are left to the input method.
    if (preedit_.empty()) {
        const int length = Length();
        if (input.KeyDown(Key::Left)) {
            // A selection collapses to its left end without a further step: caret 5 and anchor 2
            // both become 2.
            caret_ = anchor_ = caret_ != anchor_ ? std::min(caret_, anchor_) : std::max(0, caret_ - 1);
        }
        if (input.KeyDown(Key::Right)) {
            caret_ = anchor_ = caret_ != anchor_ ? std::max(caret_, anchor_) : std::min(length, caret_ + 1);
        }
        if (input.KeyDown(Key::Home)) {
            caret_ = anchor_ = 0;
        }
        if (input.KeyDown(Key::End)) {
            caret_ = anchor_ = length;
        }
        if (input.KeyDown(Key::SelectAll)) {
            SelectAll();
        }
        if (input.KeyDown(Key::Copy) || input.KeyDown(Key::Cut)) {
            if (caret_ != anchor_) {
                input.clipboard = SelectedText();
            }
            if (input.KeyDown(Key::Cut)) {
                DeleteSelection();
            }
        }
        if (input.KeyDown(Key::Paste)) {
            Insert(input.clipboard);
        }
        if (input.KeyDown(Key::Backspace)) {
            // With nothing selected, the previous character is selected and then deleted by the
            // common path. After "a" and one emoji the caret is at 3 and the anchor goes to 1.
            if (caret_ == anchor_ && caret_ > 0) {
                // A character outside the basic plane goes whole.
                const std::string head = text::Utf16Substring(text_, 0, static_cast<std::size_t>(caret_));
                const auto cps = text::ToCodePoints(head);
                anchor_ = caret_ - (cps.back() >= 0x10000 ? 2 : 1);
            }
            DeleteSelection();
        }
        if (input.KeyDown(Key::Delete)) {
            if (caret_ == anchor_ && caret_ < length) {
                const std::string tail = text::Utf16Substring(text_, static_cast<std::size_t>(caret_));
                anchor_ = caret_ + (text::ToCodePoints(tail).front() >= 0x10000 ? 2 : 1);
            }
            DeleteSelection();
        }
        // onSubmit is raised while the field is still focused; onEndEdit follows from the
        // deactivation.
        if (input.KeyDown(Key::Enter)) {
            onSubmit.Raise(text_);
            DeactivateInputField();
        }
    }
    // Needed even without an edit, because the caret's blinking depends on the time.
    Refresh();
    if (text_ != before) {
        onValueChanged.Raise(text_);
    }
}

void InputField::Refresh() {
    Text* t = textComponent.Get();
    if (t == nullptr) {
        return;
    }
    const auto at = static_cast<std::size_t>(caret_);
    const std::string head = text::Utf16Substring(text_, 0, at);
    // The pre-edit text sits at the caret, highlighted until the input method commits it.
    t->text = head + preedit_ + text::Utf16Substring(text_, at);
    if (Text* p = placeholder.Get()) {
        p->SetEnabled(text_.empty() && preedit_.empty());
    }
    const Rect box = t->Rect().LocalRect();
    const Vec2 origin = t->Rect().LocalPosition();
    // Sets an image from x0 to x1, counted from the text's left edge. With the anchors at the
    // parent's centre and the pivot at the image's left middle, the position is that of its left
    // edge: origin 0, box.x -200 and x0 50 give -150.
    auto place = [&](SceneObject* object, float x0, float x1, bool visible) {
        if (object == nullptr) {
            return;
        }
        object->SetActive(visible);
        RectTransform& rect = RectOf(*object);
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.pivot = {0, 0.5f};
        rect.anchoredPosition = {origin.x + box.x + x0, origin.y + box.Centre().y};
        rect.sizeDelta = {std::max(kCaretWidth, x1 - x0), t->fontSize * 1.2f};
    };
    const std::string caretText =
        head + text::Utf16Substring(preedit_, 0, static_cast<std::size_t>(std::max(0, preeditCaret_)));
    const float caretX = PrefixWidth(*t, preedit_.empty() ? head : caretText);
    // Shown in the first half of each second: 1.2 leaves 0.2, shown; 1.7 leaves 0.7, hidden.
    // Without a runtime the time is 0 and the caret counts as shown.
    const bool blinkOn = std::fmod(Runtime::Exists() ? Runtime::Current().Time().unscaledTime : 0.0,
                                   2 * kBlinkSeconds) < kBlinkSeconds;
    place(caretObject_.Get(), caretX, caretX + kCaretWidth, focused_ && blinkOn);
    const int from = std::min(caret_, anchor_);
    const int to = std::max(caret_, anchor_);
    const float x0 = PrefixWidth(*t, text::Utf16Substring(text_, 0, static_cast<std::size_t>(from)));
    const float x1 = PrefixWidth(*t, text::Utf16Substring(text_, 0, static_cast<std::size_t>(to)));
    // While composing, the selection shows the pre-edit text instead.
    if (!preedit_.empty()) {
        place(selectionObject_.Get(), PrefixWidth(*t, head), PrefixWidth(*t, head + preedit_), focused_);
    } else {
        place(selectionObject_.Get(), x0, x1, focused_ && from != to);
    }
}

}  // namespace lark::ui
