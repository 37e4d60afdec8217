#pragma once
// Paints a draw list with QPainter: the 1080 x 1920 screen, y up, scaled into a target rectangle
// of the paint device, y down.
#include <QPainter>
#include <QRectF>
#include <functional>
#include <optional>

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

// Paints the list; with an area, only the pixels inside it change.
void Paint(QPainter& painter, const ui::DrawList& list, const ScreenPlacement& placement,
           QtPictures& pictures, TargetSource* targets = nullptr, const QRect& area = {});

// The device pixels that differ between two lists painted at one placement: the bounds of every
// command that changed, before and after, or of every command between the start and the end that
// two lists of different lengths share. Empty when nothing changed; nullopt when the whole screen
// must be painted again (a new background, a clip added, removed or changed).
std::optional<QRect> ChangedArea(const ui::DrawList& before, const ui::DrawList& after,
                                 const ScreenPlacement& placement);

// Paints the list into an image (its device pixel ratio set) that holds the screen as it was:
// black bars around the letterboxed screen, and only the pixels inside area change. One task of the
// pool does it, see below.
void PaintInto(QImage& image, const ui::DrawList& list, QtPictures& pictures, TargetSource* targets,
               const QRect& area);

// Runs a paint on one thread of Qt's global pool and waits for it. Painted from any other thread,
// Qt splits each large fill and blend across that pool, which costs two to three times the CPU
// in hand-overs for no gain in a frame this size.
void PaintInOneTask(const std::function<void()>& paint);

}  // namespace lark::desktop
