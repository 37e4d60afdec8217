/*
 * Turns images into draw commands and appends them to the list in the DrawContext, whose transform
 * and alpha already include what the walk inherited from parents. An Image adds at most one
 * command, after fitting its rectangle to the picture and then cutting it by the fill. A RawImage
 * with a render target instead replays that target's commands inside its own rectangle, between a
 * clip push and pop.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/camera.h"

namespace lark::ui {

void Graphic::OnCreate() {
    RectOf(Object());
}

RectTransform& Graphic::Rect() const {
    return RectOf(Object());
}

Sprite Sprite::Of(Picture& picture, Border border) {
    Sprite sprite;
    sprite.kind = Kind::Picture;
    sprite.picture = Ref<Picture>(&picture);
    sprite.border = border;
    return sprite;
}

Sprite Sprite::Rounded(float cornerRadius) {
    Sprite sprite;
    sprite.kind = Kind::RoundedRect;
    sprite.cornerRadius = cornerRadius;
    return sprite;
}

Vec2 Sprite::NativeSize() const {
    // Counts only the part of the picture that uv selects: a picture 256 wide with a uv width of
    // 0.25 gives 64. Sprites without a picture get 100 x 100.
    if (kind == Kind::Picture && picture) {
        return {picture->Width() * uv.width, picture->Height() * uv.height};
    }
    return {100, 100};
}

void Image::SetNativeSize() {
    const Vec2 size = sprite.NativeSize();
    Rect().SetSize(size);
}

namespace {

lark::Rect FitAspect(lark::Rect box, Vec2 native) {
    // Returned unchanged, which also avoids a division by zero below.
    if (native.x <= 0 || native.y <= 0 || box.Empty()) {
        return box;
    }
    // The smaller ratio keeps the whole picture inside. A 50 x 50 picture in a 200 x 100 box has
    // ratios 4 and 2, so it becomes 100 x 100 with 50 free on either side.
    const float scale = std::min(box.width / native.x, box.height / native.y);
    const Vec2 size = native * scale;
    return {box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2, size.x, size.y};
}

}  // namespace

void Image::Draw(DrawContext& context) const {
    if (sprite.kind == Sprite::Kind::None || (sprite.kind == Sprite::Kind::Picture && !sprite.picture)) {
        return;
    }
    DrawCommand command;
    command.transform = context.transform;
    command.rect = Rect().LocalRect();
    // The three alphas multiply: 0.8, 0.5 and 0.5 give 0.2.
    command.colour = (colour * tint).WithAlpha(colour.a * tint.a * context.alpha);
    if (command.colour.a <= 0) {
        return;
    }
    if (sprite.kind == Sprite::Kind::RoundedRect) {
        command.kind = DrawCommand::Kind::Fill;
        command.cornerRadius = sprite.cornerRadius;
    } else {
        const Picture& picture = *sprite.picture;
        command.kind = DrawCommand::Kind::Picture;
        command.picture = picture.Id();
        command.vector = picture.IsVector();
        command.pictureSize = {static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
        command.uv = sprite.uv;
        // Otherwise the slice stays all zero, which the draw list reads as not sliced.
        if (type == ImageType::Sliced) {
            command.slice = sprite.border;
        }
        // Done before the fill, so a filled image cuts the fitted rectangle and not the full box.
        if (preserveAspect && type != ImageType::Sliced) {
            command.rect = FitAspect(command.rect, sprite.NativeSize());
        }
    }
    if (type == ImageType::Filled) {
        const float amount = Clamp01(fillAmount);
        if (amount <= 0) {
            return;
        }
        // Rectangle and uv shrink by the same fraction, so the picture is cut off and not
        // squeezed.
        lark::Rect& r = command.rect;
        lark::Rect& uv = command.uv;
        switch (fillMethod) {
            case FillMethod::Horizontal:
                if (fillOrigin == 0) {
                    r.width *= amount;
                    uv.width *= amount;
                } else {
                    // The start must move before the width shrinks, since it needs the full width.
                    // With a width of 200 and an amount of 0.25, x moves by 150 and 50 remain at
                    // the right end.
                    r.x += r.width * (1 - amount);
                    r.width *= amount;
                    uv.x += uv.width * (1 - amount);
                    uv.width *= amount;
                }
                break;
            case FillMethod::Vertical:
                if (fillOrigin == 0) {
                    r.height *= amount;
                    uv.height *= amount;
                } else {
                    r.y += r.height * (1 - amount);
                    r.height *= amount;
                    uv.y += uv.height * (1 - amount);
                    uv.height *= amount;
                }
                break;
            case FillMethod::Radial360:
                // Rectangle and uv stay whole; the pie is left to whoever paints the command.
                command.radialFill = amount;
                break;
        }
    }
    context.list.commands.push_back(std::move(command));
}

void RawImage::Draw(DrawContext& context) const {
    DrawCommand command;
    command.transform = context.transform;
    command.rect = Rect().LocalRect();
    command.colour = (colour * tint).WithAlpha(colour.a * tint.a * context.alpha);
    command.uv = uvRect;
    if (const RenderTarget* target = renderTarget.Get()) {
        // The target's commands, mapped from its pixels (through uvRect) into this rectangle.
        const float w = static_cast<float>(target->Width());
        const float h = static_cast<float>(target->Height());
        const lark::Rect r = command.rect;
        // Applied from right to left: shift the uv corner to zero, scale, move to the rectangle.
        // With a target 400 wide, uv from 0.5 to 1 and a rectangle 100 wide, the scale is 0.5;
        // pixel 200 lands on the left edge and pixel 400 on the right. uvRect and the target must
        // not have zero size.
        const Affine fit = Affine::Translation(r.Min()) *
                           Affine::Scaling({r.width / (w * uvRect.width), r.height / (h * uvRect.height)}) *
                           Affine::Translation({-uvRect.x * w, -uvRect.y * h});
        const Affine toScreen = context.transform * fit;
        DrawCommand push;
        push.kind = DrawCommand::Kind::PushClip;
        const Vec2 a = context.transform.Apply(r.Min());
        const Vec2 b = context.transform.Apply(r.Max());
        // Minimum and maximum are taken again because a mirrored transform swaps the corners.
        push.rect = lark::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                           {std::max(a.x, b.x), std::max(a.y, b.y)});
        context.list.commands.push_back(push);
        // Each command is copied, so the target's own list stays as it was and several images can
        // show it.
        for (DrawCommand inner : target->Contents().commands) {
            if (inner.kind == DrawCommand::Kind::PushClip) {
                continue;  // the target's own clips are within its bounds
            }
            if (inner.kind == DrawCommand::Kind::PopClip) {
                continue;
            }
            // The inner transform leads to the target's pixels, so the mapping to the screen goes
            // in front of it.
            inner.transform = toScreen * inner.transform;
            inner.colour =
                (inner.colour * tint).WithAlpha(inner.colour.a * colour.a * tint.a * context.alpha);
            context.list.commands.push_back(std::move(inner));
        }
        // Closes the clip pushed above, so what follows this image in the list is not cut by it.
        DrawCommand pop;
        pop.kind = DrawCommand::Kind::PopClip;
        context.list.commands.push_back(pop);
        return;
    }
    if (picture) {
        command.kind = DrawCommand::Kind::Picture;
        command.picture = picture->Id();
        command.vector = picture->IsVector();
        command.pictureSize = {static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    } else {
        // A raw image without content shows its colour, as on the phone.
        command.kind = DrawCommand::Kind::Fill;
    }
    if (command.colour.a > 0) {
        context.list.commands.push_back(std::move(command));
    }
}

}  // namespace lark::ui
