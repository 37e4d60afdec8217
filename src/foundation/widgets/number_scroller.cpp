/*
 * Moves one content rectangle and renumbers the cells at its ends. OnCreate lays the cells out
 * around a middle one; the drag and wheel handlers only shift content_ and note what happened, and
 * OnUpdate does the rest each frame: speed, inertia, snap, colours and last Step. activeNumbers_
 * runs from the top cell to the bottom one with the selection at its middle index, while
 * targetDownY_ and targetUpY_ lie one cell height apart around the resting position. Code that
 * moves cells has to keep that order and both limits in step.
 */
#include "foundation/widgets/number_scroller.h"

#include <cmath>

#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/digits.h"
#include "foundation/widgets/look.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace lark::foundation {
namespace {

constexpr int kMinimumCells = 3;
constexpr int kExtraCells = 5;
constexpr float kMinimumDigitSize = 0.3f;
// How quickly the drag's speed follows the finger (per second), as scroll views do.
constexpr float kVelocityFollow = 10;
// Below this speed inertia has run out.
constexpr float kRestingSpeed = 1;

float Seconds() {
    return static_cast<float>(FrameTime().unscaledDelta);
}

}  // namespace

// ---- SpriteBaseNumber

void SpriteBaseNumber::SetColor(Colour colour) {
    if (label) {
        label->colour = colour;
    }
}

void SpriteBaseNumber::SetSize(float size) {
    if (size < 0) {
        size = kMinimumDigitSize;
    }
    size = std::min(size, 1.0f);
    if (label) {
        label->fontSize = baseFontSize * size;
        label->maxSize = label->fontSize;
    }
}

std::optional<char> SpriteBaseNumber::GetSpriteByChar(char c) {
    return SpriteText::GetSpriteByChar(c);
}

// Value 7 in 2 places gives "07". A value with more characters than places keeps its leading ones,
// so 123 in 2 places gives "12"; a digit count of zero or less gives an empty text.
std::string SpriteBaseNumber::DisplayText(int value, int digit) {
    const std::string decimal = std::to_string(value);
    const std::size_t places = static_cast<std::size_t>(std::max(digit, 0));
    const std::size_t shown = std::min(decimal.size(), places);
    // Leading zeros stand before the digits; a character that is no digit shows as a blank place.
    std::string result(places - shown, '0');
    for (std::size_t k = 0; k < shown; ++k) {
        result += GetSpriteByChar(decimal[k]).value_or(' ');
    }
    return result;
}

// The number is stored even when there is no label, because Step and UpdateMaxAndMinValue count on
// from a neighbour's value.
void SpriteBaseNumber::SetValue(int value, int digit) {
    value_ = value;
    if (label) {
        label->text = DisplayText(value, digit);
    }
}

// ---- NumberScroller

float NumberScroller::CellHeight() const {
    return content_ ? content_->sizeDelta.y : 1.0f;
}

// Folds n back by one span at most: in 0..59 the span is 60, so 60 becomes 0 and -2 becomes 58.
// Callers pass numbers that lie less than a span outside the range.
int NumberScroller::GetValue(int n) const {
    // UpdateMaxAndMinValue can leave a range of one value. Its span of 1 would not bring a distant
    // n back, so the single value is returned directly.
    if (maxValue == minValue) {
        return minValue;
    }
    const int span = maxValue - minValue + 1;
    if (n < minValue) {
        return n + span;
    }
    if (n > maxValue) {
        return n - span;
    }
    return n;
}

void NumberScroller::Label(SpriteBaseNumber& cell, int number, int digits) {
    cell.SetValue(number, digits);
}

