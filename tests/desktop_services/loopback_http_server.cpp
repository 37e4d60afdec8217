// POSIX sockets: the one place in the tests that speaks to the network itself.
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

namespace lark::testing {
namespace {

std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Sends everything, since one call may take only part of the data. MSG_NOSIGNAL turns a client
// that has hung up into a false result instead of a signal that would end the test process.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system pick a free one; it is read back after the bind,
    // so servers do not compete for a fixed number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::system_error(errno, std::generic_category(), "the loopback server cannot bind");
    }
    ::listen(listener_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once.
    acceptor_ = std::jthread([this](std::stop_token stop) { Accept(stop); });
}

// The acceptor is joined first, so nothing can add to the connections afterwards. All connections
// are then asked to stop before clear() joins them one by one, so they wind down together. The
// mutex is not held here, because a connection may still need it to finish.
LoopbackHttpServer::~LoopbackHttpServer() {
    acceptor_.request_stop();
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.request_stop();
    }
    connections_.clear();
    ::close(listener_);
}

void LoopbackHttpServer::Serve(const std::string& path, LoopbackResponse response) {
    std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Waits in steps of 50 ms instead of blocking in accept, so that a stop request is noticed soon.
void LoopbackHttpServer::Accept(std::stop_token stop) {
    while (!stop.stop_requested()) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) {
            continue;
        }
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        // The thread owns the socket and closes it however Answer returns. Finished threads stay
        // in the list until the server is destroyed.
        connections_.emplace_back([this, fd](std::stop_token connectionStop) {
            Answer(fd, connectionStop);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::Answer(int fd, std::stop_token stop) {
    std::string request;
    char buffer[4096];
    // The head of a request may arrive in several pieces, so reading goes on until the empty line
    // that ends it. A stop request or a closed connection ends it without an answer.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd entry{fd, POLLIN, 0};
        if (stop.stop_requested()) {
            return;
        }
        if (::poll(&entry, 1, 50) <= 0) {
            continue;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string line = request.substr(0, request.find("\r\n"));
    std::string method = line.substr(0, line.find(' '));
    // The path lies between the first and last space. In "GET /a.json HTTP/1.1" the method has 3
    // characters and the last space is at 11, so 11 - 3 - 1 = 7 characters are taken from position
    // 4. A query string stays part of the path.
    std::string path = line.substr(method.size() + 1, line.rfind(' ') - method.size() - 1);
    LoopbackResponse response{404, "no such page", {}, std::nullopt, std::nullopt};
    {
        // The response is copied under the lock and sent after it is released; otherwise a stalled
        // answer would block Serve, Requests and the other connections.
        std::lock_guard lock(mutex_);
        requests_.push_back(method + " " + path);
        if (auto it = responses_.find(path); it != responses_.end()) {
            response = it->second;
        }
    }
    // Content-Length is always that of the full body, also for HEAD and for the cut and stalled
    // answers below, which is how a client can tell that bytes are missing.
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) +
                       "\r\n" + "Content-Length: " + std::to_string(response.body.size()) +
                       "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    if (!SendAll(fd, head) || method == "HEAD") {
        return;
    }
    std::string_view body = response.body;
    // Sends the first bytes and returns, which closes the connection early. This is checked before
    // stallAfter, so it wins if both are set.
    if (response.cutAfter) {
        SendAll(fd, body.substr(0, *response.cutAfter));
        return;
    }
    if (response.stallAfter) {
        SendAll(fd, body.substr(0, *response.stallAfter));
        // Keeps the connection open and silent until the client closes it or the server shuts
        // down.
        while (!stop.stop_requested()) {
            pollfd entry{fd, POLLIN, 0};
            // The client closing its end ends the wait.
            if (::poll(&entry, 1, 50) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                return;
            }
        }
        return;
    }
    SendAll(fd, body);
}

// Builds a port that accepts no connection, so a client's attempt to connect hangs instead of
// being refused.
UnansweredPort::UnansweredPort() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::system_error(errno, std::generic_category(), "the loopback server cannot bind");
    }
    ::listen(listener_, 0);
    // The address now holds the real port, which the filler connections below need.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Nobody accepts: once the queue holds these, further handshakes are dropped.
    constexpr int kFillers = 4;
    for (int i = 0; i < kFillers; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // Non-blocking: the handshake finishes, or stalls, after the call returns.
        if (fd < 0 || (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                       errno != EINPROGRESS)) {
            throw std::system_error(errno, std::generic_category(),
                                    "the loopback server cannot fill its queue");
        }
        // The sockets stay open until destruction, because they are what keeps the queue full.
        fillers_.push_back(fd);
    }
}

UnansweredPort::~UnansweredPort() {
    for (int fd : fillers_) {
        ::close(fd);
    }
    ::close(listener_);
}

std::string UnansweredPort::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace lark::testing
