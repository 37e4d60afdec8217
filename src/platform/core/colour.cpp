#include "platform/core/colour.h"

#include <cmath>

namespace lark {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Colour Colour::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return kWhite;
    }
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < hex.size() / 2; ++k) {
        const int hi = HexDigit(hex[2 * k]);
        const int lo = HexDigit(hex[2 * k + 1]);
        if (hi < 0 || lo < 0) {
            return kWhite;
        }
        bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace lark
