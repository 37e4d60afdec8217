#include "platform/desktop/painter.h"

#include <QPainterPath>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/desktop/qt_services.h"

namespace lark::desktop {
namespace {

constexpr double kScreenHeight = 1920;

QColor ToQColor(const Colour& c) {
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

QTransform ToQt(const Affine& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// Screen units (y up) -> device pixels (y down).
QTransform Base(const ScreenPlacement& placement) {
    return QTransform(placement.scale, 0, 0, -placement.scale, placement.offset.x(),
                      placement.offset.y() + placement.scale * kScreenHeight);
}

// A rectangle's own y-down space, with its top-left at the origin.
QTransform Flip(const Rect& r) {
    return QTransform(1, 0, 0, -1, r.x, r.Top());
}

double ScaleOf(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

// Without rotation or shear, and not mirrored.
bool AxisAligned(const QTransform& t) {
    constexpr double kTolerance = 1e-6;
    return std::abs(t.m12()) < kTolerance && std::abs(t.m21()) < kTolerance && t.m11() > 0 && t.m22() > 0;
}

// An image shown at its own size lands on whole pixels, which keeps Qt on its fast path.
QTransform Snapped(const QTransform& t, double ratio) {
    constexpr double kTolerance = 1e-3;
    if (AxisAligned(t) && std::abs(t.m11() * ratio - 1) < kTolerance &&
        std::abs(t.m22() * ratio - 1) < kTolerance) {
        return QTransform(1 / ratio, 0, 0, 1 / ratio, std::round(t.dx() * ratio) / ratio,
                          std::round(t.dy() * ratio) / ratio);
    }
    return t;
}

QRectF SourceRect(const ui::DrawCommand& c, const QImage& image) {
    const double w = image.width();
    const double h = image.height();
    return {c.uv.x * w, (1 - c.uv.y - c.uv.height) * h, c.uv.width * w, c.uv.height * h};
}

void DrawSliced(QPainter& painter, const QImage& image, const ui::DrawCommand& c) {
    const double w = c.rect.width;
    const double h = c.rect.height;
    const ui::Border& b = c.slice;
    const double iw = image.width();
    const double ih = image.height();
    const double xs[] = {0, b.left, iw - b.right, iw};
    const double ys[] = {0, b.top, ih - b.bottom, ih};
    const double xd[] = {0, b.left, w - b.right, w};
    const double yd[] = {0, b.top, h - b.bottom, h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF source(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRectF target(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
            if (source.width() > 0 && source.height() > 0 && target.width() > 0 && target.height() > 0) {
                painter.drawImage(target, image, source);
            }
        }
    }
}

bool Whole(const ui::DrawCommand& c) {
    return c.radialFill >= 1 && c.slice.left + c.slice.right + c.slice.top + c.slice.bottom == 0 &&
           c.uv == Rect{0, 0, 1, 1};
}

QRect ToQRect(const QtPictures::Box& box) {
    return {box.x, box.y, box.width, box.height};
}

// A picture or target command with its pixels found, and how it lands on the device.
struct Layer {
    const QImage* image = nullptr;
    QRect visible;
    QRect opaque;
    QTransform flipped;     // the command's own y-down units -> the device
    QTransform drawn;       // the image's pixels -> the device
    bool straight = false;  // drawn pixel for pixel
};

Layer Resolve(const ui::DrawCommand& c, const QTransform& base, double ratio, QtPictures& pictures,
              TargetSource* targets) {
    Layer layer;
    layer.flipped = Flip(c.rect) * ToQt(c.transform) * base;
    const double pixels = ScaleOf(layer.flipped) * ratio;
    const int shownWidth = static_cast<int>(std::lround(c.rect.width * pixels));
    const int shownHeight = static_cast<int>(std::lround(c.rect.height * pixels));
    const bool straight = Whole(c) && AxisAligned(layer.flipped);
    QtPictures::Pixels found;
    if (c.kind == ui::DrawCommand::Kind::Target) {
        found.image = targets ? targets->TargetImage(c.picture) : nullptr;
        if (found.image != nullptr) {
            found.visible = {0, 0, found.image->width(), found.image->height()};
        }
    } else if (c.vector) {
        // Rasterised at the size it is shown, and kept while that size holds.
        found = pictures.Raster(c.picture, shownWidth, shownHeight, true);
    } else if (straight) {
        // A picture shown straight at one size is drawn from a copy of that size.
        found = pictures.Shown(c.picture, shownWidth, shownHeight);
    }
    if (found.image == nullptr && c.kind == ui::DrawCommand::Kind::Picture && !c.vector) {
        found = pictures.Raster(c.picture, 0, 0);
    }
    const QImage* image = found.image;
    if (image == nullptr || image->isNull() || ToQRect(found.visible).isEmpty()) {
        return layer;
    }
    layer.image = image;
    layer.visible = ToQRect(found.visible);
    layer.opaque = ToQRect(found.opaque);
    const double tolerance = 0.5 + (c.vector ? 0.5 : 0);
    layer.straight = straight && std::abs(image->width() - c.rect.width * pixels) < tolerance &&
                     std::abs(image->height() - c.rect.height * pixels) < tolerance;
    layer.drawn =
        layer.straight
            ? Snapped(QTransform::fromScale(1 / pixels, 1 / pixels) * layer.flipped, ratio)
            : QTransform::fromScale(c.rect.width / image->width(), c.rect.height / image->height()) *
                  layer.flipped;
    return layer;
}

// The device pixels that a layer is sure to cover with opaque pixels, inside clip: empty unless it
// is drawn whole, at full opacity and turned by less than half a right angle.
QRect Covered(const ui::DrawCommand& c, const Layer& layer, const QRectF& clip) {
    const QRect& opaque = layer.opaque;
    const QTransform& t = layer.drawn;
    if (c.kind != ui::DrawCommand::Kind::Picture || c.colour.a < 1 || !Whole(c) || opaque.isEmpty() ||
        t.m11() <= 0 || t.m22() <= 0 || std::abs(t.m12()) >= t.m11() || std::abs(t.m21()) >= t.m22()) {
        return {};
    }
    // Drawn pixel for pixel, the opaque pixels land as they are; sampled, a pixel in from the edge
    // of the opaque ones is the last to be sure.
    const double edge = layer.straight ? 0 : 1;
    const QRectF r(layer.straight ? opaque.adjusted(-1, -1, 1, 1) : opaque);
    const QPointF topLeft = t.map(r.topLeft());
    const QPointF topRight = t.map(r.topRight());
    const QPointF bottomLeft = t.map(r.bottomLeft());
    const QPointF bottomRight = t.map(r.bottomRight());
    // The upright rectangle inside the turned one.
    const QRectF inside(
        QPointF(std::max(topLeft.x(), bottomLeft.x()) + edge, std::max(topLeft.y(), topRight.y()) + edge),
        QPointF(std::min(topRight.x(), bottomRight.x()) - edge,
                std::min(bottomLeft.y(), bottomRight.y()) - edge));
    const QRectF kept = inside.intersected(clip);
    if (kept.isEmpty()) {
        return {};
    }
    const QPoint from(static_cast<int>(std::ceil(kept.left())), static_cast<int>(std::ceil(kept.top())));
    const QPoint to(static_cast<int>(std::floor(kept.right())), static_cast<int>(std::floor(kept.bottom())));
    return to.x() > from.x() && to.y() > from.y() ? QRect(from, to - QPoint(1, 1)) : QRect();
}

}  // namespace

ScreenPlacement ScreenPlacement::Fit(QSizeF device, QSizeF screen) {
    ScreenPlacement placement;
    placement.scale = std::min(device.width() / screen.width(), device.height() / screen.height());
    placement.offset = {(device.width() - screen.width() * placement.scale) / 2,
                        (device.height() - screen.height() * placement.scale) / 2};
    return placement;
}

QPointF ScreenPlacement::ToDevice(Vec2 screen, double screenHeight) const {
    return {offset.x() + scale * screen.x, offset.y() + scale * (screenHeight - screen.y)};
}

Vec2 ScreenPlacement::ToScreen(QPointF device, double screenHeight) const {
    return {static_cast<float>((device.x() - offset.x()) / scale),
            static_cast<float>(screenHeight - (device.y() - offset.y()) / scale)};
}

void Paint(QPainter& painter, const ui::DrawList& list, const ScreenPlacement& placement,
           QtPictures& pictures, TargetSource* targets, const QRect& area) {
    const QTransform base = Base(placement);
    // Rasters are made for device pixels, so a HiDPI window stays sharp.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF screenArea(placement.offset, QSizeF(1080 * placement.scale, kScreenHeight * placement.scale));
    if (area.isValid()) {
        screenArea = screenArea.intersected(area);
        painter.setClipRect(area);
    }
    painter.setClipRect(screenArea);
    std::vector<QRectF> clips{screenArea};

    // The pictures' pixels, and what each covers with opaque pixels inside the clip it is drawn in.
    // A picture drawn by several commands keeps one raster, which each of them may make anew at
    // its own size: those are found as they are drawn.
    const std::size_t count = list.commands.size();
    std::vector<std::uint64_t> ids;
    for (const ui::DrawCommand& c : list.commands) {
        if (c.kind == ui::DrawCommand::Kind::Picture) {
            ids.push_back(c.picture);
        }
    }
    std::sort(ids.begin(), ids.end());
    const auto shared = [&ids](std::uint64_t id) {
        const auto [from, to] = std::equal_range(ids.begin(), ids.end(), id);
        return to - from > 1;
    };
    std::vector<std::optional<Layer>> layers(count);
    std::vector<QRect> covered(count);
    for (std::size_t k = 0; k < count; ++k) {
        const ui::DrawCommand& c = list.commands[k];
        if (c.kind == ui::DrawCommand::Kind::PushClip) {
            clips.push_back(clips.back().intersected(
                base.mapRect(QRectF(c.rect.x, c.rect.y, c.rect.width, c.rect.height))));
        } else if (c.kind == ui::DrawCommand::Kind::PopClip && clips.size() > 1) {
            clips.pop_back();
        } else if (c.kind == ui::DrawCommand::Kind::Picture && !shared(c.picture)) {
            layers[k] = Resolve(c, base, ratio, pictures, targets);
            covered[k] = Covered(c, *layers[k], clips.back());
        }
    }
    clips.resize(1);
    // A backdrop picture that hides the whole area leaves the background colour unseen.
    const QRect filled = screenArea.toAlignedRect();
    if (std::none_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(filled); })) {
        painter.fillRect(screenArea, ToQColor(list.background));
    }

    for (std::size_t k = 0; k < count; ++k) {
        const ui::DrawCommand& c = list.commands[k];
        const QTransform world = ToQt(c.transform) * base;
        switch (c.kind) {
            case ui::DrawCommand::Kind::PushClip: {
                painter.save();
                const QRectF box = base.mapRect(QRectF(c.rect.x, c.rect.y, c.rect.width, c.rect.height));
                clips.push_back(clips.back().intersected(box));
                painter.setWorldTransform(QTransform());
                painter.setClipRect(clips.back());
                break;
            }
            case ui::DrawCommand::Kind::PopClip:
                if (clips.size() > 1) {
                    clips.pop_back();
                    painter.restore();
                }
                break;
            case ui::DrawCommand::Kind::Fill: {
                painter.setWorldTransform(Flip(c.rect) * world);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ToQColor(c.colour));
                const QRectF r(0, 0, c.rect.width, c.rect.height);
                if (c.radialFill < 1) {
                    QPainterPath pie;
                    pie.moveTo(r.center());
                    pie.arcTo(r, 90, -360 * c.radialFill);
                    painter.drawPath(pie);
                } else if (c.cornerRadius > 0) {
                    painter.drawRoundedRect(r, c.cornerRadius, c.cornerRadius);
                } else {
                    painter.drawRect(r);
                }
                break;
            }
            case ui::DrawCommand::Kind::Picture:
            case ui::DrawCommand::Kind::Target: {
                if (!layers[k]) {
                    layers[k] = Resolve(c, base, ratio, pictures, targets);
                }
                const Layer& layer = *layers[k];
                const QImage* image = layer.image;
                if (image == nullptr) {
                    break;
                }
                const QRect& visible = layer.visible;
                if (layer.straight) {
                    // Drawn pixel for pixel: the raster was made at the size it is shown. Only its
                    // visible part is blended.
                    painter.setWorldTransform(layer.drawn);
                    painter.setOpacity(c.colour.a);
                    painter.drawImage(QPointF(visible.topLeft()), *image, QRectF(visible));
                    painter.setOpacity(1);
                    break;
                }
                // A turned picture costs every pixel it samples: what opaque layers drawn after it
                // will cover anyway is left out.
                const QRect bounds = layer.drawn.mapRect(QRectF(visible)).toAlignedRect();
                QRegion hidden;
                for (std::size_t above = k + 1; above < count; ++above) {
                    if (covered[above].intersects(bounds)) {
                        hidden += covered[above].intersected(bounds);
                    }
                }
                if (!hidden.isEmpty()) {
                    painter.save();
                    painter.setWorldTransform(QTransform());
                    painter.setClipRegion(QRegion(bounds) - hidden, Qt::IntersectClip);
                }
                const QTransform& flipped = layer.flipped;
                const QRectF target(0, 0, c.rect.width, c.rect.height);
                painter.setWorldTransform(flipped);
                // Smooth sampling is enough for a turned picture; edge antialiasing would cost
                // each layer a second pass.
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setOpacity(c.colour.a);
                if (c.radialFill < 1) {
                    QPainterPath pie;
                    pie.moveTo(target.center());
                    pie.arcTo(
                        target.adjusted(-target.width(), -target.height(), target.width(), target.height()),
                        90, -360 * c.radialFill);
                    painter.save();
                    painter.setClipPath(pie, Qt::IntersectClip);
                    painter.drawImage(target, *image, SourceRect(c, *image));
                    painter.restore();
                } else if (c.slice.left + c.slice.right + c.slice.top + c.slice.bottom > 0 && !c.vector) {
                    DrawSliced(painter, *image, c);
                } else if (c.vector) {
                    // Only the visible part of a layer is sampled.
                    painter.setWorldTransform(layer.drawn);
                    painter.drawImage(QPointF(visible.topLeft()), *image, QRectF(visible));
                } else {
                    painter.drawImage(target, *image, SourceRect(c, *image));
                }
                painter.setOpacity(1);
                if (!hidden.isEmpty()) {
                    painter.restore();
                }
                break;
            }
            case ui::DrawCommand::Kind::Text: {
                const QTransform flipped = Flip(c.rect) * world;
                if (AxisAligned(flipped) && std::abs(flipped.m11() - flipped.m22()) < 1e-6) {
                    // Rendered once per size and colour, then blitted.
                    const double pixels = flipped.m11() * ratio;
                    int baseline = 0;
                    const QImage* image = pictures.TextImage(
                        c.text, std::max(1, static_cast<int>(std::lround(c.fontSize * pixels))), c.bold,
                        QColor::fromRgbF(c.colour.r, c.colour.g, c.colour.b).rgb() & 0xFFFFFFu, &baseline);
                    const QPointF at = flipped.map(QPointF(0, c.rect.height - c.descent)) * ratio;
                    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
                    painter.setOpacity(c.colour.a);
                    painter.drawImage(QPointF(std::round(at.x()) - 2, std::round(at.y()) - baseline), *image);
                    painter.setOpacity(1);
                    break;
                }
                painter.setWorldTransform(flipped);
                painter.setFont(AppFont(c.fontSize, c.bold));
                painter.setPen(ToQColor(c.colour));
                painter.drawText(QPointF(0, c.rect.height - c.descent), QString::fromStdString(c.text));
                break;
            }
        }
    }
    painter.setWorldTransform(QTransform());
    painter.setClipping(false);
}

namespace {

// Where a command can put pixels, with room for antialiased edges and for glyphs that reach past
// their box.
QRectF Bounds(const ui::DrawCommand& c, const QTransform& base) {
    constexpr double kEdge = 2;
    const QTransform world = Flip(c.rect) * ToQt(c.transform) * base;
    const QRectF box = world.mapRect(QRectF(0, 0, c.rect.width, c.rect.height));
    const double margin = kEdge + (c.kind == ui::DrawCommand::Kind::Text ? c.fontSize * ScaleOf(world) : 0);
    return box.adjusted(-margin, -margin, margin, margin);
}

bool IsClip(const ui::DrawCommand& c) {
    return c.kind == ui::DrawCommand::Kind::PushClip || c.kind == ui::DrawCommand::Kind::PopClip;
}

}  // namespace

std::optional<QRect> ChangedArea(const ui::DrawList& before, const ui::DrawList& after,
                                 const ScreenPlacement& placement) {
    if (before.background != after.background) {
        return std::nullopt;
    }
    const QTransform base = Base(placement);
    QRectF changed;
    if (before.commands.size() != after.commands.size()) {
        // A layer that fades out or in (an eye that blinks) leaves the list or joins it. The
        // commands the two lists share at their start and at their end are drawn alike; what lies
        // between may change wherever any of it reaches.
        const std::vector<ui::DrawCommand>& was = before.commands;
        const std::vector<ui::DrawCommand>& now = after.commands;
        const std::size_t shorter = std::min(was.size(), now.size());
        std::size_t head = 0;
        while (head < shorter && was[head] == now[head]) {
            ++head;
        }
        std::size_t tail = 0;
        while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
            ++tail;
        }
        for (const std::vector<ui::DrawCommand>* list : {&was, &now}) {
            for (std::size_t k = head; k < list->size() - tail; ++k) {
                if (IsClip((*list)[k])) {
                    return std::nullopt;
                }
                changed |= Bounds((*list)[k], base);
            }
        }
        return changed.toAlignedRect();
    }
    for (std::size_t k = 0; k < after.commands.size(); ++k) {
        const ui::DrawCommand& was = before.commands[k];
        const ui::DrawCommand& now = after.commands[k];
        if (was == now) {
            continue;
        }
        if (IsClip(was) || IsClip(now)) {
            return std::nullopt;
        }
        changed |= Bounds(was, base);
        changed |= Bounds(now, base);
    }
    return changed.toAlignedRect();
}

void PaintInto(QImage& image, const ui::DrawList& list, QtPictures& pictures, TargetSource* targets,
               const QRect& area) {
    PaintInOneTask([&] {
        const QSizeF logical = image.deviceIndependentSize();
        QPainter painter(&image);
        // Black for the bars beside the letterboxed screen; an opaque background paints all of the
        // screen's own area.
        const ScreenPlacement placement = ScreenPlacement::Fit(logical);
        const QRectF screen =
            list.background.a < 1
                ? QRectF()
                : QRectF(placement.offset, QSizeF(1080 * placement.scale, kScreenHeight * placement.scale));
        const QRect inside(
            QPoint(static_cast<int>(std::ceil(screen.left())), static_cast<int>(std::ceil(screen.top()))),
            QPoint(static_cast<int>(std::floor(screen.right())) - 1,
                   static_cast<int>(std::floor(screen.bottom())) - 1));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& bar : QRegion(area) - QRegion(inside)) {
            painter.fillRect(bar, Qt::black);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Paint(painter, list, placement, pictures, targets, area);
    });
}

void PaintInOneTask(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    pool->start([&paint, &done] {
        paint();
        done.release();
    });
    done.acquire();
}

}  // namespace lark::desktop
