#pragma once
// What voice lines read of the rest of the application: the user's profile, the subtitle and menu
// languages, the timer and stopwatch on show, and the accent registration of the user's name.
// The application installs the real facts at start; tests install their own. Without them a line
// reads the stored profile and settings, with no timer or stopwatch on show.
#include <array>
#include <optional>
#include <string>

namespace lark::voice {

// The subtitle setting: Japanese text, English text or none.
enum class JimakuHyouji : int { Nihongo = 0, Eigo = 1, Nashi = 2 };
// The menu language.
enum class MenuLanguage : int { Japanese = 0, English = 1 };

struct Birthday {
    int year = 0;
    int month = 0;
    int day = 0;
};

class LineFacts {
public:
    // The accent index that stands for the saved one.
    static constexpr int kSavedAccent = INT32_MIN;

    virtual ~LineFacts() = default;
    virtual std::string UserName() = 0;
    // The stored honorific key ("Kun", "Sama", "Chan", "San") or a free text; "" for none.
    virtual std::string Suffix() = 0;
    virtual int Age() = 0;
    virtual Birthday UserBirthday() = 0;
    virtual int ElapsedDay() = 0;
    virtual JimakuHyouji Subtitles() = 0;
    virtual MenuLanguage Menu() = 0;
    // The timer's chosen duration: hours, minutes, seconds.
    virtual std::array<int, 3> TimerSetting() = 0;
    // Seconds until the timer ends (negative once passed); nothing when there is no timer.
    virtual std::optional<double> TimerRemainingSeconds() = 0;
    // What the stopwatch shows: hours, minutes, seconds; nothing when it is not on screen.
    virtual std::optional<std::array<int, 3>> StopwatchShown() = 0;
    // Registers the reading of the name with its pitch accent in the speech engine's dictionary.
    virtual void ApplyAccent(const std::string& userName, const std::string& suffix, int accentIndex) = 0;
    // The honorific as spoken: "Kun" gives "くん", "Sama" "さま", "Chan" "ちゃん", "San" "さん";
    // any other text stays as it is.
    virtual std::string JapaneseSuffix(const std::string& englishSuffix);
    // The snooze minutes of the alarm that rings now.
    virtual int RepeatAlarmMinutes() { return 0; }
    // The costume the character wears (its bundle name); "" when unknown.
    virtual std::string ActiveCostume() { return {}; }
    // The culture of the device for dates ("ja-JP", "en-US").
    virtual std::string CultureName() { return "ja-JP"; }
};

// The installed facts, or the application's own (the stored profile and settings). Main thread.
LineFacts& Facts();
// Installs the facts for this run (null restores the default); the caller keeps them alive.
void SetFacts(LineFacts* facts);

}  // namespace lark::voice
