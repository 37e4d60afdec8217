#pragma once
// Measures text in the application's font, so that layout and line breaking happen on the
// platform side of the line and give the same answers in tests (where a fixed-pitch fake stands in).
#include <string_view>

namespace lark::device {

struct FontStyle {
    float size = 40;  // in screen units
    bool bold = false;
};

struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual FontMetrics Metrics(FontStyle style) const = 0;
    // The advance width of a run of text on one line.
    virtual float Advance(std::string_view text, FontStyle style) const = 0;
};

}  // namespace lark::device
