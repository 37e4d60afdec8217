// Tags in voice lines and subtitles ("{name}", "{Remain_min}", "{month_day}"): a line's text is
// replaced for its subtitle and split into speech pieces with the user's name, a date and the timer
// values taken from the input too, and dates are written with a pattern from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <stdexcept>

#include "foundation/save_data/user_settings.h"
#include "platform/core/date_time.h"
#include "support/harness.h"
#include "voice/tags/tag_replace.h"

namespace {

constexpr std::size_t kMaxField = 64;
constexpr std::int64_t kLastTick = 315537897599999;  // 9999-12-31 23:59:59.999

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lark;
    using namespace lark::voice;
    namespace User = lark::foundation::SaveData::UserSettings;
    fuzz::Runtime();
    FuzzedDataProvider input(data, size);
    User::SetUserName(input.ConsumeRandomLengthString(kMaxField));
    User::SetAccentIndex(input.ConsumeIntegralInRange(-2, 40));
    User::SetBirthday_Year(input.ConsumeIntegralInRange(-1, 10000));
    User::SetBirthday_Month(input.ConsumeIntegralInRange(-1, 13));
    User::SetBirthday_Day(input.ConsumeIntegralInRange(-1, 32));
    const DateTime date = DateTime::FromTicks(input.ConsumeIntegralInRange<std::int64_t>(0, kLastTick));
    const std::string pattern = input.ConsumeRandomLengthString(kMaxField);
    const std::string culture = input.ConsumeBool() ? "ja-JP" : "en-US";
    std::vector<std::string> param;
    for (int k = input.ConsumeIntegralInRange(0, 4); k > 0; --k) {
        param.push_back(input.ConsumeRandomLengthString(kMaxField));
    }
    const int hours = input.ConsumeIntegral<int>();
    const int minutes = input.ConsumeIntegral<int>();
    const int seconds = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    LarkTagReplace tags;
    tags.SetDateTime(date);
    tags.ReplaceAllTags(text);
    tags.ReplaceSubTitle(text);
    for (const std::string& tag : LarkTagReplace::GetTag(text, '{', '}', true)) {
        // The timer and stopwatch tags raise an error while neither runs, and their callers catch
        // it; the line path that does so is fed in lines_fuzz.
        try {
            tags.ReplaceToVoiceText(tag, text);
        } catch (const std::runtime_error&) {
        }
        try {
            LarkTagReplace::ReplaceTag(text, tag, param);
        } catch (const std::runtime_error&) {
        } catch (const std::invalid_argument&) {
            // Too few parameters for a duration or a date; its caller catches this too.
        }
        tags.ReplaceToPlaneText(tag);
        std::string builder;
        LarkTagReplace::GetStringFromTag(tag, builder);
    }
    LarkTagReplace::GetTag(text, '[', ']', false);
    try {
        LarkTagReplace::GetStopwatchStoppedTimeOrTimerSettedTime(hours, minutes, seconds, param);
    } catch (const std::invalid_argument&) {
    }
    FormatDate(date, pattern, culture);
    User::AccentedUserName();
    User::Age();
    return 0;
}
