#include "platform/desktop/qt_services.h"

#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/desktop/regex_engine.h"

namespace lark::desktop {
namespace {

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string FromQt(const QString& s) {
    return s.toStdString();
}

QRegularExpression CompileQt(std::string_view pattern) {
    QRegularExpression re(ToQt(pattern), QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid()) {
        throw NativeError("bad regular expression \"" + std::string(pattern) +
                          "\": " + FromQt(re.errorString()));
    }
    return re;
}

// A compiled pattern's work per match: enough for any sensible pattern on a sentence, and a fraction
// of a millisecond for one that backtracks without end. The engine reports no match past it.
constexpr const char* kBoundedWork = "(*LIMIT_MATCH=50000)(*LIMIT_DEPTH=5000)";

std::optional<device::RegexMatch> MatchWith(const QRegularExpression& re, std::string_view textUtf8,
                                            std::size_t from) {
    const QString subject = ToQt(textUtf8);
    const auto fromUnits =
        static_cast<qsizetype>(text::Utf16Length(textUtf8.substr(0, std::min(from, textUtf8.size()))));
    const QRegularExpressionMatch match = re.match(subject, fromUnits);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    device::RegexMatch result;
    const std::size_t begin =
        text::ByteOffsetOfUtf16(textUtf8, static_cast<std::size_t>(match.capturedStart(0)));
    const std::size_t end = text::ByteOffsetOfUtf16(textUtf8, static_cast<std::size_t>(match.capturedEnd(0)));
    result.offset = begin;
    result.length = end - begin;
    for (int k = 0; k <= match.lastCapturedIndex(); ++k) {
        result.groups.push_back(FromQt(match.captured(k)));
    }
    return result;
}

class QtCompiledRegex final : public device::CompiledRegex {
public:
    explicit QtCompiledRegex(QRegularExpression re) : re_(std::move(re)) {}
    std::optional<device::RegexMatch> Match(std::string_view text, std::size_t from) const override {
        return MatchWith(re_, text, from);
    }

private:
    QRegularExpression re_;
};

}  // namespace

std::string QtTimeZone::Id() const {
    return QTimeZone::systemTimeZone().id().toStdString();
}

std::chrono::seconds QtTimeZone::OffsetAt(Instant instant) const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return std::chrono::seconds(QTimeZone::systemTimeZone().offsetFromUtc(at));
}

std::optional<device::RegexMatch> QtRegex::Match(std::string_view pattern, std::string_view textUtf8,
                                                 std::size_t from) const {
    return MatchWith(CompileQt(pattern), textUtf8, from);
}

std::shared_ptr<const device::CompiledRegex> QtRegex::Compile(std::string_view pattern) const {
    // A pattern's own leading limits would replace the bound set here.
    if (pattern.starts_with("(*") && pattern.find("LIMIT_") != std::string_view::npos) {
        throw NativeError("regular expression \"" + std::string(pattern) + "\" may not set its own limits");
    }
    QRegularExpression re(ToQt(std::string(kBoundedWork) + std::string(pattern)),
                          QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid()) {
        throw NativeError("bad regular expression \"" + std::string(pattern) +
                          "\": " + FromQt(re.errorString()));
    }
    re.optimize();
    return std::make_shared<QtCompiledRegex>(std::move(re));
}

std::unique_ptr<device::Regex> NewRegexEngine() {
    return std::make_unique<QtRegex>();
}

std::vector<device::RegexMatch> QtRegex::MatchAll(std::string_view pattern, std::string_view textUtf8) const {
    std::vector<device::RegexMatch> all;
    std::size_t from = 0;
    while (from <= textUtf8.size()) {
        auto match = Match(pattern, textUtf8, from);
        if (!match) {
            break;
        }
        all.push_back(*match);
        from = match->offset + std::max<std::size_t>(match->length, 1);
    }
    return all;
}

std::string QtRegex::Replace(std::string_view pattern, std::string_view textUtf8,
                             std::string_view replacement) const {
    QString subject = ToQt(textUtf8);
    // Qt writes groups as \1; the phone's dialect as $1.
    std::string converted;
    for (std::size_t k = 0; k < replacement.size(); ++k) {
        if (replacement[k] == '$' && k + 1 < replacement.size() && replacement[k + 1] >= '0' &&
            replacement[k + 1] <= '9') {
            converted += '\\';
        } else {
            converted += replacement[k];
        }
    }
    return FromQt(subject.replace(CompileQt(pattern), ToQt(converted)));
}

namespace {
std::mutex& FontMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::pair<int, bool>, QFont>& Fonts() {
    static std::map<std::pair<int, bool>, QFont> fonts;
    return fonts;
}
}  // namespace

