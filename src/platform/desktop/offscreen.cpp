#include "platform/desktop/offscreen.h"

#include <QImage>
#include <QPainter>
#include <QRunnable>
#include <QThreadPool>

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
    QRunnable* task = QRunnable::create([&impl, &list] {
        impl.image.fill(Qt::black);
        QPainter painter(&impl.image);
        desktop::Paint(painter, list, ScreenPlacement::Fit(impl.image.size()), impl.pictures);
    });
    QThreadPool::globalInstance()->start(task);
    QThreadPool::globalInstance()->waitForDone();
}

bool OffscreenSurface::SavePng(const std::string& path) const {
    return impl_->image.save(QString::fromStdString(path), "PNG");
}

unsigned OffscreenSurface::Pixel(int x, int y) const {
    return impl_->image.pixel(x, y);
}

}  // namespace lark::desktop
