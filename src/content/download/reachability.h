#pragma once
// Whether the content server answers: a small file beneath its root is fetched. Used before
// downloads that would otherwise fail one by one.
#include <memory>

#include "platform/device/web.h"

namespace lark::content {

class ReachabilityCheck {
public:
    // Starts the request at once.
    ReachabilityCheck();
    bool IsCompleted() const;
    // True once completed with an answer from the server.
    bool IsConnected() const;
    // True once completed without any answer at all (no network, no server); an error status is
    // an answer that says no.
    bool IsFaulted() const;

private:
    std::shared_ptr<device::WebRequest> request_;
};

}  // namespace lark::content