void ForgetFonts() {
    std::lock_guard lock(FontMutex());
    Fonts().clear();
}

QFont AppFont(float size, bool bold) {
    // Fonts are looked up once per size: text is measured and painted many times a frame.
    std::lock_guard lock(FontMutex());
    auto& cache = Fonts();
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    if (auto it = cache.find({pixels, bold}); it != cache.end()) {
        return it->second;
    }
    QFont font;
    font.setFamilies({"Quicksand", "MotoyaLMaru", "DejaVu Sans"});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    cache.emplace(std::pair{pixels, bold}, font);
    return font;
}

device::FontMetrics QtTextMeasure::Metrics(device::FontStyle style) const {
    const QFontMetricsF metrics(AppFont(style.size, style.bold));
    return {static_cast<float>(metrics.ascent()), static_cast<float>(metrics.descent()),
            static_cast<float>(metrics.lineSpacing())};
}

float QtTextMeasure::Advance(std::string_view textUtf8, device::FontStyle style) const {
    const QFontMetricsF metrics(AppFont(style.size, style.bold));
    return static_cast<float>(metrics.horizontalAdvance(ToQt(textUtf8)));
}

struct QtPictures::TextEntry {
    QImage image;
    int baseline = 0;
};

const QImage* QtPictures::TextImage(const std::string& text, int pixelSize, bool bold, unsigned rgb,
                                    int* baseline) {
    constexpr std::size_t kMaxTexts = 1024;
    std::lock_guard lock(mutex_);
    auto key = std::make_tuple(text, pixelSize, bold, rgb);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        if (texts_.size() >= kMaxTexts) {
            texts_.clear();
        }
        const QFont font = AppFont(static_cast<float>(pixelSize), bold);
        const QFontMetricsF metrics(font);
        const QString qtext = QString::fromStdString(text);
        constexpr int kMargin = 2;
        const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(qtext))) + 2 * kMargin;
        const int height = static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())) + 2 * kMargin;
        auto entry = std::make_unique<TextEntry>();
        entry->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
        entry->image.fill(Qt::transparent);
        entry->baseline = kMargin + static_cast<int>(std::ceil(metrics.ascent()));
        QPainter painter(&entry->image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(rgb));
        painter.drawText(QPointF(kMargin, entry->baseline), qtext);
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    *baseline = it->second->baseline;
    return &it->second->image;
}

// An SVG at one size.
struct QtPictures::Rendered {
    QImage image;
    QRect visible;           // the part of image that holds its visible pixels
    QRect opaque;            // and a rectangle of it that is opaque
    std::uint64_t used = 0;  // when it was last shown, on the pictures' use clock
};

struct QtPictures::Entry {
    QImage image;
    std::unique_ptr<QSvgRenderer> svg;
    // The SVG at the sizes asked lately, the last shown first; the others are "earlier" ones.
    std::list<Rendered> rendered;
    bool standIn = false;              // the raster last shown stood in for a size being passed through
    std::optional<QRect> imageOpaque;  // image's, found when first asked
    QByteArray encoded;                // a large raster image's file, to decode it again once let go
    QImage shown;                      // a raster image at the size it is shown
    QRect shownOpaque;
    QSize asked;  // the size last asked (of Shown for a raster image, of Raster for an SVG)
};

QtPictures::QtPictures() = default;
QtPictures::~QtPictures() = default;

device::PictureInfo QtPictures::Decode(std::span<const std::byte> bytes) {
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    auto entry = std::make_unique<Entry>();
    device::PictureInfo info;
    if (data.contains("<svg")) {
        entry->svg = std::make_unique<QSvgRenderer>(data);
        if (!entry->svg->isValid()) {
            throw NativeError("the SVG picture could not be read");
        }
        const QSize size = entry->svg->defaultSize();
        info.width = size.width();
        info.height = size.height();
        info.vector = true;
    } else {
        if (!entry->image.loadFromData(data)) {
            throw NativeError("the picture could not be decoded (PNG or JPEG expected)");
        }
        entry->image = entry->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        info.width = entry->image.width();
        info.height = entry->image.height();
        if (entry->image.sizeInBytes() >= kLargeImageBytes) {
            entry->encoded = data;
        }
    }
    std::lock_guard lock(mutex_);
    info.id = nextId_++;
    entries_[info.id] = std::move(entry);
    return info;
}

namespace {

long long BytesOf(const QImage& image) {
    return static_cast<long long>(image.sizeInBytes());
}

}  // namespace

