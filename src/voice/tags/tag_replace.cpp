/*
 * Replaces the tags in voice lines with values such as the user's name, the date and the timer,
 * for speech and for displayed text. ReplaceToVoiceText turns a phrase's tag into pieces to speak,
 * ReplaceTag and ReplaceAllTags substitute tags inside a text, and ConvertToPlainText joins a
 * line's phrases into one string. LarkTagReplace tries its own tags first and leaves the others to
 * BaseTagReplace when speaking. Values come from Facts(), FindInformation and the clock, and
 * translations from the ReplaceVoice list. InitializeMe must run before PlaySpeakPart can use this
 * processor.
 */
#include "voice/tags/tag_replace.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/play_speak_part.h"
#include "voice/tags/information.h"
#include "voice/tags/line_facts.h"
#include "voice/tags/replace_voice.h"
#include "voice/voice_services.h"

namespace lark::voice {

namespace {

constexpr int kDurationParams = 5;
constexpr int kDateParams = 2;
constexpr int kHoursPerHalfDay = 12;
constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600;

// Both weekday tables start with Sunday at index 0, because they are indexed with the number of
// DayOfWeek().
const char* const kWeekdayKanji[] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const kEnglishWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
const char* const kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

DateTime LocalNow() {
    const device::Device& device = Engine().Device();
    const Instant now = device.clock->Now();
    // Without a time zone the hour and the date are those of UTC.
    return device.timeZone ? device.timeZone->ToLocal(now) : DateTime::FromUtcInstant(now);
}

// Nearest whole number, halves to even.
long long RoundEven(double value) {
    // nearbyint follows the current rounding mode, which by default gives 2 for 2.5 and 4 for 3.5.
    return static_cast<long long>(std::nearbyint(value));
}

// Zero and negative values give an empty piece, so an hour count of 0 is left unspoken instead of
// being read as "0時間".
std::string Piece(long long value, const char* unit) {
    return value > 0 ? std::to_string(value) + unit : std::string();
}

// Only an exact 0 becomes the ZERO text; a negative value, as from a timer that has passed, is
// written with its sign.
std::string ZeroOr(long long value) {
    return value == 0 ? std::string(LarkTagReplace::ZERO) : std::to_string(value);
}

std::string TwoDigits(int value) {
    return fmt::format("{:02d}", value);
}

std::array<int, 3> Stopwatch() {
    auto shown = Facts().StopwatchShown();
    if (!shown) {
        // There is no value to fall back on here, so callers that use a stopwatch tag must be
        // ready for this exception.
        throw std::runtime_error("the stopwatch is not on screen");
    }
    return *shown;
}

double RemainingSecondsOrThrow() {
    auto remaining = Facts().TimerRemainingSeconds();
    if (!remaining) {
        throw std::runtime_error("there is no timer");
    }
    return *remaining;
}

std::string NameForSpeech() {
    LineFacts& facts = Facts();
    const std::string honorific = facts.JapaneseSuffix(facts.Suffix());
    // The accent is registered before the text is returned, so that the entry is requested before
    // the name can be spoken. It is given the spoken form of the honorific, the same one that is
    // appended to the name: the key "Kun" gives "くん" in both places.
    facts.ApplyAccent(facts.UserName(), honorific, LineFacts::kSavedAccent);
    return facts.UserName() + honorific;
}

}  // namespace

// Reads the pattern from left to right, where the length of a run of equal letters chooses the
// form. For 5 March 2024, "yyyy/MM/dd" gives "2024/03/05" and "MMM d" gives "Mar 5" in English or
// "3月 5" in Japanese. Any culture that does not start with "ja" is written in English. The month
// must be 1 to 12, since it indexes the table of names.
std::string FormatDate(const DateTime& date, const std::string& pattern, const std::string& culture) {
    const bool japanese = text::StartsWith(culture, "ja");
    const int weekday = static_cast<int>(date.DayOfWeek());
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // Text in quotes is copied without its quotes, so its letters are not read as date
            // parts. A quote that is never closed takes the rest of the pattern.
            out += pattern.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? pattern.size() : close + 1;
            continue;
        }
        // The escaped character is copied even if it is a pattern letter. A backslash at the very
        // end has nothing to escape and is copied itself by the default case.
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        switch (c) {
            case 'y':
                // One or two letters give the last two digits, so 2005 becomes "05". Longer runs
                // pad with zeros to the length of the run: "yyyy" turns 987 into "0987".
                out += run <= 2 ? TwoDigits(date.year % 100) : fmt::format("{:0{}d}", date.year, run);
                break;
            case 'M':
                if (run <= 2) {
                    out += run == 1 ? std::to_string(date.month) : TwoDigits(date.month);
                } else if (japanese) {
                    out += std::to_string(date.month) + "月";
                } else {
                    const std::string name = kEnglishMonths[date.month - 1];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (run <= 2) {
                    out += run == 1 ? std::to_string(date.day) : TwoDigits(date.day);
                } else if (japanese) {
                    // For a Tuesday, three letters give "火" and four or more give "火曜日".
                    out += std::string(kWeekdayKanji[weekday]) + (run == 3 ? "" : "曜日");
                } else {
                    const std::string name = kEnglishWeekdays[weekday];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H':
                out += run == 1 ? std::to_string(date.hour) : TwoDigits(date.hour);
                break;
            case 'h': {
                // The remainder is 0 at midnight and at noon, which a 12-hour clock shows as 12;
                // 13 becomes 1.
                const int twelve =
                    date.hour % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : date.hour % kHoursPerHalfDay;
                out += run == 1 ? std::to_string(twelve) : TwoDigits(twelve);
                break;
            }
            case 'm':
                out += run == 1 ? std::to_string(date.minute) : TwoDigits(date.minute);
                break;
            case 's':
                out += run == 1 ? std::to_string(date.second) : TwoDigits(date.second);
                break;
            case 't':
                if (japanese) {
                    out += date.hour < kHoursPerHalfDay ? "午前" : "午後";
                } else {
                    // A single letter gives "A" or "P". The Japanese words above are not
                    // shortened, because cutting them by bytes would split a character.
                    out +=
                        std::string(date.hour < kHoursPerHalfDay ? "AM" : "PM").substr(0, run == 1 ? 1 : 2);
                }
                break;
            default:
                // Everything else is copied byte by byte, which also carries multi-byte UTF-8
                // characters through unchanged.
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

DateTime BaseTagReplace::SelectDateTime() {
    // A date that has been selected takes the place of the clock for the tags that read it from
    // here.
    if (!_selectDateTime) {
        return LocalNow();
    }
    return *_selectDateTime;
}

std::string BaseTagReplace::DayOfWeekToString(Weekday day) {
    return DayOfWeekToString(static_cast<int>(day));
}

std::string BaseTagReplace::DayOfWeekToString(int day) {
    if (day < 0 || day > static_cast<int>(Weekday::Saturday)) {
        throw std::out_of_range("dayofweek");
    }
    // Gives the single character, such as "火"; callers append "曜日" where they need the full word.
    return kWeekdayKanji[day];
}

std::string BaseTagReplace::Translate(const std::string& value) {
    const LanguageType menu =
        Facts().Menu() == MenuLanguage::English ? LanguageType::English : LanguageType::Japanese;
    // Only words in the recorded list have a result. With the Japanese menu a listed word comes
    // back as itself, and an unlisted one gives an empty string in either language.
    return ReplaceVoice::Instance().Translator(value, LanguageType::Japanese, menu).value_or(std::string());
}

// The pieces may be tags again: "{hour}" at 15:00 gives "{ampm}" and "{hour_12h}", which become
// "午後" and "3時" when they are passed in themselves. A caller therefore has to resolve the result
// again until no known tag is left.
std::vector<std::string> BaseTagReplace::ReplaceToVoiceText(const std::string& tag,
                                                            const std::string& originalFullText) {
    const DateTime now = SelectDateTime();
    if (tag == "{month_day}") {
        return {"{month}", "{day}"};
    }
    if (tag == "{month_day_dayofweek}") {
        return {"{month}", "{day}", "{dayofweek}"};
    }
    if (tag == "{ampm}") {
        return {now.hour > kHoursPerHalfDay - 1 ? "午後" : "午前"};
    }
    if (tag == "{dayofweek}") {
        return {DayOfWeekToString(now.DayOfWeek()) + "曜日"};
    }
    if (tag == "{hour_12h}") {
        // The remainder is used as it is, so noon and midnight are both "0時", unlike the 'h' of
        // FormatDate, which gives 12.
        return {std::to_string(now.hour % kHoursPerHalfDay) + "時"};
    }
    if (tag == "{alarm_repeat}") {
        // With no alarm information the error is logged and the phrase still speaks, as "0分後に".
        int minutes = 0;
        if (IAlarmInformation* alarm = FindInformation::alarmInformationImplementation()) {
            minutes = alarm->GetRepeatAlarmMinutes();
        } else {
            log::Error(
                "BaseTagReplace.ReplaceToVoiceText - No implementation for InformationI to get name and "
                "suffix");
        }
        return {std::to_string(minutes) + "分後に"};
    }
    if (tag == "{Pieces}") {
        return {std::to_string(pieces) + "個"};
    }
    if (tag == "{denominator}") {
        return {std::to_string(denominator)};
    }
    if (tag == "{numerator}") {
        return {std::to_string(numerator)};
    }
    if (tag == "{cf_level}") {
        return {std::to_string(cognitionLevel)};
    }
    // An untagged phrase speaks its own text, as one tagged "{ttsscript}" does.
    if (tag == "{ttsscript}" || tag.empty()) {
        return {originalFullText};
    }
    if (tag == "{name}" || tag == "{age}") {
        IInformation* information = FindInformation::informationImplementation();
        if (information == nullptr) {
            log::Error(
                "BaseTagReplace.ReplaceToVoiceText - No implementation for InformationI to get name and "
                "suffix");
            // This is one empty piece, not an empty list, so a caller that reads the first element
            // finds one.
            return {""};
        }
        return {tag == "{name}" ? information->GetUserNameAndSuffix() : information->GetUserAge()};
    }
    if (tag == "{hour}") {
        return {"{ampm}", "{hour_12h}"};
    }
    if (tag == "{year}") {
        return {std::to_string(now.year) + "年"};
    }
    if (tag == "{month}") {
        return {std::to_string(now.month) + "月"};
    }
    if (tag == "{day}") {
        return {std::to_string(now.day) + "日"};
    }
    if (tag == "{min}") {
        return {std::to_string(now.minute) + "分"};
    }
    // A tag that matches nothing comes back as the only piece, so it can be recognised as
    // unresolved.
    return {tag};
}

// Combined tags are resolved here in one step and joined with spaces, in contrast to the pieces of
// ReplaceToVoiceText: at 15:05 "{hour_min}" gives "午後 3時 5分". An unknown tag is returned
// unchanged, which is how ReplaceAllTags tells that nothing was replaced.
std::string BaseTagReplace::ReplaceToPlaneText(const std::string& match) {
    const DateTime now = SelectDateTime();
    const std::string ampm = now.hour > kHoursPerHalfDay - 1 ? "午後" : "午前";
    const std::string hour12 = std::to_string(now.hour % kHoursPerHalfDay) + "時";
    const std::string weekday = DayOfWeekToString(now.DayOfWeek()) + "曜日";
    const std::string month = std::to_string(now.month) + "月";
    const std::string day = std::to_string(now.day) + "日";
    const std::string minute = std::to_string(now.minute) + "分";
    if (match == "{month}")
        return month;
    if (match == "{day}")
        return day;
    if (match == "{month_day}")
        return month + " " + day;
    if (match == "{ampm}")
        return ampm;
    if (match == "{dayofweek}")
        return weekday;
    if (match == "{month_day_dayofweek}")
        return month + " " + day + " " + weekday;
    if (match == "{hour}")
        return ampm + " " + hour12;
    if (match == "{hour_12h}")
        return hour12;
    if (match == "{min}")
        return minute;
    if (match == "{hour_min}")
        return ampm + " " + hour12 + " " + minute;
    if (match == "{alarm_repeat}") {
        IAlarmInformation* alarm = FindInformation::alarmInformationImplementation();
        return std::to_string(alarm ? alarm->GetRepeatAlarmMinutes() : 0) + "分後に";
    }
    if (match == "{Pieces}")
        return std::to_string(pieces) + "個";
    if (match == "{denominator}")
        return std::to_string(denominator);
    if (match == "{numerator}")
        return std::to_string(numerator);
    if (match == "{cf_level}")
        return std::to_string(cognitionLevel);
    if (match == "{name}") {
        IInformation* information = FindInformation::informationImplementation();
        return information ? information->GetUserNameAndSuffix() : std::string();
    }
    return match;
}

// Copies the text between tags and replaces each tag once. A value that itself contains braces is
// not expanded again, because the search goes on behind the closing brace in the input.
std::string BaseTagReplace::ReplaceAllTags(const std::string& input) {
    const bool translate = Facts().Menu() != MenuLanguage::Japanese;
    std::string out;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::size_t open = input.find('{', at);
        // ".+?": at least one character before the closing brace.
        const std::size_t close = open == std::string::npos ? open : input.find('}', open + 2);
        if (open == std::string::npos || close == std::string::npos) {
            // Without a complete pair the remainder is copied as it stands, including a lone
            // opening brace.
            out += input.substr(at);
            break;
        }
        out += input.substr(at, open - at);
        const std::string match = input.substr(open, close - open + 1);
        std::string value = ReplaceToPlaneText(match);
        // The whole value has to be an entry of the recorded list; "3月 5日" is not put together
        // from "3月" and "5日". Without an entry the Japanese value stays. Tags that were not
        // replaced are left out, which spares a pointless lookup and its warning.
        if (translate && value != match) {
            if (auto english = ReplaceVoice::Instance().Find(value, LanguageType::Japanese)) {
                log::Info("BaseTagReplace.ReplaceAllTags - {} => {}", value, english->english);
                value = english->english;
            }
        }
        out += value;
        at = close + 1;
    }
    return out;
}

void LarkTagReplace::InitializeMe() {
    // Makes repeated calls harmless: if a LarkTagReplace is already installed, it is kept and the
    // content services are not installed again. A null pointer or another kind of processor fails
    // the cast and is replaced.
    if (dynamic_cast<LarkTagReplace*>(PlaySpeakPart::TagReplace().get()) != nullptr) {
        return;
    }
    PlaySpeakPart::SetTagReplace(std::make_shared<LarkTagReplace>());
    // The start-up installs the processor before the first character is initialised: the engine
    // and the catalogue are then ready for content delivery too.
    InstallContentServices();
}

std::vector<std::string> LarkTagReplace::ReplaceToVoiceText(const std::string& tag,
                                                            const std::string& originalFullText) {
    LineFacts& facts = Facts();
    // Stays unset when the tag is not one of these. That differs from an empty piece, which is a
    // valid answer meaning silence and must not fall through to the base class.
    std::optional<std::string> piece;
    if (tag == Name) {
        piece = NameForSpeech();
    } else if (tag == Age) {
        piece = std::to_string(facts.Age()) + "歳";
    } else if (tag == NextAge) {
        piece = std::to_string(facts.Age() + 1) + "歳";
    } else if (tag == BirthdayYear) {
        piece = std::to_string(facts.UserBirthday().year) + "年";
    } else if (tag == BirthdayMonth) {
        piece = std::to_string(facts.UserBirthday().month) + "月";
    } else if (tag == BirthdayDay) {
        piece = std::to_string(facts.UserBirthday().day) + "日";
    } else if (tag == Elapsed_day) {
        piece = std::to_string(facts.ElapsedDay()) + "日目";
    } else if (tag == Confi_hour || tag == Confi_min || tag == Confi_sec) {
        const auto setting = facts.TimerSetting();
        // A setting of 0:10:30 gives an empty piece for the hours, then "10分" and "30秒", so the
        // three tags in a row speak only the units in use.
        piece = tag == Confi_hour  ? Piece(setting[0], "時間")
                : tag == Confi_min ? Piece(setting[1], "分")
                                   : Piece(setting[2], "秒");
    } else if (tag == Remain_hour || tag == Remain_min || tag == Remain_sec) {
        const char* unit = tag == Remain_hour ? "時間" : tag == Remain_min ? "分" : "秒";
        if (auto remaining = facts.TimerRemainingSeconds()) {
            const double per = tag == Remain_hour  ? kSecondsPerHour
                               : tag == Remain_min ? kSecondsPerMinute
                                                   : 1;
            // Each unit expresses the whole remaining time, not the part left over from the larger
            // unit. With 5400 seconds left, the hour tag gives 1.5 rounded to "2時間", the minute
            // tag "90分" and the second tag "5400秒". Once the timer has passed, a value that rounds
            // to zero or below gives an empty piece.
            piece = Piece(RoundEven(*remaining / per), unit);
        } else {
            // Without a timer the line is still spoken with a zero, whereas ReplaceTag throws in
            // the same case.
            piece = std::string("0") + unit;
        }
    } else if (tag == Elapsed_hour || tag == Elapsed_min || tag == Elapsed_sec) {
        const auto shown = Stopwatch();
        if (tag == Elapsed_hour) {
            piece = Piece(shown[0], "時間");
        } else if (tag == Elapsed_min) {
            piece = Piece(shown[1], "分");
        } else {
            // Zero seconds are spoken only when there is nothing else to say: 0:05:00 gives an
            // empty piece here, but 0:00:00 gives "0秒", so a stopwatch at zero is not silent.
            piece = shown[2] > 0 || (shown[0] <= 0 && shown[1] <= 0) ? std::to_string(shown[2]) + "秒" : "";
        }
    } else if (tag == Year || tag == Month || tag == Day || tag == Week || tag == Hour || tag == Min ||
               tag == Sec) {
        // These tags follow the selected date if there is one, and the hour is spoken on the
        // 24-hour clock.
        const DateTime now = SelectDateTime();
        static const char* const kWeekdays[] = {"日曜日", "月曜日", "火曜日", "水曜日",
                                                "木曜日", "金曜日", "土曜日"};
        piece = tag == Year    ? std::to_string(now.year) + "年"
                : tag == Month ? std::to_string(now.month) + "月"
                : tag == Day   ? std::to_string(now.day) + "日"
                : tag == Week  ? std::string(kWeekdays[static_cast<int>(now.DayOfWeek())])
                : tag == Hour  ? std::to_string(now.hour) + "時"
                : tag == Min   ? std::to_string(now.minute) + "分"
                               : std::to_string(now.second) + "秒";
    }
    if (piece) {
        return {*piece};
    }
    return BaseTagReplace::ReplaceToVoiceText(tag, originalFullText);
}

// Replaces every occurrence of one tag. The values carry no Japanese units, since the text around
// the tag is expected to supply them; only durations and dates take their wording from param. A
// tag without a value here leaves the input as it is.
std::string LarkTagReplace::ReplaceTag(const std::string& input, const std::string& tag,
                                       const std::vector<std::string>& param) {
    // Leaving early matters beyond speed: without it, a text lacking the tag could still register
    // an accent or throw because no timer or stopwatch is on show.
    if (tag.empty() || !text::Contains(input, tag)) {
        return input;
    }
    LineFacts& facts = Facts();
    std::optional<std::string> value;
    if (tag == Name) {
        // The key is written in lower case behind a hyphen, so a name with "Kun" ends in "-kun".
        // Lowering touches ASCII only and leaves a free Japanese text as it is. Without an
        // honorific the hyphen is dropped too.
        const std::string suffix = text::AsciiLower(facts.Suffix());
        facts.ApplyAccent(facts.UserName(), suffix, LineFacts::kSavedAccent);
        value = suffix.empty() ? facts.UserName() : facts.UserName() + "-" + suffix;
    } else if (tag == Age) {
        value = std::to_string(facts.Age());
    } else if (tag == NextAge) {
        value = std::to_string(facts.Age() + 1);
    } else if (tag == Elapsed_day) {
        value = std::to_string(facts.ElapsedDay());
    } else if (tag == Confi_hour || tag == Confi_min || tag == Confi_sec) {
        const auto setting = facts.TimerSetting();
        value = ZeroOr(setting[tag == Confi_hour ? 0 : tag == Confi_min ? 1 : 2]);
    } else if (tag == Remain_hour || tag == Remain_min || tag == Remain_sec) {
        const double per = tag == Remain_hour ? kSecondsPerHour : tag == Remain_min ? kSecondsPerMinute : 1;
        // The total is divided by the unit, as in speech, so 90 seconds give 2 for the minutes. A
        // timer that passed 90 seconds ago gives -2.
        value = ZeroOr(RoundEven(RemainingSecondsOrThrow() / per));
    } else if (tag == Elapsed_hour || tag == Elapsed_min || tag == Elapsed_sec) {
        const auto shown = Stopwatch();
        value = ZeroOr(shown[tag == Elapsed_hour ? 0 : tag == Elapsed_min ? 1 : 2]);
    } else if (tag == Hour || tag == Min || tag == Sec) {
        // The clock is read directly, so a selected date has no effect on these tags, unlike in
        // ReplaceToVoiceText.
        const DateTime now = LocalNow();
        value = TwoDigits(tag == Hour ? now.hour : tag == Min ? now.minute : now.second);
    } else if (tag == Confi_Timer) {
        const auto setting = facts.TimerSetting();
        value = GetStopwatchStoppedTimeOrTimerSettedTime(setting[0], setting[1], setting[2], param);
    } else if (tag == Elapsed_time) {
        const auto shown = Stopwatch();
        value = GetStopwatchStoppedTimeOrTimerSettedTime(shown[0], shown[1], shown[2], param);
    } else if (tag == Birthday || tag == Today) {
        // Both entries are read below, the pattern first and the culture second, so the size has
        // to be checked before.
        if (param.size() < kDateParams) {
            throw std::invalid_argument(fmt::format("{} needs a date pattern and a culture", tag));
        }
        DateTime date;
        if (tag == Birthday) {
            const auto birthday = facts.UserBirthday();
            // A birthday of all zeros becomes 1 January of year 1. Keeping the month within 1 to
            // 12 also keeps FormatDate inside its table of month names.
            date = DateTime{std::max(birthday.year, 1), std::clamp(birthday.month, 1, 12),
                            std::clamp(birthday.day, 1, 31)};
        } else {
            date = LocalNow();
        }
        value = FormatDate(date, param[0], param[1]);
    }
    if (!value) {
        return input;
    }
    return text::ReplaceAll(input, tag, *value);
}

// The parameters are the units for hours, minutes and seconds, then the separator, then the one
// before the last item. With "h", "m", "s", ", " and " and ", 1:02:03 becomes "1h, 2m and 3s" and
// 1:00:03 becomes "1h and 3s". A duration of zero gives an empty string.
std::string LarkTagReplace::GetStopwatchStoppedTimeOrTimerSettedTime(int hours, int minutes, int seconds,
                                                                     const std::vector<std::string>& param) {
    if (param.size() < kDurationParams) {
        throw std::invalid_argument("a duration needs three units, a separator and a last separator");
    }
    std::vector<std::string> items;
    if (hours > 0) {
        items.push_back(std::to_string(hours) + param[0]);
    }
    if (minutes > 0) {
        items.push_back(std::to_string(minutes) + param[1]);
    }
    if (seconds > 0) {
        items.push_back(std::to_string(seconds) + param[2]);
    }
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += items[i];
        // The second to last item is followed by the last separator, so two items use only that
        // one and a single item uses none. This test must come before the next, which is true for
        // the same item.
        if (i + 2 == items.size()) {
            out += param[4];
        } else if (i + 1 < items.size()) {
            out += param[3];
        }
    }
    return out;
}

// Appends the value of a profile tag to the text being built, and nothing for a tag outside this
// chain. The name is written with its spoken honorific, but without registering an accent, since
// this text is for reading.
void LarkTagReplace::GetStringFromTag(const std::string& tag, std::string& builder) {
    LineFacts& facts = Facts();
    if (tag == Name) {
        builder += facts.UserName() + facts.JapaneseSuffix(facts.Suffix());
    } else if (tag == Age) {
        builder += std::to_string(facts.Age()) + "歳";
    } else if (tag == NextAge) {
        builder += std::to_string(facts.Age() + 1) + "歳";
    } else if (tag == BirthdayYear) {
        builder += std::to_string(facts.UserBirthday().year) + "年";
    } else if (tag == BirthdayMonth) {
        builder += std::to_string(facts.UserBirthday().month) + "月";
    } else if (tag == BirthdayDay) {
        builder += std::to_string(facts.UserBirthday().day) + "日";
    } else if (tag == Elapsed_day) {
        builder += std::to_string(facts.ElapsedDay()) + "日目";
    }
}

std::string LarkTagReplace::ConvertToPlainText(const SpeakPart& speakPart) {
    const bool english = Facts().Subtitles() == JimakuHyouji::Eigo;
    // Returns a copy, which lets the loop below cut pieces out of the text without changing the
    // phrase. Every setting other than English, none included, uses the Japanese text.
    auto textOf = [english](const Phrase& phrase) { return english ? phrase.localizetext : phrase.text; };
    // A single phrase without a value tag is returned untouched: braces in its text stay, even for
    // a voice phrase, whereas the loop below would cut them out.
    if (!speakPart.continueSpeakPart && speakPart.phrazeList.size() == 1 && speakPart.phrazeList[0] &&
        (speakPart.phrazeList[0]->tag.empty() || speakPart.phrazeList[0]->tag == TTSSCRIPT)) {
        return textOf(*speakPart.phrazeList[0]);
    }
    std::string output;
    std::vector<const SpeakPart*> seen;
    for (const SpeakPart* line = &speakPart; line; line = line->continueSpeakPart.get()) {
        // Lines are compared by address, so two different lines with equal text are both kept. The
        // check comes before the line's phrases are added, so no line contributes twice.
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) {
            break;  // a chain that leads back to itself ends here
        }
        seen.push_back(line);
        for (const auto& phrase : line->phrazeList) {
            if (!phrase) {
                continue;
            }
            std::string value = textOf(*phrase);
            if (phrase->tag.empty()) {
                if (phrase->type == PhraseType::Voice) {
                    // Each pass removes at least the opening brace, so the loop ends. The first
                    // closing brace counts, without nesting: "a{b{c}d}e" becomes "ad}e", and a
                    // closing brace without an opening one stays in the text.
                    for (std::size_t open = value.find('{'); open != std::string::npos;
                         open = value.find('{')) {
                        const std::size_t close = value.find('}', open);
                        // A brace without its partner takes the rest of the text with it.
                        value.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
                    }
                }
                output += value;
            } else if (phrase->tag == TTSSCRIPT) {
                output += value;
            } else {
                GetStringFromTag(phrase->tag, output);
            }
        }
    }
    return output;
}

// Collects the outermost bracketed parts; inner brackets stay in the collected text, so "{a{b}c}"
// gives the single result "a{b}c". The two bracket characters must differ, since with equal ones
// the closing branch is never reached and nothing is found.
std::vector<std::string> LarkTagReplace::GetTag(const std::string& inputText, char openBracket,
                                                char closeBracket, bool includeBracket) {
    std::vector<std::string> found;
    int depth = 0;
    std::string collected;
    for (char c : inputText) {
        if (c == openBracket) {
            if (depth > 0) {
                collected += c;
            }
            ++depth;
        } else if (c == closeBracket) {
            if (depth == 0) {
                log::Error(
                    "LarkTagReplace.GetTag -> You're trying to pop more items than what you've pushed. Make "
                    "sure to "
                    "balance between pushing '{}' and popping '{}'.",
                    openBracket, closeBracket);
                // One closing bracket too many discards the parts already found as well, so "{a}}"
                // gives an empty list.
                return {};
            }
            --depth;
            if (depth == 0) {
                found.push_back(includeBracket ? openBracket + collected + closeBracket : collected);
                // Must be emptied here, or the next part would begin with the text of this one.
                collected.clear();
            } else {
                collected += c;
            }
        } else if (depth > 0) {
            collected += c;
        }
    }
    // A part that is still open at the end is dropped without a message: "{a}{b" gives only "a".
    return found;
}

}  // namespace lark::voice
