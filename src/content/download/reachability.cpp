/*
 * Starts one small request in the constructor and answers the three queries from that request's
 * state, so a caller polls IsCompleted before it reads the verdict.
 */
#include "content/download/reachability.h"

#include "content/content_device.h"
#include "content/s3.h"

namespace lark::content {

ReachabilityCheck::ReachabilityCheck() {
    try {
        request_ = ContentGet(S3::DUMMY());
    } catch (const std::exception&) {
        // A request that could not be started reads as completed and faulted at once.
        request_ = nullptr;
    }
}

bool ReachabilityCheck::IsCompleted() const {
    return !request_ || request_->IsDone();
}

bool ReachabilityCheck::IsConnected() const {
    return request_ && request_->IsDone() && !request_->Failed();
}

bool ReachabilityCheck::IsFaulted() const {
    return IsCompleted() && (!request_ || (request_->Failed() && request_->Status() == 0));
}

}  // namespace lark::content