void NumberScroller::OnCreate() {
    SceneObject& object = Object();
    auto& window = ui::RectOf(object);
    if (!object.GetComponent<ui::Mask>()) {
        object.AddComponent<ui::Mask>().showGraphic = false;
    }
    if (!object.GetComponent<ui::Image>()) {
        // Catches the touches of the whole window.
        auto& catcher = object.AddComponent<ui::Image>();
        catcher.sprite = ui::Sprite::Solid();
        catcher.colour = kClear;
    }
    // A child already named Content is reused, so a scene can bring its own, with its own size
    // when customContentSize is set.
    if (!content_) {
        SceneObject* existing = object.Find("Content");
        SceneObject& holder = existing ? *existing : object.AddChild("Content");
        content_ = Ref<ui::RectTransform>(&ui::RectOf(holder));
    }
    const Vec2 size = window.Size();
    if (!customContentSize) {
        // A cell is half as tall as the window is wide. CellHeight reads this back from the
        // content, so the content's height is the step of the whole column.
        const float h = size.x / 2;
        content_->sizeDelta = {size.x, h};
        // The content is the middle cell: it rests at the window's centre.
        content_->anchoredPosition = {0, 0};
    }
    if (minValue >= maxValue) {
        maxValue = minValue + 1;
    }
    if (defaultValue < minValue || defaultValue > maxValue) {
        defaultValue = (maxValue - minValue) / 2;
    }
    const float h = CellHeight();
    // Enough cells to fill the window plus spares beyond its edges, made odd below so that one
    // cell is the exact middle. A window 300 high with cells of 100 gives 3 + 5 = 8, then 9, with
    // the middle at index 4.
    buffer_ = static_cast<int>(size.y / h) + kExtraCells;
    if (buffer_ < 1) {
        buffer_ = kMinimumCells;
    }
    if (buffer_ % 2 == 0) {
        ++buffer_;
    }
    colorFadeSpeed = 10;
    const int middle = buffer_ / 2;
    const Template cell = templates.value_or(NumberCellTemplate());
    // Starts half a column before the default so that counting up puts the default in the middle:
    // with 0..59, default 0 and middle 4 the cells begin 56, 57, 58, 59, 0.
    int number = GetValue(defaultValue - middle);
    for (int k = 0; k < buffer_; ++k) {
        Ref<SceneObject> made = OwnerRuntime().Instantiate(cell, &content_->Object());
        auto* digits = made ? made->GetComponent<SpriteBaseNumber>() : nullptr;
        if (digits == nullptr) {
            continue;
        }
        auto& rect = ui::RectOf(*made);
        rect.sizeDelta = {size.x, h};
        // In the content's own frame (origin at its centre): cell k sits (middle - k) cells up.
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.anchoredPosition = {0, static_cast<float>(middle - k) * h};
        digits->SetSize(customFontSize);
        digits->SetColor(k == middle ? selectedColor : inactiveColor);
        if (k > 0) {
            number = GetValue(number + 1);
        }
        Label(*digits, number, totalDigit);
        activeNumbers_.emplace_back(digits);
    }
    selectedNumber_ = defaultValue;
    // Half a cell either way from rest is where the selection changes. With rest at 0 and cells of
    // 100 the limits are -50 and 50.
    targetDownY_ = content_->anchoredPosition.y - h / 2;
    targetUpY_ = content_->anchoredPosition.y + h / 2;
    originalFPS_ = OwnerRuntime().TargetFrameRate();
}

// Renumbers the cells where they stand, so neither the content nor the limits move, and
// onValueChanged is not raised.
void NumberScroller::SetValue(int value) {
    int number = GetValue(value - buffer_ / 2);
    for (std::size_t k = 0; k < activeNumbers_.size(); ++k) {
        if (k > 0) {
            number = GetValue(number + 1);
        }
        if (activeNumbers_[k]) {
            Label(*activeNumbers_[k], number, totalDigit);
        }
    }
    selectedNumber_ = value;
    OwnerRuntime().MarkChanged();
}

// Keeps the selection if the new range still holds it and clamps it otherwise, then counts
// outwards from the middle. Selected 31 with a new range of 1..28 becomes 28, with 1 below it and
// 27 above. An inverted range is ignored, and onValueChanged is not raised.
void NumberScroller::UpdateMaxAndMinValue(int min, int max) {
    if (max < min) {
        return;
    }
    minValue = min;
    maxValue = max;
    const std::size_t middle = activeNumbers_.size() / 2;
    if (activeNumbers_.empty() || !activeNumbers_[middle]) {
        return;
    }
    constexpr int kPlaces = 2;
    const int selected = std::clamp(activeNumbers_[middle]->value(), min, max);
    activeNumbers_[middle]->SetValue(selected, kPlaces);
    for (std::size_t k = middle + 1; k < activeNumbers_.size(); ++k) {
        const int next = activeNumbers_[k - 1]->value() + 1;
        activeNumbers_[k]->SetValue(next > max ? min : next, kPlaces);
    }
    // The decrement sits in the condition so that the unsigned index reaches 0 and stops there
    // instead of wrapping.
    for (std::size_t k = middle; k-- > 0;) {
        const int previous = activeNumbers_[k + 1]->value() - 1;
        activeNumbers_[k]->SetValue(previous < min ? max : previous, kPlaces);
    }
    selectedNumber_ = selected;
    OwnerRuntime().MarkChanged();
}

