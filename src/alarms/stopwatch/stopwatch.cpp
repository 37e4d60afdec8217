/*
 * Runs a stopwatch screen with a per-frame loop. A click reaches StopwatchManager, which switches
 * the buttons and calls the static functions of StopwatchRunner; its routine reads a monotonic
 * watch, adds the progress to the shared timeSpan and hands that sum to the digits and the
 * milestone lines. Stopping saves the sum and a flag, and the next start reads the flag to choose
 * between resuming and counting from zero. The components find each other through per-run instance
 * refs, which may be empty, so callers check them.
 */
#include "alarms/stopwatch/stopwatch.h"

#include "alarms/lines/group_line.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/digits.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "voice/playback/speak_part_player.h"
#include "voice/tags/tag_replace.h"

namespace lark::foundation::SaveData::Stopwatch {

void SetStartTime(const DateTime& value) {
    Store().SetString(KEY, DateTime_JSON(value).ToJson());
}

void SetElapsedTime(std::chrono::milliseconds span) {
    Store().SetString(KEY_ELAPSED, DateTime_JSON(span).ToJson());
}

// A stored text that does not parse counts as no time, so a resumed run then begins at zero.
std::chrono::milliseconds ElapsedTime() {
    const auto record = DateTime_JSON::Parse(Store().GetString(KEY_ELAPSED, ""));
    return record ? record->ToTimeSpan() : std::chrono::milliseconds(0);
}

// Each getter must use the same key as its setter; exchanging a key in just one of the four would
// mix up the two flags. A missing entry reads as false.
bool isStopwatchRunning() {
    return Store().GetInt(IS_STOPWATCH_CLEARED, 0) == 1;
}
void SetIsStopwatchRunning(bool value) {
    Store().SetInt(IS_STOPWATCH_CLEARED, value ? 1 : 0);
}
bool isStopwatchNotCleared() {
    return Store().GetInt(IS_STOPWATCH_RUNNING, 0) == 1;
}
void SetIsStopwatchNotCleared(bool value) {
    Store().SetInt(IS_STOPWATCH_RUNNING, value ? 1 : 0);
}

}  // namespace lark::foundation::SaveData::Stopwatch

