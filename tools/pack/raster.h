#pragma once
// SVG art turned into the PNG pictures the content server and the shipped resources hold.
#include <string>

namespace lark::pack {

// Renders the SVG at width x height (keeping its aspect, centred); throws std::runtime_error for
// an SVG that does not parse. The result is a PNG file.
std::string RasteriseSvg(const std::string& svg, int width, int height);

}  // namespace lark::pack
