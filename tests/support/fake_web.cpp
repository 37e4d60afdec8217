/*
 * Answers web requests without a network. FakeWeb::Start logs the call, picks a response under its
 * lock and makes a FakeWebRequest, which it finishes at once or keeps in `held_` until ReleaseAll.
 * A request becomes done once, through Finish or Cancel, whichever comes first, and its getters
 * give out the response only after that. Each request has a mutex of its own, so one thread can
 * wait on it while another finishes it.
 */
#include "support/fake_web.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace lark::testing {
namespace {

// HTTP header names ignore case, so "content-length" finds "Content-Length".
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

// One request and the answer chosen for it at the start. An empty `response_` means that no server
// was reached, which comes out as an error once the request finishes.
class FakeWebRequest : public device::WebRequest {
public:
    FakeWebRequest(device::WebRequestOptions options, std::optional<FakeWebResponse> response)
        : options_(std::move(options)), response_(std::move(response)) {}

    void SetProgress(float progress) {
        std::lock_guard lock(mutex_);
        progress_ = progress;
    }

    void Finish() {
        std::lock_guard lock(mutex_);
        // A held request may have been cancelled before its release. Returning here keeps the
        // abort error and writes no file.
        if (done_) {
            return;
        }
        done_ = true;
        if (!response_) {
            error_ = "Cannot connect to destination host";
        } else if (response_->status >= 400) {
            // The response is kept beside the error, so after a 404 Status still gives 404. A
            // download target is not written in this case.
            error_ = "HTTP/1.1 " + std::to_string(response_->status);
        } else if (options_.downloadTo && options_.method == device::WebMethod::Get) {
            // Written under the lock and before the waiters wake, so whoever sees the request done
            // finds the file closed.
            std::ofstream(*options_.downloadTo, std::ios::binary) << response_->body;
        }
        changed_.notify_all();
    }

    bool IsDone() const override {
        std::lock_guard lock(mutex_);
        return done_;
    }
    float Progress() const override {
        std::lock_guard lock(mutex_);
        return done_ ? 1.0f : progress_;
    }
    std::uint64_t BytesReceived() const override { return Body().size(); }
    int Status() const override {
        std::lock_guard lock(mutex_);
        // 0 covers the cases with no status to give: still pending, no server, or cancelled.
        return done_ && response_ && !cancelled_ ? response_->status : 0;
    }
    bool Failed() const override {
        std::lock_guard lock(mutex_);
        return done_ && !error_.empty();
    }
    std::string Error() const override {
        std::lock_guard lock(mutex_);
        return error_;
    }
    std::optional<std::string> Header(std::string_view name) const override {
        std::lock_guard lock(mutex_);
        if (!done_ || !response_) {
            return std::nullopt;
        }
        for (const auto& [key, value] : response_->headers) {
            if (SameName(key, name)) {
                return value;
            }
        }
        // Reached only when the served headers do not name the length, so a test can serve its own
        // value. A HEAD request for a 5-byte body gets "5" here while Body stays empty.
        if (SameName(name, "Content-Length")) {
            return std::to_string(response_->body.size());
        }
        return std::nullopt;
    }
    std::string Body() const override {
        std::lock_guard lock(mutex_);
        if (!done_ || !response_ || cancelled_ || options_.downloadTo ||
            options_.method == device::WebMethod::Head) {
            return {};
        }
        return response_->body;
    }
    void Cancel() override {
        std::lock_guard lock(mutex_);
        if (!done_) {
            done_ = true;
            cancelled_ = true;
            error_ = "Request aborted";
            changed_.notify_all();
        }
    }
    bool Wait(std::stop_token stop) const override {
        std::unique_lock lock(mutex_);
        // Finish and Cancel wake this, and so does a stop request. The result tells them apart:
        // false means stopped while still pending. The `_any` kind of condition variable is needed
        // because the plain one has no wait that takes a stop token.
        changed_.wait(lock, stop, [this] { return done_; });
        return done_;
    }

private:
    device::WebRequestOptions options_;
    std::optional<FakeWebResponse> response_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    bool done_ = false;
    bool cancelled_ = false;
    float progress_ = 0.0f;
    std::string error_;
};

// A file address as the desktop answers it: 200 with the file, or 404.
std::optional<FakeWebResponse> ReadFileAddress(const std::string& url) {
    std::string_view rest(url);
    rest.remove_prefix(std::string_view("file://").size());
    std::ifstream in{std::filesystem::path(std::string(rest)), std::ios::binary};
    if (!in) {
        return FakeWebResponse{404, {}, {}};
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FakeWebResponse{200, std::move(body), {}};
}

std::shared_ptr<device::WebRequest> FakeWeb::Start(device::WebRequestOptions options) {
    std::optional<FakeWebResponse> response;
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({options.url, options.method, options.downloadTo.has_value()});
        // The table goes first, so a served file address hides the real file. If neither branch
        // matches, `response` stays empty and the request fails as unreachable.
        if (auto it = responses_.find(options.url); it != responses_.end()) {
            response = it->second;
        } else if (options.url.starts_with("file://")) {
            response = ReadFileAddress(options.url);
        }
        hold = hold_;
    }
    auto request = std::make_shared<FakeWebRequest>(std::move(options), std::move(response));
    if (hold) {
        std::lock_guard lock(mutex_);
        held_.push_back(request);
    } else {
        request->Finish();
    }
    return request;
}

void FakeWeb::Serve(std::string url, FakeWebResponse response) {
    std::lock_guard lock(mutex_);
    responses_.insert_or_assign(std::move(url), std::move(response));
}

void FakeWeb::Remove(const std::string& url) {
    std::lock_guard lock(mutex_);
    responses_.erase(url);
}

void FakeWeb::SetHold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

void FakeWeb::SetHeldProgress(float progress) {
    std::lock_guard lock(mutex_);
    // Takes each request's lock inside this one. No method of a request takes the lock of FakeWeb,
    // so the two cannot be taken in the opposite order.
    for (auto& request : held_) {
        request->SetProgress(progress);
    }
}

void FakeWeb::ReleaseAll() {
    std::vector<std::shared_ptr<FakeWebRequest>> held;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and finished outside it, so file writes do not block other
        // calls. The hold itself stays as set, and a request held after the swap waits for the
        // next ReleaseAll.
        held.swap(held_);
    }
    for (auto& request : held) {
        request->Finish();
    }
}

std::vector<FakeWebCall> FakeWeb::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeWeb::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace lark::testing
