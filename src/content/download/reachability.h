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

private:
    std::shared_ptr<device::WebRequest> request_;
};

}  // namespace lark::content