void NumberScroller::OnBeginDrag(ui::PointerEventData&) {
    isOnDrag_ = true;
    // Stays set after the finger lifts, until OnUpdate has brought the column to rest; it is what
    // allows the snap.
    isMoving_ = true;
}

void NumberScroller::OnDrag(ui::PointerEventData& event) {
    const auto* canvas = Object().GetComponentInParent<ui::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The pointer moves in screen pixels and the content in canvas units, hence the division by
    // the canvas scale.
    const float dy = event.delta.y / scale;
    content_->anchoredPosition.y += dy;
    // Summed, not assigned, since several drag events may arrive before OnUpdate turns the total
    // into a speed and clears it.
    dragDelta_ += dy;
    OwnerRuntime().MarkChanged();
}

void NumberScroller::OnEndDrag(ui::PointerEventData&) {
    isOnDrag_ = false;
}

void NumberScroller::OnScroll(ui::PointerEventData& event) {
    // A wheel notch moves the column like a short flick, then it snaps as after a drag. Rolled up,
    // it gives the next number, as a number field does.
    const auto* canvas = Object().GetComponentInParent<ui::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    content_->anchoredPosition.y += event.scrollDelta.y / scale;
    isMoving_ = true;
    OwnerRuntime().MarkChanged();
}

void NumberScroller::OnUpdate() {
    Runtime& runtime = OwnerRuntime();
    const float dt = Seconds();
    // While the finger is down the speed follows how far it moved in this frame, so a finger
    // that stops and holds still lets go of the column without flinging it.
    if (isOnDrag_ && dt > 0) {
        // Moves the speed part of the way to the finger's own. With dt 0.02 the share is 0.2, so
        // 10 units in that frame, 500 per second, lift a resting column to 100. The cap of 1
        // prevents overshoot in long frames.
        scrollVelocity_ += (dragDelta_ / dt - scrollVelocity_) * std::min(1.0f, dt * kVelocityFollow);
    }
    dragDelta_ = 0;
    // Inertia, as a scroll view has it, once the finger is off.
    if (!isOnDrag_ && scrollVelocity_ != 0) {
        // The power of dt makes the slowdown independent of the frame rate: 1000 units per second
        // become 300 after one second, however many frames that took.
        scrollVelocity_ *= std::pow(kDecelerationRate, dt);
        if (std::abs(scrollVelocity_) < kRestingSpeed) {
            scrollVelocity_ = 0;
        }
        content_->anchoredPosition.y += scrollVelocity_ * dt;
        runtime.MarkChanged();
    }
    const float v = scrollVelocity_;
    velocity_ = std::abs(v);
    if (v != 0 && runtime.TargetFrameRate() < kMovingFrameRate) {
        runtime.SetTargetFrameRate(kMovingFrameRate);
        raisedFrameRate_ = true;
    }
    // Only the column that raised the rate puts it back: a column standing still beside a moving
    // one (hours beside minutes) must not drop the moving one to the slow rate.
    if (velocity_ == 0 && raisedFrameRate_) {
        runtime.SetTargetFrameRate(originalFPS_);
        raisedFrameRate_ = false;
    }
    const float screenHeight = ui::ScreenSize().y;
    // Limits the speed to two screen heights per second. This frame's movement is already done, so
    // the limit takes effect from the next one.
    if (velocity_ > 2 * screenHeight) {
        scrollVelocity_ = std::copysign(2 * screenHeight, v);
    }
    // Whole pixels, halved as a whole number.
    const float snapSpeed =
        static_cast<float>(static_cast<int>(screenHeight) / 2);  // NOLINT(bugprone-integer-division)
    // Under half a screen height per second the snap joins in and pulls towards the midpoint of
    // the two limits, which is the resting place of the cell selected now.
    if (isMoving_ && !isOnDrag_ && velocity_ < snapSpeed) {
        velocity_ = snapSpeed;
        const float rest = (targetUpY_ + targetDownY_) / 2;
        content_->anchoredPosition.y = MoveTowards(content_->anchoredPosition.y, rest, velocity_ * dt);
        runtime.MarkChanged();
        // The exact comparison relies on MoveTowards ending on the target itself; a near miss
        // would leave isMoving_ set.
        if (content_->anchoredPosition.y == rest) {
            velocity_ = 0;
            scrollVelocity_ = 0;
            isMoving_ = false;
        }
    }
    const std::size_t middle = activeNumbers_.size() / 2;
    const float fade = std::min(1.0f, colorFadeSpeed * dt);
    for (std::size_t k = 0; k < activeNumbers_.size(); ++k) {
        if (activeNumbers_[k]) {
            const Colour target = k == middle ? selectedColor : inactiveColor;
            activeNumbers_[k]->SetColor(lark::Lerp(activeNumbers_[k]->color(), target, fade));
        }
    }
    Step();
}

