#pragma once
// The countdown timer: a duration set on three drums, a countdown that runs in its own object
// across scene loads, and the character announcing the time left at fixed marks, counting the last
// five seconds in the bubble and ending with the timer jingle.
//
// Announcements follow the display: the hours line at each whole ten minutes from one hour up,
// the minutes line at each whole ten minutes below, at 05:00 and at 01:00, and the counting line
// at 00:05. A mark skipped by a stalled frame is announced at the next tick; the value shown at the
// start never is. A countdown that runs out on its screen always plays the jingle and returns to
// idle, also when the counting line is missing or never ends.
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/dialogs/error_message.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/number_scroller.h"
#include "platform/core/date_time.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "stage/serifu/home_serifu_box.h"

namespace lark::alarms {

// Hours, minutes and seconds of the preset.
struct TimerPreset {
    int x = 0;
    int y = 0;
    int z = 0;
    int TotalSeconds() const { return x * 3600 + y * 60 + z; }
    friend bool operator==(const TimerPreset&, const TimerPreset&) = default;
};

class Timer;

// The digits: two places each for hours, minutes and seconds.
class Timer_Text final : public Component {
public:
    std::vector<Ref<ui::Text>> hour, minute, second;

    void SetValue(int hours, int minutes, int seconds);
    void SetHour(int value) { SetGroup(value, hour); }
    void SetMinute(int value) { SetGroup(value, minute); }
    void SetSecond(int value) { SetGroup(value, second); }
    // What the digits show, "01:02:03".
    std::string Shown() const;

private:
    static void SetGroup(int value, const std::vector<Ref<ui::Text>>& places);
};

class Timer_SpeakParts final : public Component {
public:
    static constexpr const char* timerset = "タイマーセット";
    static constexpr const char* timerstart = "タイマー開始";
    static constexpr const char* timerhour = "タイマー_hour";
    static constexpr const char* timermin = "タイマー_min";
    static constexpr const char* timersec = "タイマー_sec";
    static constexpr const char* timerstop = "タイマー終了";
    static constexpr double kCountStepSeconds = 1;

    static Timer_SpeakParts* instance() { return instance_.Get().Get(); }
    RoutineId TimerStopRoutine = 0;
    Ref<stage::Home_SerifuBox> dialogueBox;

    // Each says a random line of its group; onNotSaid runs when there is none, or it cannot be said.
    static void PlayTimerSet(std::function<void()> onCompleted);
    static void PlayTimerStart(std::function<void()> onCompleted);
    static void PlayRemainingHours(std::function<void()> onCompleted);
    static void PlayRemainingMinutes(std::function<void()> onCompleted);
    static void PlayRemainingSeconds(std::function<void()> onCompleted);
    static void PlayTimerStop(std::function<void()> onCompleted, std::function<void()> onNotSaid);

    // A line's text: the counting text (all of "[1]" to "[5]") counts in the bubble, any other is shown.
    void OnGeneratedScript(const std::string& text);
    void StopeCountRoutine();
    // The bracketed parts of a text, each once, in order of first appearance.
    static std::vector<std::string> CountingParts(const std::string& text);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Play(const char* key, std::function<void()> onCompleted,
                     std::function<void()> onNotSaid = {});
    stage::Home_SerifuBox* Box();
    Routine PlayTimerStopRoutine(std::string text);
    SubscriptionId listener_ = 0;
    static inline PerRun<Ref<Timer_SpeakParts>> instance_{};
};

class Timer_Error7Seconds final : public foundation::ErrorMessage {
public:
    void Open() override;
    void Close() override;
};

class Timer_Setting final : public foundation::BasicPanel {
public:
    // The preset for the whole run; the line tags read it.
    static inline PerRun<TimerPreset> scrollValue{};

    Ref<foundation::NumberScroller> scrollHour, scrollMinute, scrollSecond;
    Ref<Timer> timer;

    void OpenPanel() override;
    void ClosePanel() override;
    void SetScrollerNumber(int hour, int minute, int second);
    void OnClick_OK();
    void OnClick_Cancel();
};

// The running countdown, on an object of its own kept across scene loads.
class Timer_Instance final : public Component {
public:
    static constexpr const char* kObjectName = "Timer Instance";
    enum class Line { None, Hours, Minutes, Counting };

    static Timer_Instance* instance() { return instance_.Get().Get(); }
    Ref<Timer_Text> text;
    Ref<Timer> timer;
    int remainingHour = 0, remainingMinute = 0, remainingSecond = 0;
    bool isOnTimerScene = false;
    bool isPlayingTimerStopSound = false;

    static Timer_Instance& CreateTimerInstance(Ref<Timer_Text> text);
    static void DestroyInstance();
    // The end time less now; negative once passed. Needs no runner.
    static Milliseconds GetRemainingTime();
    static DateTime start();
    static DateTime end();
    // What to say when the display moves from lastShown to shown whole seconds left.
    static Line LineFor(int lastShown, int shown);

    void SetupAlarmText();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine Run();
    void Tick(int shown);
    int lastShown_ = 0;
    SubscriptionId sceneLoaded_ = 0;
    static inline PerRun<Ref<Timer_Instance>> instance_{};
};

class Timer final : public Component {
public:
    static constexpr double kMinimumSeconds = 6;
    // How long the counting line may go on after the end before the jingle cuts in.
    static constexpr double kEndGraceSeconds = 3;
    static constexpr const char* kJingleResource = "Sounds/jingle_timer";

    static Timer* instance() { return instance_.Get().Get(); }
    // The countdown in progress, or the last one, in local time.
    static inline PerRun<DateTime> startTime{};
    static inline PerRun<DateTime> endTime{};
    // The end as an instant: the remaining time is measured on it, so a change of the clock's
    // local offset moves nothing.
    static inline PerRun<Instant> endInstant{};

    Ref<foundation::LarkButton> startButton, settingButton, stopButton, backButton;
    Ref<Timer_Text> text;
    Ref<stage::Home_SerifuBox> dialogueBox;
    Ref<Timer_Setting> timerSetting;
    Ref<Timer_Error7Seconds> error7Seconds;
    // The digits and the start and setting buttons, hidden while the panel is open.
    Ref<SceneObject> mainUI;

    bool CheckIfTimerIsMoreThan7Seconds();
    void StartTimer();
    void StopTimer();
    void SetActiveStopButton(bool running);
    void SetActiveUI(bool active);
    void DeactivateDialogueBox();
    void BackToHomeScreen();
    void OnClick_Start();
    void OnClick_Stop();
    void OnClick_Setting();
    void OnClick_BackButton();

    // The runner reached zero on this screen.
    void OnCountdownEnded();
    // The counting line ended (or there was none): the jingle, then idle.
    void EndWithJingle();
    bool Running() const { return running_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    Routine EndGrace();
    bool running_ = false;
    bool endDone_ = false;
    RoutineId grace_ = 0;
    static inline PerRun<Ref<Timer>> instance_{};
};

}  // namespace lark::alarms

namespace lark::foundation::SaveData::Timer {

inline constexpr const char* KEY_START = "TIMER_START";
inline constexpr const char* KEY_END = "TIMER_END";
inline constexpr const char* KEY_NOTIFICATION = "THROW_NOTIFICATION";

void SetStartTime(const DateTime& value);
std::optional<DateTime> StartTime();
// Also stores 1 under THROW_NOTIFICATION.
void SetEndTime(const DateTime& value);
std::optional<DateTime> EndTime();
bool willShowNotification();

}  // namespace lark::foundation::SaveData::Timer
