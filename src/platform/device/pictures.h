#pragma once
// Decoding and encoding pictures. The device keeps the decoded picture; the engine refers to it by
// id and learns its size. SVG pictures keep their vector form and are rasterised when drawn.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lark::device {

struct PictureInfo {
    std::uint64_t id = 0;  // 0: not decoded
    int width = 0;
    int height = 0;
    bool vector = false;
};

class Pictures {
public:
    virtual ~Pictures() = default;
    // PNG, JPEG or SVG bytes; throws NativeError when they cannot be decoded.
    virtual PictureInfo Decode(std::span<const std::byte> bytes) = 0;
    virtual void Release(std::uint64_t id) = 0;
    // The picture as PNG bytes, rasterised at its own size.
    virtual std::vector<std::byte> EncodePng(std::uint64_t id) = 0;
};

}  // namespace lark::device
