#pragma once
// Graphics: what a rectangle shows. Every graphic has a colour and can be a touch target.
#include <cstdint>

#include "platform/assets/picture.h"
#include "platform/core/colour.h"
#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {

// Where a graphic draws: the list, its transform to the screen and the alpha of its groups.
struct DrawContext {
    DrawList& list;
    Affine transform;
    float alpha = 1;
};

class Graphic : public Component {
public:
    Colour colour = kWhite;
    bool raycastTarget = true;
    // Multiplied with the colour when drawn: buttons tint their graphic by state with it.
    Colour tint = kWhite;

    RectTransform& Rect() const;
    // Appends this graphic's commands.
    virtual void Draw(DrawContext& context) const = 0;

protected:
    void OnCreate() override;
};

// A picture, a region of it with a nine-slice border, or a shape drawn without a picture.
struct Sprite {
    enum class Kind { None, Picture, RoundedRect };
    Kind kind = Kind::None;
    Ref<Picture> picture;
    lark::Rect uv{0, 0, 1, 1};
    Border border;  // in picture pixels
    float cornerRadius = 0;

    static Sprite Of(Picture& picture, Border border = {});
    static Sprite Rounded(float cornerRadius);
    static Sprite Solid() { return Rounded(0); }
    Vec2 NativeSize() const;
    bool Empty() const { return kind == Kind::None || (kind == Kind::Picture && !picture); }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: from the left (or bottom); 1: from the right (or top)
    float fillAmount = 1;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();
    void Draw(DrawContext& context) const override;
};

class RenderTarget;

// A picture or a render target shown whole (or by uvRect), without slicing.
class RawImage : public Graphic {
public:
    Ref<Picture> picture;
    Ref<RenderTarget> renderTarget;  // wins over the picture
    lark::Rect uvRect{0, 0, 1, 1};

    void Draw(DrawContext& context) const override;
};

}  // namespace lark::ui
