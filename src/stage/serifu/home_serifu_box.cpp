/*
 * Runs a line of speech through a small state machine. SetText starts the ShowAndScroll routine,
 * which fills the label, makes the bubble visible and moves the text until its end is in view.
 * Hiding, at once or a frame later, empties the label and stops that routine. movingText holds the
 * routine's id, and resetToTop tells a running scroll to begin again from the top. State changes
 * pass through SetState, so its listeners hear of each one.
 */
#include "stage/serifu/home_serifu_box.h"

#include "foundation/debug/debug.h"
#include "foundation/save_data/language_setting.h"
#include "platform/scene/runtime.h"

namespace lark::stage {
namespace {

namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

constexpr const char* kStopwatchScene = "Stopwatch";
constexpr const char* kTimerScene = "Timer";

// Built on first use, so a listener can be added before any bubble has started.
foundation::EventManager<>& Lazy(PerRun<std::shared_ptr<foundation::EventManager<>>>& holder) {
    if (!holder.Get()) {
        holder = std::make_shared<foundation::EventManager<>>();
    }
    return *holder.Get();
}

// The listeners go after the call, so whoever waits for the next showing or hiding must add itself
// again.
void RaiseOnce(foundation::EventManager<>& event) {
    event.Invoke();
    event.RemoveAllListeners();
}

}  // namespace

foundation::EventManager<>& Home_SerifuBox::OnSerifuBoxShowed() {
    return Lazy(showed);
}

foundation::EventManager<>& Home_SerifuBox::OnSerifuBoxHided() {
    return Lazy(hided);
}

bool Home_SerifuBox::SubtitlesOff() {
    return Language::JimakuHyouji() == static_cast<int>(foundation::JimakuHyouji::Nashi);
}

float Home_SerifuBox::HoldSeconds() {
    return Language::JimakuHyouji() == static_cast<int>(foundation::JimakuHyouji::Nihongo)
               ? kHoldJapaneseSeconds
               : kHoldOtherSeconds;
}

ui::RectTransform* Home_SerifuBox::TextRT() const {
    ui::Text* label = _text.Get();
    return label ? &label->Rect() : nullptr;
}

float Home_SerifuBox::verticalHeight() const {
    const ui::RectTransform* viewport = scrollViewRT.Get();
    return viewport ? viewport->Size().y : 0;
}

std::string Home_SerifuBox::text() const {
    const ui::Text* label = _text.Get();
    return label ? label->text : std::string();
}

void Home_SerifuBox::OnStart() {
    instance = Ref<Home_SerifuBox>(this);
    if (!listening) {
        listening = true;
        // Added before the hiding below, so that the first change to Hide already empties the
        // label and zeroes its height. The flag keeps a second start from adding it twice.
        OnSerifuBoxStateChanged.AddListener(LARK_METHOD(this, Home_SerifuBox, OnStateChanged));
    }
    const std::string& scene = OwnerRuntime().ActiveScene().Name();
    if (scene != kStopwatchScene && scene != kTimerScene) {
        StartHide();
    } else if (SubtitlesOff()) {
        HideImmediate();
    }
}

void Home_SerifuBox::OnDestroy() {
    if (listening) {
        OnSerifuBoxStateChanged.RemoveListener(LARK_METHOD(this, Home_SerifuBox, OnStateChanged));
        listening = false;
    }
}

// Setting the current state again raises nothing, which lets the scroll loop call this on every
// pass.
void Home_SerifuBox::SetState(SerifuBoxState next) {
    if (next == state) {
        return;
    }
    // Listeners see the new state as argument while State() still reads the old one.
    OnSerifuBoxStateChanged.Invoke(next);
    state = next;
}

void Home_SerifuBox::OnStateChanged(SerifuBoxState next) {
    if (next == SerifuBoxState::Hide) {
        if (ui::Text* label = _text.Get()) {
            label->text.clear();
        }
        SetTextHeightZero();
    }
}

void Home_SerifuBox::SetTextHeightZero() {
    if (ui::RectTransform* rect = TextRT()) {
        rect->SetSize(ui::Axis::Vertical, 0);
    }
}

void Home_SerifuBox::SetAlpha(float alpha) {
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = alpha;
        OwnerRuntime().MarkChanged();
    }
}

void Home_SerifuBox::SetText(const std::string& line) {
    foundation::Debug::Log("Home_SerifuBox.text - Value : " + line);
    if (SubtitlesOff()) {
        return;
    }
    if (line == text()) {
        foundation::Debug::Log("Home_SerifuBox.text - Value  == text.text | text.text : " + text());
        // The same text again: a line already on show is left alone, so repeating it does not
        // restart its scroll.
        switch (state) {
            case SerifuBoxState::Showed:
            case SerifuBoxState::Show_LineIsLessOrEqualThan2:
            case SerifuBoxState::Show_IsScrolling:
            case SerifuBoxState::Show_Stopped:
                return;
            case SerifuBoxState::Idle:
                Show(true);
                resetToTop = true;
                return;
            case SerifuBoxState::Hide:
                // movingText can outlast its routine, since a line that fits ends without clearing
                // it; the id alone does not prove that the line is still running.
                if (movingText != 0 && IsRoutineRunning(movingText)) {
                    Show(true);
                    resetToTop = true;
                    return;
                }
                HideImmediate();
                resetToTop = false;
                break;
        }
    } else {
        // A new line: whatever was showing, scrolling or about to hide gives way to it.
        StopAllRoutines();
        movingText = 0;
    }
    SetTextHeightZero();
    movingText = StartRoutine(ShowAndScroll(line));
}

