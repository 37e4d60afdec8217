#pragma once
// The system browser.
#include <string_view>

namespace lark::device {

class Browser {
public:
    virtual ~Browser() = default;
    // Opens the address outside Lark. Throws NativeError for an address that may not be opened
    // (anything but http and https, or a page under the web site's root) or when no browser starts.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace lark::device