void QtPictures::Release(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    const std::list<Rendered>& rendered = it->second->rendered;
    for (auto r = rendered.begin(); r != rendered.end(); ++r) {
        if (r != rendered.begin()) {
            earlierBytes_ -= BytesOf(r->image);
        }
    }
    entries_.erase(it);
}

namespace {

// A layer that breathes or sways changes its shown size by a pixel or two from frame to frame;
// rasterising its SVG again for each is most of a frame's cost. A raster this close is scaled.
constexpr double kNearShare = 0.06;
constexpr int kNearPixels = 2;

bool Near(const QImage& image, int width, int height) {
    const auto close = [](int have, int want) {
        return std::abs(have - want) <= std::max(kNearPixels, static_cast<int>(want * kNearShare));
    };
    return !image.isNull() && close(image.width(), width) && close(image.height(), height);
}

// Clear pixels kept around the visible ones: a smooth sample reaches one pixel out, so with two
// every sample that touched the clear border before still does.
constexpr int kClearBorder = 2;

// The bounds of the pixels with any alpha in a premultiplied image, grown by the clear border and
// kept inside the image; empty for a wholly clear one.
QRect VisiblePart(const QImage& image) {
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        while (qAlpha(row[last]) == 0) {
            --last;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .adjusted(-kClearBorder, -kClearBorder, kClearBorder, kClearBorder)
        .intersected(image.rect());
}

QtPictures::Box ToBox(const QRect& r) {
    return r.isEmpty() ? QtPictures::Box{} : QtPictures::Box{r.x(), r.y(), r.width(), r.height()};
}

// The largest rectangle of opaque pixels, less a pixel on each side: a smooth sample at its edge
// still reaches only opaque pixels. Found row by row, with the run of opaque pixels above each
// column as a histogram.
QRect OpaqueCore(const QImage& image) {
    const int width = image.width();
    std::vector<int> runs(static_cast<std::size_t>(width) + 1, 0);
    std::vector<int> open;
    open.reserve(runs.size());
    long best = 0;
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            runs[x] = qAlpha(row[x]) == 0xFF ? runs[x] + 1 : 0;
        }
        open.clear();
        for (int x = 0; x <= width; ++x) {
            while (!open.empty() && runs[open.back()] >= runs[x]) {
                const int height = runs[open.back()];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                if (static_cast<long>(height) * (x - left) > best) {
                    best = static_cast<long>(height) * (x - left);
                    found = QRect(left, y - height + 1, x - left, height);
                }
            }
            open.push_back(x);
        }
    }
    return found.adjusted(1, 1, -1, -1);
}

}  // namespace

// A large raster image shown at one size only is let go once it has a copy of that size: a
// backdrop decoded at 1080 x 1920 is 8 MB, its file a small part of that.
const QImage& QtPictures::Original(Entry& entry) {
    if (entry.image.isNull() && !entry.encoded.isEmpty()) {
        entry.image.loadFromData(entry.encoded);
        entry.image = entry.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return entry.image;
}

QtPictures::Pixels QtPictures::Raster(std::uint64_t id, int width, int height, bool nearEnough) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        return {};
    }
    Entry& entry = *it->second;
    if (!entry.svg) {
        const QImage& image = Original(entry);
        if (!entry.imageOpaque) {
            entry.imageOpaque = OpaqueCore(image);
        }
        return {&image, ToBox(image.rect()), ToBox(*entry.imageOpaque)};
    }
    width = std::max(1, width);
    height = std::max(1, height);
    std::list<Rendered>& rendered = entry.rendered;
    // The raster last shown when it is near enough; else one kept at exactly this size, which is
    // what rendering again would give; else, while the size keeps changing (a blink), the nearest
    // kept one near enough stands in. A stand-in serves moving frames only: once the size holds,
    // the picture is shown from a raster of its own size, as if rendered afresh.
    const QSize size(width, height);
    const bool moving = size != entry.asked;
    entry.asked = size;
    const auto usable = [&](const Rendered& r) {
        return r.image.size() == size || (nearEnough && Near(r.image, width, height));
    };
    auto chosen = rendered.end();
    bool standIn = false;
    if (!rendered.empty() && usable(rendered.front()) &&
        (rendered.front().image.size() == size || moving || !entry.standIn)) {
        chosen = rendered.begin();
        standIn = entry.standIn && rendered.front().image.size() != size;
    } else {
        chosen = std::find_if(rendered.begin(), rendered.end(),
                              [&size](const Rendered& r) { return r.image.size() == size; });
        if (chosen == rendered.end() && moving) {
            int chosenDistance = 0;
            for (auto r = rendered.begin(); r != rendered.end(); ++r) {
                const int distance =
                    std::abs(r->image.width() - width) + std::abs(r->image.height() - height);
                if (usable(*r) && (chosen == rendered.end() || distance < chosenDistance)) {
                    chosen = r;
                    chosenDistance = distance;
                }
            }
            standIn = chosen != rendered.end();
        }
    }
    entry.standIn = standIn;
    if (chosen == rendered.end()) {
        ++svgRenders_;
        Rendered made;
        made.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        made.image.fill(Qt::transparent);
        {
            QPainter painter(&made.image);
            entry.svg->render(&painter);
        }
        made.visible = VisiblePart(made.image);
        made.opaque = OpaqueCore(made.image);
        rendered.push_front(std::move(made));
        chosen = rendered.begin();
        if (rendered.size() > 1) {
            earlierBytes_ += BytesOf(std::next(rendered.begin())->image);
        }
        TrimEarlier(rendered);
    } else if (chosen != rendered.begin()) {
        earlierBytes_ += BytesOf(rendered.front().image) - BytesOf(chosen->image);
        rendered.splice(rendered.begin(), rendered, chosen);
        TrimEarlier(rendered);
    }
    chosen->used = ++useClock_;
    return {&chosen->image, ToBox(chosen->visible), ToBox(chosen->opaque)};
}

