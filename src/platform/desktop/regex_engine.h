#pragma once
// The desktop's regular-expression service on its own, for tools and benches that need the real
// dialect without a whole host.
#include <memory>

#include "platform/device/regex.h"

namespace lark::desktop {

std::unique_ptr<device::Regex> NewRegexEngine();

}  // namespace lark::desktop
