/*
 * Renders draw lists into one premultiplied ARGB image and reads it back as a PNG or single
 * pixels. Paint draws a whole list; PaintChanges repaints only where two lists differ, so it
 * relies on the image already showing the earlier one. The pictures are held by reference and must
 * outlive the surface.
 */
#include "platform/desktop/offscreen.h"

#include <QImage>
#include <QPainter>

#include "platform/desktop/painter.h"
#include "platform/desktop/qt_services.h"

namespace lark::desktop {

struct OffscreenSurface::Impl {
    QImage image;
    QtPictures& pictures;
};

OffscreenSurface::OffscreenSurface(int width, int height, QtPictures& pictures)
    : impl_(std::make_unique<Impl>(
          Impl{QImage(width, height, QImage::Format_ARGB32_Premultiplied), pictures})) {}

OffscreenSurface::~OffscreenSurface() = default;

void OffscreenSurface::Paint(const ui::DrawList& list) {
    Impl& impl = *impl_;
    // Capturing locals by reference works because PaintInOneTask returns only after the task has
    // run.
    PaintInOneTask([&impl, &list] {
        const ScreenPlacement placement = ScreenPlacement::Fit(impl.image.size());
        // The screen's own background covers an image of its shape; only bars need black.
        if (placement.offset != QPointF(0, 0)) {
            impl.image.fill(Qt::black);
        }
        QPainter painter(&impl.image);
        desktop::Paint(painter, list, placement, impl.pictures);
    });
}

long OffscreenSurface::PaintChanges(const ui::DrawList& before, const ui::DrawList& after) {
    Impl& impl = *impl_;
    const QRect whole(QPoint(0, 0), impl.image.size());
    const std::optional<QRect> changed = ChangedArea(before, after, ScreenPlacement::Fit(impl.image.size()));
    // No value means the change could not be bounded, so everything is repainted. The area's
    // margins can reach past the image, hence the clamp; equal lists give an empty area and 0.
    const QRect area = changed ? changed->intersected(whole) : whole;
    if (!area.isEmpty()) {
        PaintInto(impl.image, after, impl.pictures, nullptr, area);
    }
    return static_cast<long>(area.width()) * area.height();
}

bool OffscreenSurface::SavePng(const std::string& path) const {
    return impl_->image.save(QString::fromStdString(path), "PNG");
}

unsigned OffscreenSurface::Pixel(int x, int y) const {
    return impl_->image.pixel(x, y);
}

}  // namespace lark::desktop