void QtPictures::TrimEarlier(std::list<Rendered>& grown) {
    while (grown.size() > kEarlierSizes + 1) {
        earlierBytes_ -= BytesOf(grown.back().image);
        grown.pop_back();
    }
    while (earlierBytes_ > kEarlierBytes) {
        // The earlier raster of any picture that was shown longest ago.
        std::list<Rendered>* oldest = nullptr;
        for (auto& [id, entry] : entries_) {
            if (entry->rendered.size() > 1 &&
                (oldest == nullptr || entry->rendered.back().used < oldest->back().used)) {
                oldest = &entry->rendered;
            }
        }
        if (oldest == nullptr) {
            break;
        }
        earlierBytes_ -= BytesOf(oldest->back().image);
        oldest->pop_back();
    }
}

long long QtPictures::SvgRenders() const {
    std::lock_guard lock(mutex_);
    return svgRenders_;
}

long long QtPictures::EarlierRasterBytes() const {
    std::lock_guard lock(mutex_);
    return earlierBytes_;
}

QtPictures::Pixels QtPictures::Shown(std::uint64_t id, int width, int height) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second->svg || width <= 0 || height <= 0) {
        return {};
    }
    Entry& entry = *it->second;
    const QSize size(width, height);
    if (entry.shown.size() != size) {
        // A size asked once may be a step of an animation; a size asked twice is worth a copy.
        if (entry.asked != size) {
            entry.asked = size;
            return {};
        }
        const QImage& original = Original(entry);
        entry.shown = original.size() == size
                          ? original
                          : original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        entry.shownOpaque = OpaqueCore(entry.shown);
        if (entry.shownOpaque.adjusted(-1, -1, 1, 1) == entry.shown.rect()) {
            entry.shown = entry.shown.convertToFormat(QImage::Format_RGB32);
        }
        if (!entry.encoded.isEmpty()) {
            entry.image = QImage();
        }
    }
    return {&entry.shown, ToBox(entry.shown.rect()), ToBox(entry.shownOpaque)};
}

std::vector<std::byte> QtPictures::EncodePng(std::uint64_t id) {
    const QImage* image = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            throw NativeError("no such picture");
        }
    }
    int w = 0;
    int h = 0;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = *entries_[id];
        w = entry.svg ? entry.svg->defaultSize().width() : Original(entry).width();
        h = entry.svg ? entry.svg->defaultSize().height() : Original(entry).height();
    }
    image = Raster(id, w, h).image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image->save(&buffer, "PNG");
    std::vector<std::byte> out(static_cast<std::size_t>(bytes.size()));
    std::memcpy(out.data(), bytes.constData(), out.size());
    return out;
}

int DesktopSystem::SystemMemoryMb() const {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    constexpr long kMegabyte = 1024 * 1024;
    return pages > 0 && pageSize > 0 ? static_cast<int>(static_cast<long long>(pages) * pageSize / kMegabyte)
                                     : 4096;
}

std::string DesktopSystem::Language() const {
    const QString name = QLocale::system().name();  // "ja_JP"
    return FromQt(name.section('_', 0, 0));
}

std::string DesktopSystem::Country() const {
    const QString name = QLocale::system().name();
    return FromQt(name.section('_', 1, 1));
}

}  // namespace lark::desktop
