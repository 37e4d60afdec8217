#pragma once
// Web requests on Linux: http and https through libcurl (certificates verified, redirects only to
// http and https), file addresses read directly with the same headers a server would send. Each
// request runs on a thread of its own, so that a routine can poll it and a worker can wait for it.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/device/web.h"

namespace lark::desktop {

class CurlRequest;

class CurlWeb : public device::Web {
public:
    CurlWeb();
    // Cancels what still runs and waits for it.
    ~CurlWeb() override;

    std::shared_ptr<device::WebRequest> Start(device::WebRequestOptions options) override;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<CurlRequest>> running_;
};

// Percent-escapes what may not stand in an address as it is (non-ASCII bytes, spaces, quotes and
// the like); escapes already there and the address's own structure are kept.
std::string EscapeAddress(std::string_view url);
// An HTTP date, as in Last-Modified: "Tue, 29 Dec 2026 07:00:00 GMT".
std::string HttpDate(std::int64_t unixSeconds);

}  // namespace lark::desktop
