#pragma once
// A text field that watches the soft keyboard, so that its screen can move clear of it: a press
// waits for the keyboard to come up and settle, then raises onClickEvent. A desktop has no soft
// keyboard: its height reads 0, and the watch gives up after a second and a half.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/ui/input_field.h"

namespace lark::foundation {

class LarkInputField final : public ui::InputField {
public:
    static constexpr double kSample = 0.1;
    static constexpr int kWaits = 15;
    static constexpr int kSteadySamples = 10;
    static constexpr int kMaximumSamples = 29;
    static constexpr double kAfterClose = 0.3;

    Event<> onClickEvent;

    // The soft keyboard's height in pixels; 0 while hidden or unknown.
    static int Height();
    static void SetKeyboardHeightSource(std::function<int()> source) { heightSource_ = std::move(source); }
    static int beforeKeyboardHeiht() { return beforeKeyboardHeiht_; }

    void OnPointerDown(ui::PointerEventData& event) override;
    void OnPointerClick(ui::PointerEventData& event) override;

private:
    Routine KeyboardWatch();
    Routine KeyboardCloseWatch();
    void CatchInput(bool catches);

    static inline PerRun<std::function<int()>> heightSource_{};
    static inline PerRun<int> beforeKeyboardHeiht_{0};
};

}  // namespace lark::foundation
