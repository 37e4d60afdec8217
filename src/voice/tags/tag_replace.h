#pragma once
// Tags in braces inside voice lines ("{name}", "{Remain_min}", "{month_day}") become live values:
// speech pieces for the speech engine, and values for English subtitles. The library's processor
// (BaseTagReplace) knows dates and times; the application's (LarkTagReplace) adds the user's
// profile, the timer and the stopwatch, and is installed at start.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_time.h"

namespace lark::voice {

class SpeakPart;

class ITagProcessor {
public:
    virtual ~ITagProcessor() = default;
    virtual std::string ReplaceSubTitle(const std::string& text) = 0;
    virtual std::string ReplaceAllTags(const std::string& text) = 0;
    // The plain text of one brace group.
    virtual std::string ReplaceToPlaneText(const std::string& match) = 0;
    // The speech pieces of a phrase's tag; a piece that starts with "{" is a tag again.
    virtual std::vector<std::string> ReplaceToVoiceText(const std::string& tag,
                                                        const std::string& originalFullText) = 0;
};

class BaseTagReplace : public ITagProcessor {
public:
    std::string ReplaceSubTitle(const std::string& text) override { return ReplaceAllTags(text); }
    std::string ReplaceAllTags(const std::string& text) override;
    std::string ReplaceToPlaneText(const std::string& match) override;
    std::vector<std::string> ReplaceToVoiceText(const std::string& tag,
                                                const std::string& originalFullText) override;

    void SetDateTime(DateTime dateTime) { _selectDateTime = dateTime; }
    void SetPieces(int value) { pieces = value; }
    void SetCognitionLevel(int level) { cognitionLevel = level; }
    void SetQuestionResult(int d, int n) {
        denominator = d;
        numerator = n;
    }
    // The date the date and time tags speak of: the one set, else the local time now.
    DateTime SelectDateTime();
    // 日 月 火 水 木 金 土 for Sunday to Saturday.
    static std::string DayOfWeekToString(Weekday day);
    static std::string DayOfWeekToString(int day);
    // The recorded word's text in the current menu language.
    std::string Translate(const std::string& text);

protected:
    std::optional<DateTime> _selectDateTime;
    int pieces = 0;
    int cognitionLevel = 0;
    int denominator = 0;
    int numerator = 0;
};

class LarkTagReplace final : public BaseTagReplace {
public:
    static constexpr const char* Name = "{name}";
    static constexpr const char* Age = "{age}";
    static constexpr const char* NextAge = "{next_age}";
    static constexpr const char* BirthdayYear = "{B_year}";
    static constexpr const char* BirthdayMonth = "{B_month}";
    static constexpr const char* BirthdayDay = "{B_day}";
    static constexpr const char* Elapsed_day = "{Elapsed_day}";
    static constexpr const char* Birthday = "{Birthday}";
    static constexpr const char* Confi_hour = "{Confi_hour}";
    static constexpr const char* Confi_min = "{Confi_min}";
    static constexpr const char* Confi_sec = "{Confi_sec}";
    static constexpr const char* Confi_Timer = "{Timer_Config}";
    static constexpr const char* Remain_hour = "{Remain_hour}";
    static constexpr const char* Remain_min = "{Remain_min}";
    static constexpr const char* Remain_sec = "{Remain_sec}";
    static constexpr const char* Elapsed_hour = "{Elapsed_hour}";
    static constexpr const char* Elapsed_min = "{Elapsed_min}";
    static constexpr const char* Elapsed_sec = "{Elapsed_sec}";
    static constexpr const char* Elapsed_time = "{Stopwatch_Elapsed_Time}";
    static constexpr const char* Year = "{year}";
    static constexpr const char* Month = "{month}";
    static constexpr const char* Week = "{week}";
    static constexpr const char* Day = "{day}";
    static constexpr const char* Hour = "{hour}";
    static constexpr const char* Min = "{min}";
    static constexpr const char* Sec = "{sec}";
    static constexpr const char* Today = "{Today}";
    static constexpr const char* TTSSCRIPT = "{ttsscript}";
    static constexpr const char* ZERO = "ZERO";

    // Installs a LarkTagReplace as the processor of every line, unless one is installed.
    static void InitializeMe();

    std::vector<std::string> ReplaceToVoiceText(const std::string& tag,
                                                const std::string& originalFullText) override;

    // input with every occurrence of tag replaced by its English subtitle value.
    static std::string ReplaceTag(const std::string& input, const std::string& tag,
                                  const std::vector<std::string>& param);
    // "1h, 2m and 3s" from the units, the separator and the last separator in param.
    static std::string GetStopwatchStoppedTimeOrTimerSettedTime(int hours, int minutes, int seconds,
                                                                const std::vector<std::string>& param);
    // The plain subtitle text of a line and the lines chained behind it.
    static std::string ConvertToPlainText(const SpeakPart& speakPart);
    static void GetStringFromTag(const std::string& tag, std::string& builder);
    // The bracketed parts of a text, outermost pairs only.
    static std::vector<std::string> GetTag(const std::string& inputText, char openBracket, char closeBracket,
                                           bool includeBracket);
};

// A date written with a pattern ("yyyy/MM/dd", "dddd, MMMM d") in a culture ("ja-JP", "en-US").
std::string FormatDate(const DateTime& date, const std::string& pattern, const std::string& culture);

}  // namespace lark::voice
