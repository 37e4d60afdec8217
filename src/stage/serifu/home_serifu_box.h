#pragma once
// The speech bubble: shows the text of the line the character is saying. A line that fits is shown
// centred; a longer one is shown from its top, held, then scrolled up at reading speed until its end
// is in view. It hides when its owner asks, after a short delay or at once, and shows nothing while
// subtitles are off. Its state and its shown and hidden events let the talk engine, the ringing
// screen and the news panel wait for it.
//
// Not for: choosing what is said (the talk engine and the voice player write its text).
#include <string>

#include "foundation/events/event_manager.h"
#include "platform/core/geometry.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lark::stage {

class Home_SerifuBox : public Component {
public:
    enum class SerifuBoxState : int {
        Idle = 0,
        Showed = 1,
        Show_LineIsLessOrEqualThan2 = 2,
        Show_IsScrolling = 3,
        Show_Stopped = 4,
        Hide = 5,
    };

    // A line whose text is less than this much taller than the viewport is not scrolled.
    static constexpr float kScrollThreshold = 50;
    static constexpr float kEndMargin = 5;
    static constexpr float kHoldJapaneseSeconds = 2;
    static constexpr float kHoldOtherSeconds = 1;
    static constexpr float kHideDelaySeconds = 0.5f;
    // Canvas units per second for each unit of the speed factor: about a line of body text every
    // two seconds at the default factor, as fast as a line is read aloud.
    static constexpr float kScrollUnitsPerSecond = 4;

    // ---- Set on the scene object.
    Ref<ui::Text> _text;
    Ref<ui::RectTransform> scrollViewRT;
    Ref<ui::CanvasGroup> canvasGroup;
    float scrollSpeedMultiplier = 6.5f;

    // ---- Process-wide.
    static Home_SerifuBox* Instance() { return instance.Get().Get(); }
    // One-shot: every listener is removed after each raise.
    static foundation::EventManager<>& OnSerifuBoxShowed();
    static foundation::EventManager<>& OnSerifuBoxHided();
    foundation::EventManager<SerifuBoxState> OnSerifuBoxStateChanged;

    std::string text() const;
    void SetText(const std::string& line);
    SerifuBoxState State() const { return state; }

    void Show(bool forceShow);
    // A scrolling line is not cut off unless forced.
    void Hide(bool forceHide);
    void HideImmediate();
    void HideDelay(bool waitUntilScrollFinish);
    void CharaSelectFromSerifBox() { HideImmediate(); }

    // ---- Read-only views for the developer overlay.
    ui::RectTransform* TextRT() const;
    ui::Text* TextUI() const { return _text.Get(); }
    ui::CanvasGroup* CanvasGroud() const { return canvasGroup.Get(); }
    float verticalHeight() const;
    Vec2 startPos;
    Vec2 endPos;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetState(SerifuBoxState next);
    void OnStateChanged(SerifuBoxState next);
    void SetTextHeightZero();
    void SetAlpha(float alpha);
    void StartHide();
    bool IsShowingOrScrolling() const;
    static bool SubtitlesOff();
    static float HoldSeconds();
    Routine ShowAndScroll(std::string line);
    Routine HideRoutine();
    Routine HideDelayRoutine(bool waitUntilScrollFinish);

    static inline PerRun<Ref<Home_SerifuBox>> instance;
    static inline PerRun<std::shared_ptr<foundation::EventManager<>>> showed;
    static inline PerRun<std::shared_ptr<foundation::EventManager<>>> hided;

    SerifuBoxState state = SerifuBoxState::Idle;
    bool resetToTop = false;
    RoutineId movingText = 0;
    bool listening = false;
};

}  // namespace lark::stage
