#pragma once
// RGBA colours with components from 0 to 1.
#include <cstdint>
#include <string_view>

#include "platform/core/geometry.h"

namespace lark {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;

    // "#RRGGBB" or "#RRGGBBAA"; anything else is opaque white.
    static Colour FromHex(std::string_view hex);
    static constexpr Colour Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr Colour operator*(Colour x, Colour y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kWhite{1, 1, 1, 1};
inline constexpr Colour kBlack{0, 0, 0, 1};
inline constexpr Colour kClear{0, 0, 0, 0};
inline constexpr Colour kRed{1, 0, 0, 1};
inline constexpr Colour kGreen{0, 1, 0, 1};

inline constexpr Colour Lerp(Colour x, Colour y, float t) {
    t = Clamp01(t);
    return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

}  // namespace lark
