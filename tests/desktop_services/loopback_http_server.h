#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web tests, answering from a table of paths. A path
// can misbehave on purpose: cut its body short, or stop sending midway.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lark::testing {

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Send only this many bytes of the body, then close (with the full Content-Length announced).
    std::optional<std::size_t> cutAfter;
    // Send this many bytes of the body, then go silent until the client gives up.
    std::optional<std::size_t> stallAfter;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void Serve(const std::string& path, LoopbackResponse response);
    std::string Url(const std::string& path) const;
    // Request lines seen, "GET /path".
    std::vector<std::string> Requests() const;

private:
    void Accept(std::stop_token stop);
    void Answer(int fd, std::stop_token stop);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackResponse> responses_;
    std::vector<std::string> requests_;
    std::vector<std::jthread> connections_;
    std::jthread acceptor_;
};

// A port on 127.0.0.1 whose queue of connections is full, so that a new connection is never
// answered: what a server behind a dead link looks like.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    std::string Url(const std::string& path) const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace lark::testing
