#include "platform/assets/picture.h"

namespace lark {

Picture::Picture(std::string name, device::Pictures& pictures, std::span<const std::byte> bytes)
    : Asset(std::move(name)), pictures_(pictures), info_(pictures.Decode(bytes)) {}

Picture::~Picture() {
    pictures_.Release(info_.id);
}

}  // namespace lark
