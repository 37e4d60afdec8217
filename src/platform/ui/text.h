#pragma once
// Text: lines broken to the rectangle's width (Japanese rules: no line starts with a closing mark
// or a small kana, none ends with an opening bracket; Latin breaks at spaces), aligned in the
// rectangle, optionally shrunk to fit. Rich text understands <size=N>, <color=#RRGGBB> and <b>.
#include <optional>
#include <string>
#include <vector>

#include "platform/device/text_measure.h"
#include "platform/ui/graphic.h"

namespace lark::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextRun {
    std::string text;
    float size = 0;
    Colour colour = kWhite;
    bool bold = false;
    float x = 0;  // from the line's left edge
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;  // line advance
    float ascent = 0;
    float descent = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    float fontSize = 0;  // the size used (best fit may shrink it)
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;

    Text() { raycastTarget = false; }

    // The lines as laid out in the current rectangle.
    TextLayout Layout() const;
    // The height all lines need at the rectangle's width, and the width of the longest unbroken line.
    float PreferredHeight() const;
    float PreferredWidth() const;
    void Draw(DrawContext& context) const override;

private:
    TextLayout Compute(const lark::Rect& box) const;
    struct CacheKey {
        std::string text;
        float fontSize, width, height, lineSpacing, minSize, maxSize;
        bool bold, wrap, richText, bestFit;
        Colour colour;
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };
    mutable std::optional<CacheKey> cacheKey_;
    mutable TextLayout cache_;
};

// Lays out text for a width (unbounded: no wrapping). Exposed for input fields and tests.
TextLayout LayOutText(const std::string& text, device::FontStyle style, Colour colour, float width, bool wrap,
                      bool richText, float lineSpacing);
// Whether a line may break before the character at index k of the code points.
bool CanBreakBefore(const std::u32string& text, std::size_t k);

}  // namespace lark::ui
