/*
 * Writes the home screen's time and date texts and, in a second component, schedules the alarms
 * when the scene starts. HomeClock polls the local time on every update but formats text only when
 * the minute of the day differs from the one last written.
 */
#include "stage/home/home_clock.h"

#include <fmt/format.h>

#include <array>

#include "alarms/editor/alarm_settings.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/language_setting.h"

namespace lark::stage::home {
namespace {

namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

// Both day tables start with Sunday at index 0 and are indexed directly by DayOfWeek(), so their
// order must not change.
constexpr std::array<const char*, 7> kJapaneseDays = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::array<const char*, 7> kEnglishDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kEnglishMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Runs from 0 to 1439, for example 425 at 7:05, so the initial shownMinute of -1 matches no real
// time.
int MinuteOfDay(const DateTime& now) {
    return now.hour * 60 + now.minute;
}

}  // namespace

std::string HomeClock::TimeText(const DateTime& now) {
    return fmt::format("{}:{:02}", now.hour, now.minute);
}

std::string HomeClock::DateText(const DateTime& now, bool english) {
    const auto day = static_cast<std::size_t>(now.DayOfWeek());
    if (english) {
        // Months count from 1 and the table from 0, hence the - 1: month 1 gives "Jan".
        return fmt::format("{}, {} {}", kEnglishDays[day],
                           kEnglishMonths[static_cast<std::size_t>(now.month - 1)], now.day);
    }
    return fmt::format("{}月{}日（{}）", now.month, now.day, kJapaneseDays[day]);
}

void HomeClock::OnStart() {
    Write(foundation::LocalNow());
}

void HomeClock::OnUpdate() {
    const DateTime now = foundation::LocalNow();
    if (MinuteOfDay(now) != shownMinute) {
        Write(now);
    }
}

void HomeClock::Write(const DateTime& now) {
    // Remembered even when a text is unset, so an unbound clock does not format again on every
    // frame.
    shownMinute = MinuteOfDay(now);
    if (time) {
        time->text = TimeText(now);
    }
    if (date) {
        // The language is read at each write, so a changed setting shows from the next write on.
        date->text =
            DateText(now, LanguageSetting::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo));
    }
}

void HomeSceneStart::OnStart() {
    alarms::Alarm_Settings::ScheduleAllAlarms();
}

}  // namespace lark::stage::home
