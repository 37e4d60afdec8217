#pragma once
// The draw list: what one frame shows, as plain commands in screen units (1080 x 1920, y up). The
// window paints it; tests and the gallery read it. A frame whose list equals the previous one is
// not painted again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/geometry.h"

namespace lark::ui {

struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const Border&, const Border&) = default;
};

struct DrawCommand {
    enum class Kind {
        Fill,      // a rectangle of colour, with rounded corners
        Picture,   // a picture, optionally nine-sliced or cut by a fill
        Text,      // one line of text; rect is its box, baseline at rect.y + descent
        Target,    // the pixels of a render target
        PushClip,  // clips what follows to rect (in screen units, axis-aligned)
        PopClip,
    };
    Kind kind = Kind::Fill;
    Affine transform;  // local -> screen
    Rect rect;         // in local units
    Colour colour = kWhite;
    float cornerRadius = 0;
    // Picture and Target:
    std::uint64_t picture = 0;
    bool vector = false;
    Vec2 pictureSize;  // in pixels
    Rect uv{0, 0, 1, 1};
    Border slice;          // in picture pixels; all zero: not sliced
    float radialFill = 1;  // 1: whole; below 1: a pie of that fraction, clockwise from the top
    // Text:
    std::string text;
    float fontSize = 0;
    bool bold = false;
    float descent = 0;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
    Colour background = kBlack;
    std::vector<DrawCommand> commands;
    friend bool operator==(const DrawList&, const DrawList&) = default;

    // The first text command containing part, or null: for tests and the gallery.
    const DrawCommand* FindText(const std::string& part) const;
};

}  // namespace lark::ui
