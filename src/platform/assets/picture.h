#pragma once
// A decoded picture (PNG or SVG), held by Ref like every asset: unloading its bundle ends it.
// The device keeps the pixels; the engine knows the id and the size.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/ref.h"
#include "platform/device/pictures.h"

namespace lark {

class Asset : public Trackable {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

class Picture final : public Asset {
public:
    // Decodes through the device; throws NativeError when the bytes are no picture.
    Picture(std::string name, device::Pictures& pictures, std::span<const std::byte> bytes);
    ~Picture() override;

    std::uint64_t Id() const { return info_.id; }
    int Width() const { return info_.width; }
    int Height() const { return info_.height; }
    bool IsVector() const { return info_.vector; }

private:
    device::Pictures& pictures_;
    device::PictureInfo info_;
};

}  // namespace lark
