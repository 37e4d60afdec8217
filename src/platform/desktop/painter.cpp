#include "platform/desktop/painter.h"

#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <cmath>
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
    painter.fillRect(screenArea, ToQColor(list.background));
    painter.setClipRect(screenArea);
    std::vector<QRectF> clips{screenArea};

    for (const ui::DrawCommand& c : list.commands) {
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
                const QTransform flipped = Flip(c.rect) * world;
                const double pixels = ScaleOf(flipped) * ratio;
                const int shownWidth = static_cast<int>(std::lround(c.rect.width * pixels));
                const int shownHeight = static_cast<int>(std::lround(c.rect.height * pixels));
                const bool whole = c.radialFill >= 1 &&
                                   c.slice.left + c.slice.right + c.slice.top + c.slice.bottom == 0 &&
                                   c.uv == Rect{0, 0, 1, 1};
                const QImage* image = nullptr;
                QRect visible;
                if (c.kind == ui::DrawCommand::Kind::Target) {
                    image = targets ? targets->TargetImage(c.picture) : nullptr;
                    visible = image ? image->rect() : QRect();
                } else if (c.vector) {
                    // Rasterised at the size it is shown, and kept while that size holds.
                    image = pictures.Raster(c.picture, shownWidth, shownHeight, true, &visible);
                } else if (const QImage* shown = whole && AxisAligned(flipped)
                                                     ? pictures.Shown(c.picture, shownWidth, shownHeight)
                                                     : nullptr) {
                    // A picture shown straight at one size is drawn from a copy of that size.
                    image = shown;
                    visible = shown->rect();
                } else {
                    image = pictures.Raster(c.picture, 0, 0, false, &visible);
                }
                if (image == nullptr || image->isNull() || visible.isEmpty()) {
                    break;
                }
                const QRectF target(0, 0, c.rect.width, c.rect.height);
                const bool ownSize =
                    std::abs(image->width() - c.rect.width * pixels) < 0.5 + (c.vector ? 0.5 : 0) &&
                    std::abs(image->height() - c.rect.height * pixels) < 0.5 + (c.vector ? 0.5 : 0);
                if (ownSize && AxisAligned(flipped) && whole) {
                    // Drawn pixel for pixel: the raster was made at the size it is shown. Only its
                    // visible part is blended.
                    painter.setWorldTransform(
                        Snapped(QTransform::fromScale(1 / pixels, 1 / pixels) * flipped, ratio));
                    painter.setOpacity(c.colour.a);
                    painter.drawImage(QPointF(visible.topLeft()), *image, QRectF(visible));
                    painter.setOpacity(1);
                    break;
                }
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
                    // A turned layer costs every pixel of its rectangle: only the visible part is drawn.
                    const double toTargetX = c.rect.width / image->width();
                    const double toTargetY = c.rect.height / image->height();
                    painter.drawImage(QRectF(visible.x() * toTargetX, visible.y() * toTargetY,
                                             visible.width() * toTargetX, visible.height() * toTargetY),
                                      *image, QRectF(visible));
                } else {
                    painter.drawImage(target, *image, SourceRect(c, *image));
                }
                painter.setOpacity(1);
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
    if (before.background != after.background || before.commands.size() != after.commands.size()) {
        return std::nullopt;
    }
    const QTransform base = Base(placement);
    QRectF changed;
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
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Paint(painter, list, ScreenPlacement::Fit(logical), pictures, targets, area);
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
