/*
 * Implements the text, picture and regex fakes and joins all the fakes into the device the
 * application uses. Text widths follow from code points alone, and picture sizes are read from the
 * header or markup without decoding pixels. The regex methods compile their pattern on each call
 * and turn a bad one into NativeError. Assemble comes last, after a test has set its overrides.
 */
#include "support/fake_device.h"

#include <regex>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace lark::testing {

device::FontMetrics FakeTextMeasure::Metrics(device::FontStyle style) const {
    // For size 20 this gives 18, 6 and a line of 24.
    return {style.size * 0.9f, style.size * 0.3f, style.size * kLineFactor};
}

// Counts code points, not bytes, so a multi-byte character is measured once. At size 20, two ASCII
// letters and one kanji are 10 + 10 + 20 = 40 wide.
float FakeTextMeasure::Advance(std::string_view utf8, device::FontStyle style) const {
    float width = 0;
    for (char32_t cp : text::ToCodePoints(utf8)) {
        width += style.size * (cp < 0x80 ? kAsciiFactor : 1.0f);
    }
    return width;
}

namespace {

// Has no bounds check: the caller must make sure that four bytes exist from the given index.
std::uint32_t BigEndian32(std::span<const std::byte> bytes, std::size_t at) {
    return (std::to_integer<std::uint32_t>(bytes[at]) << 24) |
           (std::to_integer<std::uint32_t>(bytes[at + 1]) << 16) |
           (std::to_integer<std::uint32_t>(bytes[at + 2]) << 8) |
           std::to_integer<std::uint32_t>(bytes[at + 3]);
}

// Takes the number at the start of the attribute's first double-quoted value and drops unit and
// fraction, so width="120.5px" gives 120. A missing attribute gives 0.
int SvgAttribute(const std::string& svg, const std::string& name) {
    const std::regex pattern(name + "=\"([0-9.]+)");
    std::smatch match;
    if (std::regex_search(svg, match, pattern)) {
        return static_cast<int>(std::stod(match[1].str()));
    }
    return 0;
}

}  // namespace

device::PictureInfo FakePictures::Decode(std::span<const std::byte> bytes) {
    // The width lies at bytes 16 to 19 and the height at 20 to 23, so 24 bytes are enough to read
    // both. Shorter input falls through to the SVG check.
    constexpr std::size_t kPngHeader = 24;
    device::PictureInfo info;
    if (bytes.size() >= kPngHeader && std::to_integer<char>(bytes[1]) == 'P' &&
        std::to_integer<char>(bytes[2]) == 'N' && std::to_integer<char>(bytes[3]) == 'G') {
        info.width = static_cast<int>(BigEndian32(bytes, 16));
        info.height = static_cast<int>(BigEndian32(bytes, 20));
    } else {
        const std::string svg(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!text::Contains(svg, "<svg")) {
            throw NativeError("the picture is neither PNG nor SVG");
        }
        info.width = SvgAttribute(svg, "width");
        info.height = SvgAttribute(svg, "height");
        info.vector = true;
    }
    info.id = nextId_++;
    // The picture stays in live until Release, so a test can see what was not released.
    live[info.id] = info;
    return info;
}

std::vector<std::byte> FakePictures::EncodePng(std::uint64_t id) {
    if (!live.contains(id)) {
        throw NativeError("no such picture");
    }
    // The result is eight zero bytes whatever the picture; only the id is checked.
    return std::vector<std::byte>(8, std::byte{0});
}

std::optional<device::RegexMatch> FakeRegex::Match(std::string_view pattern, std::string_view text,
                                                   std::size_t from) const {
    try {
        const std::regex re{std::string(pattern)};
        std::match_results<std::string_view::const_iterator> match;
        // The position is checked first, since an iterator past the end must not be formed. A
        // position equal to the size is allowed and can still give an empty match.
        if (from > text.size() ||
            !std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), match, re)) {
            return std::nullopt;
        }
        device::RegexMatch result;
        // The match position is relative to where the search began. Searching "abab" for "b" from
        // 2 finds it at 1, so the offset is 3.
        result.offset = from + static_cast<std::size_t>(match.position(0));
        result.length = static_cast<std::size_t>(match.length(0));
        // Group 0 is the whole match, and a group that took no part is added as an empty string,
        // which keeps the numbering.
        for (const auto& group : match) {
            result.groups.push_back(group.str());
        }
        return result;
    } catch (const std::regex_error& error) {
        throw NativeError(std::string("bad regular expression: ") + error.what());
    }
}

std::vector<device::RegexMatch> FakeRegex::MatchAll(std::string_view pattern, std::string_view text) const {
    std::vector<device::RegexMatch> all;
    std::size_t from = 0;
    while (auto match = Match(pattern, text, from)) {
        all.push_back(*match);
        // An empty match still moves on by one byte, or the loop would never end. "a*" on "baa"
        // gives an empty match at 0, "aa" at 1 and an empty match at 3; then the position is 4 and
        // the loop stops.
        from = match->offset + std::max<std::size_t>(match->length, 1);
        if (from > text.size()) {
            break;
        }
    }
    return all;
}

std::string FakeRegex::Replace(std::string_view pattern, std::string_view text,
                               std::string_view replacement) const {
    try {
        // Replaces every match; the replacement may use $1 or $& as in ECMAScript.
        return std::regex_replace(std::string(text), std::regex{std::string(pattern)},
                                  std::string(replacement));
    } catch (const std::regex_error& error) {
        throw NativeError(std::string("bad regular expression: ") + error.what());
    }
}

// The result points into this object, so the FakeDevice must outlive it and stay where it is.
// Overrides and withoutAudio are read here; changing them later does not affect a device already
// assembled.
device::Device FakeDevice::Assemble() {
    device::Device device;
    device.clock = &clock;
    device.timeZone = timeZoneOverride ? timeZoneOverride : static_cast<device::TimeZone*>(&timeZone);
    device.system = &system;
    device.text = &text;
    device.pictures = &pictures;
    device.regex = &regex;
    device.messages = &messages;
    device.preferences = &preferences;
    device.web = realWeb ? realWeb : static_cast<device::Web*>(&web);
    device.analytics = &analytics;
    device.browser = &browser;
    device.activity = &activity;
    device.audio = withoutAudio ? nullptr : &audio;
    device.streamVolume = &streamVolume;
    device.recogniser =
        recogniserOverride ? recogniserOverride : static_cast<device::Recogniser*>(&recogniser);
    device.microphone = microphone;
    device.microphoneStreamer = microphoneStreamer;
    device.speechEngine = speechEngine;
    device.alarmScheduler = alarmScheduler;
    device.wavPlayer = wavPlayer;
    device.userDictionary = userDictionary;
    device.keyguard = keyguard;
    device.localNotifications = localNotifications;
    return device;
}

}  // namespace lark::testing
