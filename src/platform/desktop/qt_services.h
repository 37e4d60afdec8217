#pragma once
// The device services that Qt provides on the desktop: the time zone, regular expressions, text
// measuring, pictures and the facts about the run. They need the Qt application object to exist.
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/device/pictures.h"
#include "platform/device/regex.h"
#include "platform/device/system.h"
#include "platform/device/text_measure.h"
#include "platform/device/time_zone.h"

class QFont;
class QImage;
class QSvgRenderer;

namespace lark::desktop {

// Honours TZ and future daylight saving.
class QtTimeZone final : public device::TimeZone {
public:
    std::string Id() const override;
    std::chrono::seconds OffsetAt(Instant instant) const override;
};

class QtRegex final : public device::Regex {
public:
    std::shared_ptr<const device::CompiledRegex> Compile(std::string_view pattern) const override;
    std::optional<device::RegexMatch> Match(std::string_view pattern, std::string_view text,
                                            std::size_t from) const override;
    std::vector<device::RegexMatch> MatchAll(std::string_view pattern, std::string_view text) const override;
    std::string Replace(std::string_view pattern, std::string_view text,
                        std::string_view replacement) const override;
};

// The application's font: a rounded Japanese face with a proportional Latin face before it.
QFont AppFont(float size, bool bold);
// Fonts must not outlive the application object: the host forgets them before it goes.
void ForgetFonts();

class QtTextMeasure final : public device::TextMeasure {
public:
    device::FontMetrics Metrics(device::FontStyle style) const override;
    float Advance(std::string_view text, device::FontStyle style) const override;
};

// Keeps decoded pictures for the painter: raster images, and SVG renderers for vector art.
class QtPictures final : public device::Pictures {
public:
    QtPictures();
    ~QtPictures() override;
    device::PictureInfo Decode(std::span<const std::byte> bytes) override;
    void Release(std::uint64_t id) override;
    std::vector<std::byte> EncodePng(std::uint64_t id) override;

    // A rectangle of an image's pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A picture's pixels as the painter draws them.
    struct Pixels {
        const QImage* image = nullptr;
        // The part of the image that holds every visible pixel, with a clear border that keeps
        // smooth sampling at its edges as it was.
        Box visible;
        // A rectangle of the image inside which even a smooth sample is opaque; empty when none.
        Box opaque;
    };
    // For the painter: a raster image, or an SVG rendered at this pixel size. nearEnough accepts the
    // raster last shown when it is within a few percent of that size, to be scaled. Besides that
    // one an SVG keeps a few rasters of the sizes it went through lately (a blink's), within a
    // budget shared by all pictures, and shows one again when it is asked for exactly that size.
    // The image stays valid until the next call for the same picture.
    Pixels Raster(std::uint64_t id, int width, int height, bool nearEnough = false);
    // A raster image at a size it is shown at again and again, made once and drawn pixel for
    // pixel; no image while the size keeps changing, or for an SVG. Opaque pictures are kept
    // without alpha, so drawing them is a copy.
    Pixels Shown(std::uint64_t id, int width, int height);
    // A run of text rendered once at a pixel size and colour, with the baseline's height from the
    // image's top in *baseline. Kept until many others have been made.
    const QImage* TextImage(const std::string& text, int pixelSize, bool bold, unsigned rgb, int* baseline);
    // How many times an SVG was rasterised so far, and the bytes of the rasters kept beside the
    // ones last shown.
    long long SvgRenders() const;
    long long EarlierRasterBytes() const;

private:
    struct Entry;
    struct Rendered;
    struct TextEntry;
    // An SVG keeps at most this many earlier sizes, and all of them together at most this many
    // bytes: the sizes of a blink fit several times over, a zoom through every size does not grow.
    static constexpr std::size_t kEarlierSizes = 12;
    static constexpr long long kEarlierBytes = 2 << 20;
    // Lets go of the earlier rasters used longest ago until the budget holds, for the picture
    // whose rasters grew and for all. Lock held.
    void TrimEarlier(std::list<Rendered>& grown);
    // A raster image this large keeps its file, so that it can be let go and decoded again.
    static constexpr long long kLargeImageBytes = 1 << 20;
    // The raster image as decoded, decoded again when it was let go. Called with the lock held.
    static const QImage& Original(Entry& entry);
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::unique_ptr<Entry>> entries_;
    std::map<std::tuple<std::string, int, bool, unsigned>, std::unique_ptr<TextEntry>> texts_;
    std::uint64_t nextId_ = 1;
    long long svgRenders_ = 0;
    long long earlierBytes_ = 0;
    std::uint64_t useClock_ = 0;
};

struct SystemFacts {
    std::string dataFolder;
    std::string cacheFolder;
    std::string version;
    bool developmentBuild = false;
};

class DesktopSystem final : public device::System {
public:
    explicit DesktopSystem(SystemFacts facts) : facts_(std::move(facts)) {}
    std::string Platform() const override { return "Android"; }
    Vec2 ScreenSize() const override { return {1080, 1920}; }
    Rect SafeArea() const override { return {0, 0, 1080, 1920}; }
    int SystemMemoryMb() const override;
    std::string TemporaryCacheFolder() const override { return facts_.cacheFolder; }
    std::string PrivateDataFolder() const override { return facts_.dataFolder; }
    std::string ApplicationVersion() const override { return facts_.version; }
    std::string Language() const override;
    std::string Country() const override;
    bool IsDevelopmentBuild() const override { return facts_.developmentBuild; }

private:
    SystemFacts facts_;
};

}  // namespace lark::desktop