namespace lark::alarms {

namespace {

using foundation::SE;
namespace Saved = foundation::SaveData::Stopwatch;
using std::chrono::duration_cast;
using std::chrono::nanoseconds;

constexpr int kHoursPerDay = 24;

std::chrono::nanoseconds Monotonic() {
    return Engine().Device().clock->Monotonic();
}

void BlockBackKey(bool block) {
    foundation::BackButton::Instance().isBlockingBackButton = block;
}

// Creates the watch on first use, so the static functions do not depend on a StopwatchRunner
// component having been created.
MonotonicStopwatch& Watch() {
    if (!StopwatchRunner::stopwatch->has_value()) {
        StopwatchRunner::stopwatch = MonotonicStopwatch{};
    }
    return **StopwatchRunner::stopwatch;
}

}  // namespace

// ---- The monotonic stopwatch.

void MonotonicStopwatch::Start() {
    // A second Start during a run must not move startedAt_, or the time since the first one would
    // be lost.
    if (!running_) {
        startedAt_ = Monotonic();
        running_ = true;
    }
}
void MonotonicStopwatch::Stop() {
    if (running_) {
        // Each finished stretch is banked here: 3 s, a stop, then 2 s more give 5 s. The pause
        // adds nothing because the next Start takes a new startedAt_.
        accumulated_ += Monotonic() - startedAt_;
        running_ = false;
    }
}
void MonotonicStopwatch::Reset() {
    accumulated_ = nanoseconds(0);
    running_ = false;
}
void MonotonicStopwatch::Restart() {
    Reset();
    Start();
}
nanoseconds MonotonicStopwatch::Elapsed() const {
    return accumulated_ + (running_ ? Monotonic() - startedAt_ : nanoseconds(0));
}

// ---- The display.

void Stopwatch_Text::SetImageSprite(int value, const std::vector<Ref<ui::Text>>& images) {
    std::string digits = std::to_string(value);
    if (digits.size() == 1) {
        digits = "0" + digits;
    }
    foundation::SpriteText::SetValue(digits, images);
}

void Stopwatch_Text::SetHours(int value) {
    hours_ = value;
    SetImageSprite(value, hour);
    ++redraws_;
}
void Stopwatch_Text::SetMinutes(int value) {
    minutes_ = value;
    SetImageSprite(value, minute);
    ++redraws_;
}
void Stopwatch_Text::SetSeconds(int value) {
    seconds_ = value;
    SetImageSprite(value, second);
    ++redraws_;
}
void Stopwatch_Text::SetMilliseconds(int value) {
    tenths_ = value;
    if (millisecond) {
        // Only the last decimal digit is shown; if there is no sprite for it, the place goes
        // blank.
        const auto digit = foundation::SpriteText::GetSpriteByChar(static_cast<char>('0' + value % 10));
        millisecond->text = digit ? std::string(1, *digit) : "";
    }
    ++redraws_;
}

// Splits the span into whole units: 3,723,456 ms is 3723 s, which gives 1 h, 2 min, 3 s and tenth
// 4. Hours are taken modulo 24, so 25 h shows as 01. Each number is compared with the one drawn
// last; as those start at 0, a first span of zero draws nothing and leaves the digits as they were
// laid out.
void Stopwatch_Text::SetValue(nanoseconds span) {
    const auto ms = duration_cast<std::chrono::milliseconds>(span).count();
    const std::int64_t totalSeconds = ms / 1000;
    const int hours = static_cast<int>(totalSeconds / 3600 % kHoursPerDay);
    const int minutes = static_cast<int>(totalSeconds / 60 % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    const int tenths = static_cast<int>(ms % 1000 / 100);
    if (hours != hours_) {
        SetHours(hours);
    }
    if (minutes != minutes_) {
        SetMinutes(minutes);
    }
    if (seconds != seconds_) {
        SetSeconds(seconds);
    }
    if (tenths != tenths_) {
        SetMilliseconds(tenths);
    }
}

std::string Stopwatch_Text::Shown() const {
    auto group = [](const std::vector<Ref<ui::Text>>& places) {
        std::string shown;
        for (const auto& place : places) {
            shown += place ? place->text : "";
        }
        return shown;
    };
    return group(hour) + ":" + group(minute) + ":" + group(second) + "." +
           (millisecond ? millisecond->text : "");
}

// ---- Lines.

void Stopwatch_SpeakParts::OnCreate() {
    instance_ = Ref<Stopwatch_SpeakParts>(this);
    voice::LarkTagReplace::InitializeMe();
    Ref<Stopwatch_SpeakParts> self(this);
    listener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->GenerateSerifuText(text);
        }
    });
}

void Stopwatch_SpeakParts::OnDestroy() {
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(listener_);
    // Clears the shared ref only if it still points here, so a newer component that has registered
    // itself keeps its place; the runner and the screen do the same.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Stopwatch_SpeakParts>();
    }
}

// Searches for a box only when the ref is empty and keeps what it finds. Null means there is none,
// and the text is dropped.
stage::Home_SerifuBox* Stopwatch_SpeakParts::Box() {
    if (!dialogueBox) {
        dialogueBox = Ref<stage::Home_SerifuBox>(OwnerRuntime().FindObjectOfType<stage::Home_SerifuBox>());
    }
    return dialogueBox.Get();
}

void Stopwatch_SpeakParts::GenerateSerifuText(const std::string& text) {
    if (stage::Home_SerifuBox* box = Box()) {
        box->SetText(text);
    }
}

void Stopwatch_SpeakParts::Play(const char* key, std::function<void()> onCompleted) {
    SayGroupLine("Stopwatch_SpeakParts", key, std::move(onCompleted));
}

