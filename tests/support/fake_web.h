#pragma once
// Web requests answered from a table of addresses. A file address not in the table reads the real
// file, as the desktop does; any other address not in the table fails as an unreachable server
// would. Held requests stay pending until released, so that a test can look at a screen while a
// download runs, at a progress the test sets.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/web.h"

namespace lark::testing {

struct FakeWebResponse {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;  // names as the server writes them
};

struct FakeWebCall {
    std::string url;
    device::WebMethod method;
    bool toFile;
};

class FakeWebRequest;

class FakeWeb : public device::Web {
public:
    std::shared_ptr<device::WebRequest> Start(device::WebRequestOptions options) override;

    void Serve(std::string url, FakeWebResponse response);
    void Remove(const std::string& url);
    // While held, new requests stay pending until ReleaseAll.
    void SetHold(bool hold);
    // The progress that held requests report.
    void SetHeldProgress(float progress);
    void ReleaseAll();
    std::vector<FakeWebCall> Calls() const;
    void ClearCalls();

private:
    mutable std::mutex mutex_;
    std::map<std::string, FakeWebResponse> responses_;
    std::vector<FakeWebCall> calls_;
    std::vector<std::shared_ptr<FakeWebRequest>> held_;
    bool hold_ = false;
};

}  // namespace lark::testing
