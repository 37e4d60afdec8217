/*
 * Parses the SVG, paints it with Qt onto a transparent image and returns that image as PNG bytes
 * held in memory.
 */
#include "raster.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <stdexcept>

namespace lark::pack {

std::string RasteriseSvg(const std::string& svg, int width, int height) {
    QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), qsizetype(svg.size())));
    if (!renderer.isValid()) {
        throw std::runtime_error("the SVG does not parse");
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSizeF size = renderer.defaultSize();
        if (size.isEmpty()) {
            size = QSizeF(width, height);
        }
        // The smaller ratio makes everything fit: 100x50 art at 200x200 gets scale 2, drawn
        // 200x100 with 50 empty pixels above and below.
        double scale = std::min(width / size.width(), height / size.height());
        QRectF target((width - size.width() * scale) / 2, (height - size.height() * scale) / 2,
                      size.width() * scale, size.height() * scale);
        renderer.render(&painter, target);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

}  // namespace lark::pack