void Stopwatch_SpeakParts::PlayStart(std::function<void()> onCompleted) {
    Play(stopwatchstart, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayStop(std::function<void()> onCompleted) {
    Play(stopwatchstop, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed10Seconds(std::function<void()> onCompleted) {
    Play(stopwatch10sec, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed1Minutes(std::function<void()> onCompleted) {
    Play(stopwatch1min, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed1Hour(std::function<void()> onCompleted) {
    Play(stopwatch1h, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed23Hour59Minutes59Seconds(std::function<void()> onCompleted) {
    Play(stopwatchlimit, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed10Minutes(std::function<void()> onCompleted) {
    Play(stopwatch10min, std::move(onCompleted));
}
void Stopwatch_SpeakParts::PlayElapsed30Minutes(std::function<void()> onCompleted) {
    Play(stopwatch30min, std::move(onCompleted));
}

// Called on each frame of a run. At 10.0 s and 10.9 s elapsed is 10, so a match holds for many
// frames, and elpasedTime lets just the first one speak. The match is exact, so a milestone needs
// a frame within its own second. Unlike the display, the sum does not wrap after a day, so lines
// do not repeat.
void Stopwatch_SpeakParts::Say(nanoseconds span) {
    const std::int64_t elapsed = duration_cast<std::chrono::seconds>(span).count();
    std::function<void()> hide = [] {
        if (StopwatchManager* screen = StopwatchManager::instance()) {
            screen->DeactivateDialogueBox();
        }
    };
    for (const Speaker& speaker : speakers) {
        if (elapsed != speaker.seconds || elapsed == elpasedTime.Get()) {
            continue;
        }
        elpasedTime = elapsed;
        switch (speaker.serifuType) {
            case Speaker::Serifu::Second:
                PlayElapsed10Seconds(hide);
                break;
            case Speaker::Serifu::Minute:
                PlayElapsed1Minutes(hide);
                break;
            case Speaker::Serifu::Hour:
                PlayElapsed1Hour(hide);
                break;
            case Speaker::Serifu::Limit:
                PlayElapsed23Hour59Minutes59Seconds(hide);
                break;
        }
    }
}

// ---- The runner.

void StopwatchRunner::OnCreate() {
    instance_ = Ref<StopwatchRunner>(this);
    Watch();
}

void StopwatchRunner::OnDestroy() {
    if (instance_.Get().Get() == this) {
        instance_ = Ref<StopwatchRunner>();
    }
}

// Begins a fresh count. The sum and the watch must both be at zero before the routine starts,
// since it takes its own last reading as zero.
void StopwatchRunner::Run() {
    Saved::SetStartTime(foundation::LocalNow());
    timeSpan = nanoseconds(0);
    Stopwatch_SpeakParts::elpasedTime = 0;
    Watch().Restart();
    if (StopwatchRunner* runner = instance()) {
        // An older loop still waiting for its frame would add the same time to timeSpan again, so
        // it is ended first.
        runner->StopAllRoutines();
        runner->StartRoutine(runner->RunningStopwatch());
    }
}

// Continues from the stored span while the watch itself starts at zero: with 12.3 s stored and 2 s
// on the watch, timeSpan reaches 14.3 s.
void StopwatchRunner::Resume() {
    timeSpan = duration_cast<nanoseconds>(Saved::ElapsedTime());
    Stopwatch_SpeakParts::elpasedTime = 0;
    Watch().Restart();
    if (StopwatchRunner* runner = instance()) {
        runner->StopAllRoutines();
        runner->StartRoutine(runner->RunningStopwatch());
    }
}

// Saves timeSpan as the last frame left it, cut to whole milliseconds. The routine is not
// cancelled; it sees isRunning false at its next check and ends. The not-cleared flag sends the
// next start to Resume.
void StopwatchRunner::Stop() {
    Watch().Stop();
    isRunning = false;
    Saved::SetIsStopwatchNotCleared(true);
    Saved::SetIsStopwatchRunning(false);
    Saved::SetElapsedTime(duration_cast<std::chrono::milliseconds>(timeSpan.Get()));
}

void StopwatchRunner::Clear() {
    Watch().Reset();
}

void StopwatchRunner::Back() {
    timeSpan = nanoseconds(0);
}

void StopwatchRunner::Reserialize() {
    timeSpan = duration_cast<nanoseconds>(Saved::ElapsedTime());
    if (StopwatchRunner* runner = instance(); runner && runner->text) {
        runner->text->SetValue(timeSpan);
    }
}

Routine StopwatchRunner::RunningStopwatch() {
    isRunning = true;
    Saved::SetIsStopwatchRunning(true);
    nanoseconds last{0};
    while (isRunning) {
        const nanoseconds reading = Watch().Elapsed();
        // Adds only the progress since the last frame, so the base set by Resume is kept: from 5
        // s, readings of 0.1 s and 0.3 s give 5.1 s and 5.3 s. The sum is updated before the
        // digits and lines are served, so both work from the same value.
        timeSpan = timeSpan.Get() + (reading - last);
        last = reading;
        if (text) {
            text->SetValue(timeSpan);
        }
        if (Stopwatch_SpeakParts* lines = Stopwatch_SpeakParts::instance()) {
            lines->Say(timeSpan);
        }
        co_await NextFrame();
    }
}

// ---- The screen.

void StopwatchManager::OnCreate() {
    instance_ = Ref<StopwatchManager>(this);
}

void StopwatchManager::OnDestroy() {
    // Leaving in mid-run skips StopStopwatch, so the block on the back key is lifted here;
    // otherwise it would outlast the screen.
    if (StopwatchRunner::isRunning) {
        BlockBackKey(false);
    }
    if (instance_.Get().Get() == this) {
        instance_ = Ref<StopwatchManager>();
    }
}

void StopwatchManager::OnStart() {
    // A run stopped during an earlier visit is never resumed.
    Saved::SetIsStopwatchNotCleared(false);
    for (const auto& button : {buttonStart, buttonStop, buttonClear}) {
        if (button) {
            button->Object().SetActive(false);
        }
    }
    if (buttonStart2) {
        buttonStart2->Object().SetActive(true);
    }
    if (text) {
        text->SetValue(nanoseconds(0));
    }
    Stopwatch_SpeakParts::PlayStart([] {
        if (StopwatchManager* screen = instance()) {
            screen->DeactivateDialogueBox();
        }
    });
}

void StopwatchManager::OnQuit() {
    StopwatchRunner::Stop();
}

void StopwatchManager::StartStopwatch() {
    Saved::SetIsStopwatchRunning(true);
    foundation::PlaySoundEffect(SE::START_STOPWATCH);
    ShowStopButton();
    // True after a stop and false after a clear or on a new visit, so start, stop, start goes on
    // counting, while start, stop, clear, start begins at zero.
    if (Saved::isStopwatchNotCleared()) {
        StopwatchRunner::Resume();
    } else {
        StopwatchRunner::Run();
    }
    BlockBackKey(true);
}

void StopwatchManager::StopStopwatch() {
    foundation::PlaySoundEffect(SE::END_STOPWATCH);
    Stopwatch_SpeakParts::PlayStop([] {
        if (StopwatchManager* screen = instance()) {
            screen->DeactivateDialogueBox();
        }
    });
    StopwatchRunner::Stop();
    HideStopButton();
    BlockBackKey(false);
}

// timeSpan is left alone here: with the flag off, the next start goes through Run, which zeroes
// it. The buttons stay as they are.
void StopwatchManager::ClearStopwatch() {
    Saved::SetIsStopwatchNotCleared(false);
    Saved::SetElapsedTime(std::chrono::milliseconds(0));
    StopwatchRunner::Clear();
    if (text) {
        text->SetValue(nanoseconds(0));
    }
}

void StopwatchManager::ShowStopButton() {
    for (const auto& button : {buttonStart, buttonStart2, buttonClear, buttonBack}) {
        if (button) {
            button->Object().SetActive(false);
        }
    }
    if (buttonStop) {
        buttonStop->Object().SetActive(true);
    }
}

void StopwatchManager::HideStopButton() {
    for (const auto& button : {buttonStart, buttonClear, buttonBack}) {
        if (button) {
            button->Object().SetActive(true);
        }
    }
    if (buttonStop) {
        buttonStop->Object().SetActive(false);
    }
}

void StopwatchManager::DeactivateDialogueBox() {
    if (Stopwatch_SpeakParts* lines = Stopwatch_SpeakParts::instance(); lines && lines->dialogueBox) {
        lines->dialogueBox->Hide(false);
    }
}

void StopwatchManager::OnClick_Back() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    StopwatchRunner::Back();
    foundation::StackSceneManager::BackScene();
}

}  // namespace lark::alarms
