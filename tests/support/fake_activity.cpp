/*
 * Notes a request for the overlay permission and, once the test answers, posts the result to the
 * object and method named in the request.
 */
#include "support/fake_activity.h"

namespace lark::testing {

void FakeActivity::RequestOverlayPermission(std::string_view callbackTarget) {
    ++permissionRequests;
    pendingPermissionTarget = std::string(callbackTarget);
}

void FakeActivity::AnswerOverlayPermission(bool granted) {
    if (!pendingPermissionTarget) {
        return;
    }
    // Copied before the reset destroys it; a second answer then finds no request and posts
    // nothing.
    std::string target = *pendingPermissionTarget;
    pendingPermissionTarget.reset();
    if (granted) {
        canDrawOverlays = true;
    }
    // "Menu#Answered" gives "Menu" and "Answered"; without a # the whole text is the object and
    // the method is empty.
    auto hash = target.find('#');
    std::string object = target.substr(0, hash);
    std::string method = hash == std::string::npos ? std::string() : target.substr(hash + 1);
    messages_.Post({object, method, granted ? "true" : "false"});
}

}  // namespace lark::testing
