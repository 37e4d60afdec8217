#pragma once
// Web requests over http, https and file addresses. A request is started from the main thread and
// then polled once per frame by a routine, or waited for by a worker task; the request object may
// be shared between threads. Every request ends: connecting and a stalled transfer time out.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace lark::device {

enum class WebMethod { Get, Head };

struct WebRequestOptions {
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{15'000};
    static constexpr std::chrono::milliseconds kDefaultStallTimeout{30'000};

    std::string url;
    WebMethod method = WebMethod::Get;
    // When set, the body goes into this file instead of memory. The file appears under this name
    // only once the whole body has arrived; a failed download leaves any earlier file alone.
    std::optional<std::filesystem::path> downloadTo;
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    // The request fails when no byte arrives for this long.
    std::chrono::milliseconds stallTimeout = kDefaultStallTimeout;
};

class WebRequest {
public:
    virtual ~WebRequest() = default;

    virtual bool IsDone() const = 0;
    // Download progress from 0 to 1; 0 while the length is unknown, 1 once done.
    virtual float Progress() const = 0;
    virtual std::uint64_t BytesReceived() const = 0;

    // The HTTP status; for a file address 200, or 404 when the file is missing. 0 before the
    // answer has come and after a network error.
    virtual int Status() const = 0;
    // Failed once done with a network error or a status of 400 or above.
    virtual bool Failed() const = 0;
    // What went wrong, for the log: the network error or the status line. Empty when nothing did.
    virtual std::string Error() const = 0;
    // A response header by name, in any letter case. File addresses answer Content-Length and
    // Last-Modified as a server would.
    virtual std::optional<std::string> Header(std::string_view name) const = 0;
    // The body received so far; empty for a download to a file and for HEAD.
    virtual std::string Body() const = 0;

    // Ends the request as failed; a download to a file leaves nothing behind.
    virtual void Cancel() = 0;
    // Blocks a worker until the request is done or the token asks to stop. True when done.
    virtual bool Wait(std::stop_token stop = {}) const = 0;
};

class Web {
public:
    virtual ~Web() = default;
    // Never throws for a bad address or an unreachable server: the request fails instead.
    virtual std::shared_ptr<WebRequest> Start(WebRequestOptions options) = 0;

    std::shared_ptr<WebRequest> Get(std::string url) {
        WebRequestOptions options;
        options.url = std::move(url);
        return Start(std::move(options));
    }
    std::shared_ptr<WebRequest> Head(std::string url) {
        WebRequestOptions options;
        options.url = std::move(url);
        options.method = WebMethod::Head;
        return Start(std::move(options));
    }
    std::shared_ptr<WebRequest> Download(std::string url, std::filesystem::path to) {
        WebRequestOptions options;
        options.url = std::move(url);
        options.downloadTo = std::move(to);
        return Start(std::move(options));
    }
};

}  // namespace lark::device
