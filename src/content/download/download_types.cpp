/*
 * Turns the text of HTTP headers into numbers and dates, and a byte count into megabytes and
 * seconds. HaikeiInfo keeps its header fields as optional strings and parses them on demand, so
 * the JSON conversions only move text. Its upload date goes through ParseHttpDate, which splits
 * the text into words, picks one of three layouts mainly by their count and checks the calendar
 * once at the end.
 */
#include "content/download/download_types.h"

#include <array>
#include <cmath>
#include <sstream>

#include "content/content_settings.h"
#include "platform/core/text.h"

namespace lark::content {

// A zero or negative count is kept in sizeInBytes but gives 0 megabytes and 0 seconds. For
// 1,000,000 bytes the time is 1000000 / 395264 = 2.53, rounded up to 3 seconds.
DownloadSizeAndTime::DownloadSizeAndTime(std::int64_t bytes)
    : sizeInBytes(bytes),
      sizeInMegaBytes(static_cast<float>(std::max(0.0, static_cast<double>(bytes) / kBytesPerMegaByte))),
      estimateDownloadTime(
          bytes <= 0 ? 0 : static_cast<int>(std::ceil(static_cast<double>(bytes) / kBytesPerSecond))) {}

std::string HaikeiInfo::bundleID() const {
    return url ? FileNameOf(*url) : std::string();
}

// Returns -1 for a missing or unparsable length, which keeps it distinct from a real 0.
std::int64_t HaikeiInfo::FileSizeInBytes() const {
    long long value = 0;
    if (contentLength && text::TryParseInt(text::Trim(*contentLength), value)) {
        return value;
    }
    return -1;
}

DateTime HaikeiInfo::uploadedDate() const {
    if (lastModified) {
        if (auto date = ParseHttpDate(*lastModified)) {
            return *date;
        }
    }
    return DateTime{};
}

std::string HaikeiInfo::ToString() const {
    return !url || url->empty() ? std::string("Failed") : bundleID();
}

void to_json(Json& json, const HaikeiInfo& info) {
    auto put = [&json](const char* key, const std::optional<std::string>& value) {
        json[key] = value ? Json(*value) : Json(nullptr);
    };
    put("contentLength", info.contentLength);
    put("lastModified", info.lastModified);
    put("url", info.url);
}

void from_json(const Json& json, HaikeiInfo& info) {
    if (!json.is_object()) {
        throw JsonError("expected an object for HaikeiInfo");
    }
    auto take = [&json](const char* key, std::optional<std::string>& value) {
        // A missing key, a null or a non-string leaves the field as it was, so a null written by
        // to_json reads back as an empty optional only into a fresh HaikeiInfo.
        if (auto it = json.find(key); it != json.end() && it->is_string()) {
            value = it->get<std::string>();
        }
    };
    take("contentLength", info.contentLength);
    take("lastModified", info.lastModified);
    take("url", info.url);
}

namespace {

// Case-sensitive; 0 means no match, which ParseHttpDate rejects.
int MonthOf(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t k = 0; k < kMonths.size(); ++k) {
        if (kMonths[k] == name) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

bool ParseClock(const std::string& text, DateTime& date) {
    const auto parts = text::Split(text, ":");
    long long h = 0;
    long long m = 0;
    long long s = 0;
    // Second 60 is let through for a leap second. The ranges are checked before narrowing to int,
    // and date stays untouched on failure.
    if (parts.size() != 3 || !text::TryParseInt(parts[0], h) || !text::TryParseInt(parts[1], m) ||
        !text::TryParseInt(parts[2], s) || h > 23 || m > 59 || s > 60 || h < 0 || m < 0 || s < 0) {
        return false;
    }
    date.hour = static_cast<int>(h);
    date.minute = static_cast<int>(m);
    date.second = static_cast<int>(s);
    return true;
}

}  // namespace

std::optional<DateTime> ParseHttpDate(std::string_view raw) {
    std::vector<std::string> words;
    for (const std::string& word : text::Split(text::Trim(raw), " ")) {
        // The oldest form pads a one-digit day with a second space; dropping empty words keeps its
        // count at five.
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    DateTime date;
    long long day = 0;
    long long year = 0;
    if (words.size() == 6 && words[5] == "GMT" && text::EndsWith(words[0], ",")) {
        // Tue, 15 Nov 1994 08:12:31 GMT
        date.month = MonthOf(words[2]);
        if (!text::TryParseInt(words[1], day) || !text::TryParseInt(words[3], year) ||
            !ParseClock(words[4], date)) {
            return std::nullopt;
        }
    } else if (words.size() == 4 && words[3] == "GMT" && text::EndsWith(words[0], ",")) {
        // Tuesday, 15-Nov-94 08:12:31 GMT
        const auto parts = text::Split(words[1], "-");
        if (parts.size() != 3 || !text::TryParseInt(parts[0], day) || !text::TryParseInt(parts[2], year) ||
            !ParseClock(words[2], date)) {
            return std::nullopt;
        }
        date.month = MonthOf(parts[1]);
        // Two-digit years turn at 70: 94 becomes 1994 and 15 becomes 2015, while 100 and above
        // stay as written.
        year += year < 70 ? 2000 : (year < 100 ? 1900 : 0);
    } else if (words.size() == 5) {
        // Tue Nov 15 08:12:31 1994
        date.month = MonthOf(words[1]);
        if (!text::TryParseInt(words[2], day) || !text::TryParseInt(words[4], year) ||
            !ParseClock(words[3], date)) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The month is tested first so that DaysInMonth is not called with 0. This check serves all
    // three forms and turns away 29 Feb 1995.
    if (date.month == 0 || year < 1 || day < 1 || day > DaysInMonth(static_cast<int>(year), date.month)) {
        return std::nullopt;
    }
    date.year = static_cast<int>(year);
    date.day = static_cast<int>(day);
    return date;
}

}  // namespace lark::content
