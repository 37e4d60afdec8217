#pragma once
// Paints a draw list with QPainter: the 1080 x 1920 screen, y up, scaled into a target rectangle
// of the paint device, y down.
#include <QPainter>
#include <QRectF>

#include "platform/ui/draw_list.h"

namespace lark::desktop {

class QtPictures;

// Render targets are painted from images their owners keep up to date.
class TargetSource {
public:
    virtual ~TargetSource() = default;
    virtual const QImage* TargetImage(std::uint64_t id) = 0;
};

// Where the screen lands on the device: scale and offset of the letterboxed 1080 x 1920 area.
struct ScreenPlacement {
    double scale = 1;
    QPointF offset;

    static ScreenPlacement Fit(QSizeF device, QSizeF screen = {1080, 1920});
    QPointF ToDevice(Vec2 screen, double screenHeight = 1920) const;
    Vec2 ToScreen(QPointF device, double screenHeight = 1920) const;
};

void Paint(QPainter& painter, const ui::DrawList& list, const ScreenPlacement& placement,
           QtPictures& pictures, TargetSource* targets = nullptr);

}  // namespace lark::desktop