void NumberScroller::OnDisable() {
    // A dialog closed while its column still coasts leaves the frame rate as it found it.
    if (raisedFrameRate_) {
        OwnerRuntime().SetTargetFrameRate(originalFPS_);
        raisedFrameRate_ = false;
    }
}

// Handles one cell crossing per call. With cells of 100 and limits -50 and 50, y = 60 moves the
// limits to 50 and 150, and the top cell goes below the last one with the next number. The content
// itself is not moved back; only the limits and the cell's place change.
void NumberScroller::Step() {
    if (activeNumbers_.empty()) {
        return;
    }
    const float h = CellHeight();
    const float y = content_->anchoredPosition.y;
    Ref<SpriteBaseNumber> moved;
    if (y > targetUpY_) {
        targetUpY_ += h;
        targetDownY_ += h;
        moved = activeNumbers_.front();
        activeNumbers_.erase(activeNumbers_.begin());
        // This refers to the component and not to the vector's slot, so it stays valid when
        // push_back reallocates.
        const SpriteBaseNumber& last = *activeNumbers_.back();
        activeNumbers_.push_back(moved);
        ui::RectOf(moved->Object()).anchoredPosition = last.rectTransform().anchoredPosition - Vec2{0, h};
        const int next = last.value() + 1;
        moved->SetValueField(next > maxValue ? minValue : next);
    } else if (y < targetDownY_) {
        targetUpY_ -= h;
        targetDownY_ -= h;
        moved = activeNumbers_.back();
        activeNumbers_.pop_back();
        const SpriteBaseNumber& first = *activeNumbers_.front();
        activeNumbers_.insert(activeNumbers_.begin(), moved);
        ui::RectOf(moved->Object()).anchoredPosition = first.rectTransform().anchoredPosition + Vec2{0, h};
        const int previous = first.value() - 1;
        moved->SetValueField(previous < minValue ? maxValue : previous);
    } else {
        return;
    }
    Label(*moved, moved->value(), totalDigit);
    if (SoundController* sound = SoundController::instance()) {
        sound->PlaySE(SE::TIMEPICKER);
    }
    // Read after the cells have changed places and before the callback, so that a listener asking
    // for value() gets the new number.
    selectedNumber_ = activeNumbers_[activeNumbers_.size() / 2]->value();
    if (onValueChanged) {
        onValueChanged();
    }
}

Template NumberCellTemplate() {
    return {"Number", [](SceneObject& root) {
                auto& label = root.AddComponent<ui::Text>();
                label.alignment = ui::TextAnchor::MiddleCenter;
                label.bestFit = true;
                // Only the lower bound of the best fit is given here; SetSize writes the upper one
                // when OnCreate sizes the cell.
                label.minSize = look::kSmallText;
                auto& cell = root.AddComponent<SpriteBaseNumber>();
                cell.label = Ref<ui::Text>(&label);
            }};
}

}  // namespace lark::foundation