void Home_SerifuBox::Show(bool forceShow) {
    if (SubtitlesOff()) {
        StartHide();
        return;
    }
    SetAlpha(1);
    // Listeners are called before the state becomes Showed, and also when an unforced call leaves
    // a scrolling line as it is.
    RaiseOnce(OnSerifuBoxShowed());
    if (forceShow || state != SerifuBoxState::Show_IsScrolling) {
        SetState(SerifuBoxState::Showed);
    }
}

void Home_SerifuBox::Hide(bool forceHide) {
    if (forceHide || state != SerifuBoxState::Show_IsScrolling) {
        StartHide();
    }
}

void Home_SerifuBox::HideImmediate() {
    SetState(SerifuBoxState::Hide);
    SetAlpha(0);
    if (ui::Text* label = _text.Get()) {
        label->text.clear();
    }
    if (movingText != 0) {
        StopRoutine(movingText);
        movingText = 0;
    }
    RaiseOnce(OnSerifuBoxHided());
}

void Home_SerifuBox::HideDelay(bool waitUntilScrollFinish) {
    StartRoutine(HideDelayRoutine(waitUntilScrollFinish));
}

void Home_SerifuBox::StartHide() {
    StartRoutine(HideRoutine());
}

bool Home_SerifuBox::IsShowingOrScrolling() const {
    return state == SerifuBoxState::Showed || state == SerifuBoxState::Show_IsScrolling;
}

Routine Home_SerifuBox::HideRoutine() {
    SetState(SerifuBoxState::Hide);
    co_await NextFrame();
    SetAlpha(0);
    if (movingText != 0) {
        StopRoutine(movingText);
        movingText = 0;
    }
    if (ui::Text* label = _text.Get()) {
        label->text.clear();
    }
    RaiseOnce(OnSerifuBoxHided());
}

Routine Home_SerifuBox::HideDelayRoutine(bool waitUntilScrollFinish) {
    if (waitUntilScrollFinish) {
        // A line that fits, or has scrolled to its end, leaves both awaited states, so the delay
        // counts from then. Without this wait, a line still scrolling after the delay stays,
        // because the hide is unforced.
        co_await While([this] { return IsShowingOrScrolling(); });
    }
    co_await Seconds(kHideDelaySeconds);
    Hide(false);
}

Routine Home_SerifuBox::ShowAndScroll(std::string line) {
    if (SubtitlesOff()) {
        co_return;
    }
    co_await NextFrame();
    ui::Text* label = _text.Get();
    ui::RectTransform* viewport = scrollViewRT.Get();
    if (label == nullptr || viewport == nullptr) {
        co_return;
    }
    label->text = line;
    OwnerRuntime().MarkChanged();
    // Gives the layout a frame to fit the label's height to the new text before it is measured.
    co_await NextFrame();

    Show(true);
    ui::RectTransform& rect = label->Rect();
    const Vec2 size = rect.Size();
    const float viewportHeight = viewport->Size().y;
    startPos = {size.x * 0.5f, -size.y * 0.5f};
    rect.SetLocalPosition(startPos);
    // With a viewport 200 high, a text of 240 is only 40 taller, so it is centred at -100 and
    // stays still; one of 250 scrolls.
    if (size.y - viewportHeight < kScrollThreshold) {
        SetState(SerifuBoxState::Show_LineIsLessOrEqualThan2);
        startPos = {size.x * 0.5f, -viewportHeight * 0.5f};
        rect.SetLocalPosition(startPos);
        co_return;
    }
    // For a text of 400 in a viewport of 200, the centre starts at -200 and endY is 5. The loop
    // stops once y passes endY - kEndMargin, here 0, where the text's bottom edge meets the
    // viewport's. At the default 6.5 * 4 = 26 units a second, those 200 units take just under 8
    // seconds.
    const float endY = size.y * 0.5f - viewportHeight + kEndMargin;
    endPos = {startPos.x, endY};
    co_await Seconds(HoldSeconds());
    while (true) {
        // Set on each pass because a forced Show in the meantime puts the state back to Showed.
        SetState(SerifuBoxState::Show_IsScrolling);
        Vec2 position = rect.LocalPosition();
        position.y += scrollSpeedMultiplier * kScrollUnitsPerSecond * static_cast<float>(FrameTime().delta);
        rect.SetLocalPosition(position);
        OwnerRuntime().MarkChanged();
        if (resetToTop) {
            rect.SetLocalPosition({size.x * 0.5f, -size.y * 0.5f});
            resetToTop = false;
            co_await Seconds(HoldSeconds());
        }
        if (rect.LocalPosition().y > endY - kEndMargin) {
            // Cleared before the state change, so that a listener that hides the bubble does not
            // stop this routine from within itself.
            movingText = 0;
            SetState(SerifuBoxState::Show_Stopped);
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace lark::stage
