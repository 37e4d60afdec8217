/*
 * Turns a string with optional tags into positioned, styled runs and emits them as draw commands.
 * LayOutText has Parse resolve the tags into one styled entry per visible character, picks line
 * breaks from the width of single characters, and lets MakeLine measure the final runs.
 * Text::Layout caches that result under a key of its inputs, and Compute repeats the layout at
 * smaller sizes when best fit is on. Draw takes the cached layout and adds what does not affect
 * it: alignment, tint and alpha.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/scene/runtime.h"

namespace lark::ui {
namespace {

// Marks that may not begin a line, and brackets that may not end one.
constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！ー）」』】〕〉》｝〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥〜～,.!?:"
    U";)]}%";
constexpr std::u32string_view kNoEnd = U"（「『【〔〈《｛〝‘“([{";

// Characters a line may break beside without a space. The first range already takes in kana and
// CJK punctuation; Hangul syllables and code points above U+FFFF fall outside.
bool IsWide(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x30FF);
}
// The ideographic space U+3000 is not counted here, so it is neither trimmed from a line's end nor
// allowed to hang past the width.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Fixed pitch when the device has no text measurer (never on a real device).
float Measure(std::string_view s, device::FontStyle style) {
    if (Runtime::Exists()) {
        if (const auto* measure = Runtime::Current().Device().text) {
            return measure->Advance(s, style);
        }
    }
    // At size 40 an ASCII character counts 20 and any other 40, so "ab" is 40 wide.
    float width = 0;
    for (char32_t cp : text::ToCodePoints(s)) {
        width += style.size * (cp < 0x80 ? 0.5f : 1.0f);
    }
    return width;
}

device::FontMetrics MetricsOf(device::FontStyle style) {
    if (Runtime::Exists()) {
        if (const auto* measure = Runtime::Current().Device().text) {
            return measure->Metrics(style);
        }
    }
    return {style.size * 0.9f, style.size * 0.3f, style.size * 1.2f};
}

struct Styled {
    char32_t cp;
    float size;
    Colour colour;
    bool bold;
};

// An unknown or empty name gives white, not the text's base colour.
Colour NamedColour(std::string_view name) {
    if (!name.empty() && name.front() == '#') {
        return Colour::FromHex(name);
    }
    if (name == "red") {
        return kRed;
    }
    if (name == "green") {
        return kGreen;
    }
    if (name == "black") {
        return kBlack;
    }
    return kWhite;
}

// Sizes and colours are stacks with the base style at the bottom, which closing tags never pop, so
// back() stays valid. With base 40, "a<size=60>b</size>c" yields a at 40, b at 60, c at 40. An
// unknown tag, or a '<' with no '>' after it, stays in the text as written.
std::vector<Styled> Parse(const std::string& source, device::FontStyle base, Colour colour, bool richText) {
    std::vector<Styled> out;
    const std::u32string cps = text::ToCodePoints(source);
    std::vector<float> sizes{base.size};
    std::vector<Colour> colours{colour};
    int boldDepth = base.bold ? 1 : 0;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        if (richText && cps[k] == '<') {
            const std::size_t close = cps.find('>', k);
            if (close != std::u32string::npos) {
                const std::string tag = text::FromCodePoints(cps.substr(k + 1, close - k - 1));
                bool known = true;
                if (tag.starts_with("size=")) {
                    double size = base.size;
                    text::TryParseFloat(tag.substr(5), size);
                    // Pushed even when the number cannot be read, so the matching closing tag
                    // removes its own entry and not an outer one.
                    sizes.push_back(static_cast<float>(size));
                } else if (tag == "/size") {
                    if (sizes.size() > 1) {
                        sizes.pop_back();
                    }
                } else if (tag.starts_with("color=")) {
                    colours.push_back(NamedColour(text::ReplaceAll(tag.substr(6), "\"", "")));
                } else if (tag == "/color") {
                    if (colours.size() > 1) {
                        colours.pop_back();
                    }
                } else if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    boldDepth = std::max(0, boldDepth - 1);
                } else {
                    known = false;
                }
                if (known) {
                    k = close;
                    continue;
                }
            }
        }
        out.push_back({cps[k], sizes.back(), colours.back(), boldDepth > 0});
    }
    return out;
}

bool SameStyle(const Styled& a, const Styled& b) {
    return a.size == b.size && a.colour == b.colour && a.bold == b.bold;
}

// Builds the line for the half-open range from..to, one run per stretch of equal style. Runs are
// measured whole, so the width can differ slightly from the sum of single characters that chose
// the break. The tallest size sets the line height, and it never drops below baseSize: with base
// 40, a run of 20 leaves it at 40 and a run of 60 raises it.
TextLine MakeLine(const std::vector<Styled>& chars, std::size_t from, std::size_t to, float baseSize,
                  float lineSpacing) {
    TextLine line;
    // Trailing spaces do not count toward the width of a wrapped line.
    while (to > from && IsSpace(chars[to - 1].cp)) {
        --to;
    }
    float maxSize = baseSize;
    std::size_t k = from;
    float x = 0;
    while (k < to) {
        std::size_t end = k + 1;
        while (end < to && SameStyle(chars[k], chars[end])) {
            ++end;
        }
        std::u32string run;
        for (std::size_t j = k; j < end; ++j) {
            run.push_back(chars[j].cp);
        }
        TextRun r;
        r.text = text::FromCodePoints(run);
        r.size = chars[k].size;
        r.colour = chars[k].colour;
        r.bold = chars[k].bold;
        r.x = x;
        r.width = Measure(r.text, {r.size, r.bold});
        x += r.width;
        maxSize = std::max(maxSize, r.size);
        line.runs.push_back(std::move(r));
        k = end;
    }
    // An empty line takes its height from the character before it, usually the newline, so a blank
    // line inside size 60 text is as tall as its neighbours.
    if (from == to && from > 0 && from - 1 < chars.size()) {
        maxSize = std::max(maxSize, chars[from - 1].size);
    }
    const device::FontMetrics metrics = MetricsOf({maxSize, false});
    line.width = x;
    line.ascent = metrics.ascent;
    line.descent = metrics.descent;
    line.height = metrics.lineHeight * lineSpacing;
    return line;
}

}  // namespace

bool CanBreakBefore(const std::u32string& t, std::size_t k) {
    if (k == 0 || k >= t.size()) {
        return false;
    }
    const char32_t prev = t[k - 1];
    const char32_t next = t[k];
    // Tested first, so these marks overrule the wide-character rule below: two ideographs may be
    // parted, but not an ideograph and the comma after it.
    if (kNoStart.find(next) != std::u32string_view::npos || kNoEnd.find(prev) != std::u32string_view::npos) {
        return false;
    }
    // The break falls after the last space, which leaves the spaces on the earlier line for
    // MakeLine to trim.
    if (IsSpace(prev) && !IsSpace(next)) {
        return true;
    }
    return IsWide(prev) || IsWide(next);
}

TextLayout LayOutText(const std::string& source, device::FontStyle style, Colour colour, float width,
                      bool wrap, bool richText, float lineSpacing) {
    const std::vector<Styled> chars = Parse(source, style, colour, richText);
    std::u32string plain;
    for (const Styled& s : chars) {
        plain.push_back(s.cp);
    }
    TextLayout layout;
    layout.fontSize = style.size;
    // Each character measured alone: close enough to decide where lines break.
    std::vector<float> advance(chars.size());
    for (std::size_t j = 0; j < chars.size(); ++j) {
        std::string one;
        text::AppendUtf8(one, chars[j].cp);
        advance[j] = Measure(one, {chars[j].size, chars[j].bold});
    }
    std::size_t lineStart = 0;
    std::size_t k = 0;
    float lineWidth = 0;
    auto finish = [&](std::size_t end, std::size_t next) {
        layout.lines.push_back(MakeLine(chars, lineStart, end, style.size, lineSpacing));
        lineStart = next;
        lineWidth = 0;
        for (std::size_t j = next; j < k && j < chars.size(); ++j) {
            lineWidth += advance[j];
        }
    };
    while (k < chars.size()) {
        // A newline ends the line even with wrapping off, and belongs to neither line: the range
        // stops before it and the next starts after it.
        if (chars[k].cp == '\n') {
            ++k;
            finish(k - 1, k);
            continue;
        }
        // Requiring k > lineStart puts at least one character on each wrapped line; without it, a
        // character wider than the width would loop forever. Spaces may hang past the edge.
        if (wrap && width > 0 && k > lineStart && lineWidth + advance[k] > width && !IsSpace(chars[k].cp)) {
            // Go back to the last place where the line may break; without one, break here.
            std::size_t at = k;
            // With advances of 20 and width 90, "ab cd" overflows at d. Index 4 lies inside a
            // word, index 3 follows the space, so the lines become "ab" and "cd".
            while (at > lineStart && !CanBreakBefore(plain, at)) {
                --at;
            }
            if (at == lineStart) {
                at = k;
            }
            // Must come before finish, which reads k: otherwise finish would sum the carried-over
            // characters and the loop would add them a second time.
            k = at;
            finish(at, at);
            continue;
        }
        lineWidth += advance[k];
        ++k;
    }
    // Runs unconditionally, so empty text still has one line and a trailing newline yields an
    // empty last line.
    finish(chars.size(), chars.size());
    for (const TextLine& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    return layout;
}

TextLayout Text::Layout() const {
    const lark::Rect box = Rect().LocalRect();
    // The order must match the members of CacheKey. A new field that influences the layout has to
    // join the key, or changing it would keep returning the old lines.
    CacheKey key{text,    fontSize, box.width, box.height, lineSpacing, minSize,
                 maxSize, bold,     wrap,      richText,   bestFit,     colour};
    if (cacheKey_ && *cacheKey_ == key) {
        return cache_;
    }
    cacheKey_ = key;
    cache_ = Compute(box);
    return cache_;
}

TextLayout Text::Compute(const lark::Rect& box) const {
    auto layoutAt = [&](float size) {
        return LayOutText(text, {size, bold}, colour, box.width, wrap, richText, lineSpacing);
    };
    if (!bestFit) {
        return layoutAt(fontSize);
    }
    // Shrinks from the largest size until the text fits the box.
    constexpr float kBestFitStep = 1;
    for (float size = maxSize; size > minSize; size -= kBestFitStep) {
        TextLayout layout = layoutAt(size);
        // The small tolerance on the width keeps rounding from rejecting a line that exactly fills
        // the box.
        if (layout.height <= box.height && layout.width <= box.width + 0.01f) {
            return layout;
        }
    }
    // The smallest size is accepted without a check, so the text may still overflow.
    return layoutAt(minSize);
}

// Uses fontSize even when best fit would choose another size, and leaves the cache alone.
float Text::PreferredHeight() const {
    return LayOutText(text, {fontSize, bold}, colour, Rect().LocalRect().width, wrap, richText, lineSpacing)
        .height;
}

float Text::PreferredWidth() const {
    return LayOutText(text, {fontSize, bold}, colour, 0, false, richText, lineSpacing).width;
}

void Text::Draw(DrawContext& context) const {
    if (text.empty()) {
        return;
    }
    const lark::Rect box = Rect().LocalRect();
    const TextLayout layout = Layout();
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and row 1.
    // Reordering the enumerators would break the alignment.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = box.Top();
    if (row == 1) {
        // Text taller than the box makes the difference negative and sticks out equally above and
        // below; in the lower row it sticks out above.
        top = box.Top() - (box.height - layout.height) / 2;
    } else if (row == 2) {
        top = box.y + layout.height;
    }
    for (const TextLine& line : layout.lines) {
        float left = box.x;
        if (column == 1) {
            left = box.x + (box.width - line.width) / 2;
        } else if (column == 2) {
            left = box.Right() - line.width;
        }
        const float lineBottom = top - line.height;
        for (const TextRun& run : line.runs) {
            DrawCommand command;
            command.kind = DrawCommand::Kind::Text;
            command.transform = context.transform;
            command.rect = {left + run.x, lineBottom, run.width, line.height};
            command.colour = (run.colour * tint).WithAlpha(run.colour.a * tint.a * context.alpha);
            command.text = run.text;
            command.fontSize = run.size;
            command.bold = run.bold;
            // Half of the extra line spacing goes below the text. With ascent 36, descent 12 and
            // height 72, the spare 24 splits evenly and this becomes 24. Runs of different sizes
            // share the line's value, and so a baseline.
            command.descent = line.descent + (line.height - line.ascent - line.descent) / 2;
            if (command.colour.a > 0) {
                context.list.commands.push_back(std::move(command));
            }
        }
        top = lineBottom;
    }
}

}  // namespace lark::ui
