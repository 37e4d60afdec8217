#pragma once
// The fake device: every service a test needs, in memory and deterministic. A test sets facts on
// the fakes (the time, the screen, the language) and asserts what the application did to them.
// Each service's fake lives in its own fake_<service>.h beside this file.
#include <map>
#include <memory>
#include <string>

#include "platform/device/device.h"
#include "platform/device/messages.h"
#include "platform/device/pictures.h"
#include "platform/device/regex.h"
#include "platform/device/system.h"
#include "platform/device/text_measure.h"
#include "platform/device/time_zone.h"
#include "support/fake_activity.h"
#include "support/fake_analytics.h"
#include "support/fake_audio.h"
#include "support/fake_browser.h"
#include "support/fake_clock.h"
#include "support/fake_preferences.h"
#include "support/fake_recogniser.h"
#include "support/fake_stream_volume.h"
#include "support/fake_web.h"

namespace lark::testing {

// A fixed offset from UTC; Tokyo unless set otherwise.
class FakeTimeZone final : public device::TimeZone {
public:
    std::string Id() const override { return id; }
    std::chrono::seconds OffsetAt(Instant) const override { return offset; }

    std::string id = "Asia/Tokyo";
    std::chrono::seconds offset = std::chrono::hours(9);
};

// Any phone: every fact is a field.
class FakeSystem final : public device::System {
public:
    std::string Platform() const override { return platform; }
    Vec2 ScreenSize() const override { return screenSize; }
    Rect SafeArea() const override { return safeArea; }
    int SystemMemoryMb() const override { return memoryMb; }
    std::string TemporaryCacheFolder() const override { return cacheFolder; }
    std::string PrivateDataFolder() const override { return dataFolder; }
    std::string ApplicationVersion() const override { return version; }
    std::string Language() const override { return language; }
    std::string Country() const override { return country; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }

    std::string platform = "Android";
    Vec2 screenSize{1080, 1920};
    Rect safeArea{0, 0, 1080, 1920};
    int memoryMb = 4096;
    std::string cacheFolder = "/nonexistent/cache";
    std::string dataFolder = "/nonexistent/data";
    std::string version = "1.0.0";
    std::string language = "ja";
    std::string country = "JP";
    bool developmentBuild = false;
};

// Fixed pitch: ASCII is half as wide as the font size, everything else as wide; lines are 1.2 sizes.
class FakeTextMeasure final : public device::TextMeasure {
public:
    static constexpr float kLineFactor = 1.2f;
    static constexpr float kAsciiFactor = 0.5f;
    device::FontMetrics Metrics(device::FontStyle style) const override;
    float Advance(std::string_view text, device::FontStyle style) const override;
};

// Reads the size of PNG and SVG pictures without decoding them.
class FakePictures final : public device::Pictures {
public:
    device::PictureInfo Decode(std::span<const std::byte> bytes) override;
    void Release(std::uint64_t id) override { live.erase(id); }
    std::vector<std::byte> EncodePng(std::uint64_t id) override;

    std::map<std::uint64_t, device::PictureInfo> live;

private:
    std::uint64_t nextId_ = 1;
};

// ECMAScript expressions of the standard library.
class FakeRegex final : public device::Regex {
public:
    std::optional<device::RegexMatch> Match(std::string_view pattern, std::string_view text,
                                            std::size_t from) const override;
    std::vector<device::RegexMatch> MatchAll(std::string_view pattern, std::string_view text) const override;
    std::string Replace(std::string_view pattern, std::string_view text,
                        std::string_view replacement) const override;
};

struct FakeDevice {
    FakeClock clock;
    FakeTimeZone timeZone;
    FakeSystem system;
    FakeTextMeasure text;
    FakePictures pictures;
    FakeRegex regex;
    device::MessageQueue messages;
    FakePreferences preferences;
    FakeWeb web;
    FakeAnalytics analytics;
    FakeBrowser browser;
    FakeActivity activity{messages};
    FakeAudio audio{clock};
    FakeStreamVolume streamVolume;
    FakeRecogniser recogniser{messages};
    // When set, requests go here instead of the table of `web` (a real client, for end-to-end tests).
    device::Web* realWeb = nullptr;
    // Services a test brings itself, since they need a folder of their own; none by default.
    device::SpeechEngine* speechEngine = nullptr;
    device::AlarmScheduler* alarmScheduler = nullptr;
    // When set, the device's zone instead of `timeZone` (one with daylight saving, say).
    device::TimeZone* timeZoneOverride = nullptr;
    device::WavPlayer* wavPlayer = nullptr;
    device::UserDictionary* userDictionary = nullptr;
    device::Keyguard* keyguard = nullptr;
    device::LocalNotifications* localNotifications = nullptr;
    device::Microphone* microphone = nullptr;
    device::MicrophoneStreamer* microphoneStreamer = nullptr;
    // When set, the device's recogniser instead of `recogniser` (the real one, fed through a microphone).
    device::Recogniser* recogniserOverride = nullptr;
    // A device without sound at all: the runtime sees no audio service.
    bool withoutAudio = false;

    // The device as the runtime sees it.
    device::Device Assemble();
};

}  // namespace lark::testing
