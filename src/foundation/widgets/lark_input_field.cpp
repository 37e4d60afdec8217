/*
 * Polls the keyboard's height from routines. A press switches touch catching off and starts
 * KeyboardWatch, which starts KeyboardCloseWatch once a height appears. Catching comes back when
 * the keyboard has closed or never came; until then OnPointerDown ignores further presses, so they
 * cannot restart a running watch.
 */
#include "foundation/widgets/lark_input_field.h"

#include <exception>

namespace lark::foundation {

int LarkInputField::Height() {
    if (!heightSource_.Get()) {
        return 0;
    }
    try {
        return heightSource_.Get()();
    } catch (const std::exception&) {
        return 0;
    }
}

void LarkInputField::CatchInput(bool catches) {
    if (textComponent) {
        textComponent->raycastTarget = catches;
    }
}

void LarkInputField::OnPointerDown(ui::PointerEventData& event) {
    if (!textComponent || !textComponent->raycastTarget || Height() > 0) {
        return;
    }
    CatchInput(false);
    // Earlier routines are stopped before the new one starts; the other way round, the new watch
    // would be stopped too.
    StopAllRoutines();
    StartRoutine(KeyboardWatch());
    ui::InputField::OnPointerDown(event);
}

void LarkInputField::OnPointerClick(ui::PointerEventData& event) {
    ui::InputField::OnPointerClick(event);
}

Routine LarkInputField::KeyboardWatch() {
    beforeKeyboardHeiht_ = -1;
    int waits = 0;
    while (Height() == 0) {
        co_await Seconds(kSample);
        if (++waits >= kWaits) {
            CatchInput(true);
            onClickEvent.Raise();
            co_return;
        }
    }
    StartRoutine(KeyboardCloseWatch());
    int samples = 1;
    int steady = 0;
    while (true) {
        const int height = Height();
        // The start value -1 keeps the first positive height from counting: a constant 800 is
        // steady at the eleventh reading, about a second after the first.
        steady = height == beforeKeyboardHeiht_.Get() ? steady + 1 : 0;
        if (steady >= kSteadySamples) {
            if (samples <= kMaximumSamples) {
                onClickEvent.Raise();
            }
            co_return;
        }
        // A shrinking height means the keyboard is leaving again, so the watch ends without an
        // event.
        if (height < beforeKeyboardHeiht_.Get()) {
            co_return;
        }
        beforeKeyboardHeiht_ = height;
        co_await Seconds(kSample);
        if (samples > kMaximumSamples) {
            co_return;
        }
        ++samples;
    }
}

Routine LarkInputField::KeyboardCloseWatch() {
    while (Height() > 0) {
        co_await Seconds(kSample);
    }
    co_await Seconds(kAfterClose);
    CatchInput(true);
    StopAllRoutines();
}

}  // namespace lark::foundation
