#pragma once
// The stopwatch: Start, Stop and Clear like a hand stopwatch within one visit of the screen,
// measured on the device's monotonic clock and shown to the tenth of a second. The character says
// a line when the screen opens, when the stopwatch stops and at the configured milestones.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/widgets/lark_button.h"
#include "platform/core/date_time.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "stage/serifu/home_serifu_box.h"

namespace lark::alarms {

// Elapsed time on the device's monotonic clock, which never goes back.
class MonotonicStopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart();
    std::chrono::nanoseconds Elapsed() const;
    bool IsRunning() const { return running_; }

private:
    std::chrono::nanoseconds accumulated_{0};
    std::chrono::nanoseconds startedAt_{0};
    bool running_ = false;
};

class Stopwatch_Text final : public Component {
public:
    std::vector<Ref<ui::Text>> hour, minute, second;
    Ref<ui::Text> millisecond;

    int Hours() const { return hours_; }
    int Minutes() const { return minutes_; }
    int Seconds() const { return seconds_; }
    // Tenths of a second, 0 to 9.
    int Milliseconds() const { return tenths_; }
    void SetHours(int value);
    void SetMinutes(int value);
    void SetSeconds(int value);
    void SetMilliseconds(int value);

    // Redraws only the groups that changed; the hours start again at 00 after a day.
    void SetValue(std::chrono::nanoseconds span);
    static void SetImageSprite(int value, const std::vector<Ref<ui::Text>>& images);
    // What the display shows, "01:02:03.4".
    std::string Shown() const;
    int Redraws() const { return redraws_; }

private:
    int hours_ = 0, minutes_ = 0, seconds_ = 0, tenths_ = 0;
    int redraws_ = 0;
};

class Stopwatch_SpeakParts final : public Component {
public:
    static constexpr const char* stopwatchstart = "ストップウォッチ開始";
    static constexpr const char* stopwatchstop = "ストップウォッチ終了";
    static constexpr const char* stopwatch10sec = "ストップウォッチ_10sec";
    static constexpr const char* stopwatch1min = "ストップウォッチ_1min";
    static constexpr const char* stopwatch1h = "ストップウォッチ_1h";
    static constexpr const char* stopwatchlimit = "ストップウォッチ_limit";
    static constexpr const char* stopwatch10min = "ストップウォッチ_10min";
    static constexpr const char* stopwatch30min = "ストップウォッチ_30min";

    struct Speaker {
        enum class Serifu : int { Second = 0, Minute = 1, Hour = 2, Limit = 3 };
        int seconds = 0;
        Serifu serifuType = Serifu::Second;
    };

    static Stopwatch_SpeakParts* instance() { return instance_.Get().Get(); }
    // The whole second of the milestone said last in this run.
    static inline PerRun<std::int64_t> elpasedTime{0};

    std::vector<Speaker> speakers;
    Ref<stage::Home_SerifuBox> dialogueBox;

    void Say(std::chrono::nanoseconds span);
    void GenerateSerifuText(const std::string& text);

    static void PlayStart(std::function<void()> onCompleted);
    static void PlayStop(std::function<void()> onCompleted);
    static void PlayElapsed10Seconds(std::function<void()> onCompleted);
    static void PlayElapsed1Minutes(std::function<void()> onCompleted);
    static void PlayElapsed1Hour(std::function<void()> onCompleted);
    static void PlayElapsed23Hour59Minutes59Seconds(std::function<void()> onCompleted);
    static void PlayElapsed10Minutes(std::function<void()> onCompleted);
    static void PlayElapsed30Minutes(std::function<void()> onCompleted);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Play(const char* key, std::function<void()> onCompleted);
    stage::Home_SerifuBox* Box();
    SubscriptionId listener_ = 0;
    static inline PerRun<Ref<Stopwatch_SpeakParts>> instance_{};
};

class StopwatchRunner final : public Component {
public:
    static StopwatchRunner* instance() { return instance_.Get().Get(); }
    static inline PerRun<std::optional<MonotonicStopwatch>> stopwatch{};
    static inline PerRun<std::chrono::nanoseconds> timeSpan{};
    static inline PerRun<bool> isRunning{false};

    Ref<Stopwatch_Text> text;

    static void Run();
    static void Resume();
    static void Stop();
    static void Clear();
    static void Back();
    static void Reserialize();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine RunningStopwatch();
    static inline PerRun<Ref<StopwatchRunner>> instance_{};
};

class StopwatchManager final : public Component {
public:
    static StopwatchManager* instance() { return instance_.Get().Get(); }

    Ref<foundation::LarkButton> buttonStart, buttonStart2, buttonStop, buttonClear, buttonBack;
    Ref<Stopwatch_Text> text;

    void StartStopwatch();
    void StopStopwatch();
    void ClearStopwatch();
    void ShowStopButton();
    void HideStopButton();
    void DeactivateDialogueBox();
    void OnClick_Start() { StartStopwatch(); }
    void OnClick_Stop() { StopStopwatch(); }
    void OnClick_Clear() { ClearStopwatch(); }
    void OnClick_Back();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<StopwatchManager>> instance_{};
};

}  // namespace lark::alarms

namespace lark::foundation::SaveData::Stopwatch {

inline constexpr const char* KEY = "STOPWATCH_START_TIME";
inline constexpr const char* KEY_ELAPSED = "STOPWATCH_ELAPSED_TIME";
inline constexpr const char* IS_STOPWATCH_CLEARED = "IS_STOPWATCH_CLEARED";
inline constexpr const char* IS_STOPWATCH_RUNNING = "IS_STOPWATCH_RUNNING";

void SetStartTime(const DateTime& value);
// A span as stored: days, hours, minutes, seconds and milliseconds.
void SetElapsedTime(std::chrono::milliseconds span);
std::chrono::milliseconds ElapsedTime();
// The two flags lie under each other's key names, as stored copies have always had them.
bool isStopwatchRunning();
void SetIsStopwatchRunning(bool value);
bool isStopwatchNotCleared();
void SetIsStopwatchNotCleared(bool value);

}  // namespace lark::foundation::SaveData::Stopwatch
