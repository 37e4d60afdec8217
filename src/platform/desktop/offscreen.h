#pragma once
// Paints draw lists into an image of its own, off the screen: for the gallery, the benchmarks and
// screenshots. Painting runs inside one task of Qt's thread pool, which keeps Qt from spreading a
// large paint over all its threads.
#include <memory>
#include <string>

#include "platform/ui/draw_list.h"

namespace lark::desktop {

class QtPictures;

class OffscreenSurface {
public:
    OffscreenSurface(int width, int height, QtPictures& pictures);
    ~OffscreenSurface();

    void Paint(const ui::DrawList& list);
    // Paints after only where it differs from before, which this surface shows, as the window does
    // from frame to frame. Gives the number of pixels painted again.
    long PaintChanges(const ui::DrawList& before, const ui::DrawList& after);
    bool SavePng(const std::string& path) const;
    // The colour at a pixel (y down, as in the image), 0xAARRGGBB.
    unsigned Pixel(int x, int y) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lark::desktop
