#pragma once
// The system browser through xdg-open, started without a shell. Only web addresses are opened,
// and pages under the web site's root (which may be a local folder in a development setup).
#include <string>

#include "platform/device/browser.h"

namespace lark::desktop {

class XdgBrowser : public device::Browser {
public:
    explicit XdgBrowser(std::string webSiteRoot, std::string opener = "xdg-open");
    void OpenUrl(std::string_view url) override;

    // Whether the address may be opened.
    bool Allows(std::string_view url) const;

private:
    std::string webSiteRoot_;
    std::string opener_;
};

}  // namespace lark::desktop
