#pragma once
// The system browser: remembers what it was asked to open.
#include <string>
#include <vector>

#include "platform/device/browser.h"

namespace lark::testing {

class FakeBrowser : public device::Browser {
public:
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

}  // namespace lark::testing
