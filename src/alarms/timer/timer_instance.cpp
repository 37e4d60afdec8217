/*
 * Drives one countdown on an object that survives scene loads and picks the line to say as it
 * falls. CreateTimerInstance fills in the screen's references, then SetupAlarmText starts Run,
 * which measures the time left afresh from Timer::endInstant on each frame instead of adding up
 * frame times. When the whole second changes, Run updates the digits and Tick asks LineFor what is
 * due. At zero the runner tells the Timer and destroys itself.
 */
#include "alarms/timer/timer.h"

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"

namespace lark::alarms {

namespace {

constexpr int kCountingFrom = 5;
constexpr int kOneMinute = 60;
constexpr int kFiveMinutes = 300;
constexpr int kTenMinutes = 600;
constexpr int kOneHour = 3600;

// Whole seconds shown for a remaining time: the display truncates.
int Shown(Milliseconds remaining) {
    // So 5,999 ms shows 5, and 999 ms already shows 0, which Run takes as the end.
    return static_cast<int>(remaining.count() / 1000);
}

}  // namespace

Timer_Instance::Line Timer_Instance::LineFor(int lastShown, int shown) {
    if (shown >= lastShown || shown <= 0) {
        return Line::None;
    }
    // A mark counts once the display reaches or passes it, so a jump from 302 to 298 still crosses
    // 300, while a start at 300 does not.
    auto crossed = [&](int mark) { return shown <= mark && mark < lastShown; };
    // The lowest marks are tested first, so a jump over several announces only the last: from 70
    // to 4 gives Counting, not Minutes.
    if (crossed(kCountingFrom)) {
        return Line::Counting;
    }
    if (crossed(kOneMinute) || crossed(kFiveMinutes)) {
        return Line::Minutes;
    }
    // Rounds shown up to a multiple of 600: for 3,599, 4,198 / 600 is 6, so the mark is 3,600 and
    // falls under Hours.
    const int mark = (shown + kTenMinutes - 1) / kTenMinutes * kTenMinutes;
    if (mark >= kTenMinutes && crossed(mark)) {
        return mark >= kOneHour ? Line::Hours : Line::Minutes;
    }
    return Line::None;
}

Milliseconds Timer_Instance::GetRemainingTime() {
    return std::chrono::duration_cast<Milliseconds>(Timer::endInstant.Get() - Engine().Device().clock->Now());
}

DateTime Timer_Instance::start() {
    return Timer::startTime;
}

DateTime Timer_Instance::end() {
    return Timer::endTime;
}

Timer_Instance& Timer_Instance::CreateTimerInstance(Ref<Timer_Text> text) {
    DestroyInstance();
    Runtime& runtime = Engine();
    SceneObject& object = runtime.CreateObject(kObjectName);
    runtime.KeepAcrossLoads(object);
    Timer_Instance& runner = object.AddComponent<Timer_Instance>();
    runner.text = std::move(text);
    runner.timer = Ref<Timer>(Timer::instance());
    runner.SetupAlarmText();
    return runner;
}

void Timer_Instance::DestroyInstance() {
    if (Timer_Instance* runner = instance()) {
        instance_ = Ref<Timer_Instance>();
        Engine().Destroy(runner->Object());
    }
}

void Timer_Instance::OnCreate() {
    instance_ = Ref<Timer_Instance>(this);
    isOnTimerScene = true;
    Ref<Timer_Instance> self(this);
    sceneLoaded_ = OwnerRuntime().sceneUnloaded.Subscribe([self](Scene&) {
        if (self && self->isOnTimerScene) {
            self->isOnTimerScene = false;
        }
    });
}

void Timer_Instance::OnDestroy() {
    OwnerRuntime().sceneUnloaded.Unsubscribe(sceneLoaded_);
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Timer_Instance>();
    }
}

// Adding 999 ms rounds up and makes good the moments since the end was set: 599,990 ms gives 600,
// so a ten-minute preset does not announce its own first mark.
void Timer_Instance::SetupAlarmText() {
    const SpanParts parts = SplitSpan(GetRemainingTime());
    remainingHour = parts.hours;
    remainingMinute = parts.minutes;
    remainingSecond = parts.seconds;
    // The display starts from the preset: its own value is never announced.
    lastShown_ = Shown(GetRemainingTime() + Milliseconds(999));
    if (text) {
        text->SetValue(parts.hours, parts.minutes, parts.seconds);
    }
    StartRoutine(Run());
}

Routine Timer_Instance::Run() {
    for (;;) {
        // The screen has gone: nothing more is shown or said.
        if (!text) {
            co_return;
        }
        const Milliseconds remaining = GetRemainingTime();
        const int shown = Shown(remaining);
        if (shown <= 0) {
            text->SetValue(0, 0, 0);
            Timer_Setting::scrollValue = TimerPreset{};
            if (timer && Timer::instance() == timer.Get()) {
                timer->OnCountdownEnded();
            }
            DestroyInstance();
            co_return;
        }
        if (shown != lastShown_) {
            const SpanParts parts = SplitSpan(remaining);
            remainingHour = parts.hours;
            remainingMinute = parts.minutes;
            remainingSecond = parts.seconds;
            text->SetValue(parts.hours, parts.minutes, parts.seconds);
            // LineFor compares with the old lastShown_, so that is updated only after Tick.
            Tick(shown);
            lastShown_ = shown;
        }
        co_await NextFrame();
    }
}

void Timer_Instance::Tick(int shown) {
    // The callbacks hold the screen, not this, because a line can end after the runner is
    // destroyed.
    Ref<Timer> screen = timer;
    auto hide = [screen] {
        if (screen) {
            screen->DeactivateDialogueBox();
        }
    };
    switch (LineFor(lastShown_, shown)) {
        case Line::Hours:
            Timer_SpeakParts::PlayRemainingHours(hide);
            break;
        case Line::Minutes:
            Timer_SpeakParts::PlayRemainingMinutes(hide);
            break;
        case Line::Counting:
            // A clock set back can raise shown and let it cross 5 again; the flag keeps the count
            // from starting twice.
            if (!isPlayingTimerStopSound) {
                isPlayingTimerStopSound = true;
                Timer_SpeakParts::PlayTimerStop(
                    [screen] {
                        if (screen) {
                            screen->EndWithJingle();
                        }
                    },
                    {});
            }
            break;
        case Line::None:
            break;
    }
}

}  // namespace lark::alarms
