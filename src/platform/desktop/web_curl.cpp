/*
 * Runs each web request on a thread of its own, which blocks in a curl transfer or reads a local
 * file while callers poll or wait on the shared CurlRequest. CurlWeb::Start creates the request,
 * keeps a reference to it and starts Run, which picks RunFile or RunCurl and marks the request
 * done as its last step. mutex_ guards the results both sides see. A download is written to a
 * partial file beside its target, which Place then renames. File addresses answer with HTTP-like
 * statuses and headers, so callers can treat both kinds alike.
 */
#include "platform/desktop/web_curl.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>

namespace lark::desktop {
namespace {

constexpr long kMaxRedirects = 10;
constexpr std::size_t kFileChunk = 64 * 1024;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view Trim(std::string_view text) {
    // Header lines arrive from curl with their CR LF, which this strips along with the space after
    // the colon.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(c));
    // Anything but a hex digit gives -1, which callers use as the test for a valid escape; 'b' and
    // 'B' both give 11.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, otherwise the "%" is copied as it stands. "%41" gives
        // 4 * 16 + 1 = 65, the letter A. A "+" is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A partial download waits beside its target under a name of its own.
std::filesystem::path PartialPath(const std::filesystem::path& target) {
    // Requests run on several threads at once, so the counter is atomic. It keeps names apart
    // within this process, and the random number keeps them apart from other processes.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    auto path = target;
    // Staying in the target's folder keeps the later rename on one file system, where it replaces
    // the target in one step.
    path += ".part-" + std::to_string(random()) + "-" + std::to_string(counter++);
    return path;
}

}  // namespace

std::string EscapeAddress(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (std::size_t i = 0; i < url.size(); ++i) {
        auto byte = static_cast<unsigned char>(url[i]);
        // Spaces, control characters and every byte of a multi-byte UTF-8 character fall outside
        // this range and are escaped: "a b" becomes "a%20b".
        bool keep = byte > 0x20 && byte < 0x7F &&
                    std::string_view("\"<>\\^`{|}").find(url[i]) == std::string_view::npos;
        // A "%" that already starts a valid escape is kept, so escaping an address twice changes
        // nothing. A stray one is escaped itself: "100%" becomes "100%25".
        if (url[i] == '%' &&
            !(i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0)) {
            keep = false;
        }
        if (keep) {
            escaped += url[i];
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

std::string HttpDate(std::int64_t unixSeconds) {
    // The names are spelled out because HTTP dates are in English whatever the locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // The _r form fills a local struct; plain gmtime shares one buffer between threads, and
    // requests may format dates at the same time.
    gmtime_r(&time, &parts);
    char text[40];
    // tm_year counts from 1900. Zero seconds gives "Thu, 01 Jan 1970 00:00:00 GMT", 29 characters,
    // well within the buffer.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                  parts.tm_sec);
    return text;
}

class CurlRequest : public device::WebRequest, public std::enable_shared_from_this<CurlRequest> {
public:
    explicit CurlRequest(device::WebRequestOptions options) : options_(std::move(options)) {}

    void Run() {
        // Escaping comes first for both kinds of address; RunFile decodes the path again, so a
        // space in a file name survives.
        std::string url = EscapeAddress(options_.url);
        if (url.starts_with("file:")) {
            RunFile(url);
        } else {
            RunCurl(url);
        }
        // Done is set only after the transfer has stored its results, so a caller that sees it can
        // read a final status, body and error.
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

    bool IsDone() const override {
        std::lock_guard lock(mutex_);
        return done_;
    }
    float Progress() const override {
        std::lock_guard lock(mutex_);
        // A finished request reports 1 even when it failed or its length was never known.
        if (done_) {
            return 1.0f;
        }
        return expected_ > 0 ? std::min(1.0f, static_cast<float>(received_) / static_cast<float>(expected_))
                             : 0.0f;
    }
    std::uint64_t BytesReceived() const override {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int Status() const override {
        std::lock_guard lock(mutex_);
        return status_;
    }
    bool Failed() const override {
        std::lock_guard lock(mutex_);
        // False while the request runs. Status 0 at the end means that no HTTP answer came, which
        // counts as a failure too.
        return done_ && (!error_.empty() || status_ >= 400 || status_ == 0);
    }
    std::string Error() const override {
        std::lock_guard lock(mutex_);
        if (!error_.empty()) {
            return error_;
        }
        // An HTTP error has no transport error text, so the status line, such as "HTTP/1.1 404 Not
        // Found", stands in.
        return status_ >= 400 ? statusLine_ : std::string();
    }
    std::optional<std::string> Header(std::string_view name) const override {
        std::lock_guard lock(mutex_);
        // Searched from the back, so a header sent twice answers with its last value.
        for (auto it = headers_.rbegin(); it != headers_.rend(); ++it) {
            if (SameName(it->first, name)) {
                return it->second;
            }
        }
        return std::nullopt;
    }
    std::string Body() const override {
        std::lock_guard lock(mutex_);
        return body_;
    }
    // Only raises a flag: the file loop sees it before its next chunk and curl at its next
    // progress call, so the request ends a little later. Once the transfer is over it has no
    // effect.
    void Cancel() override { cancelled_ = true; }
    bool Wait(std::stop_token stop) const override {
        std::unique_lock lock(mutex_);
        // Ends when the request is done or when stop is requested; in the second case the answer
        // is false and the transfer goes on.
        changed_.wait(lock, stop, [this] { return done_; });
        return done_;
    }

    // Must be joined before the request is destroyed. Being declared first, it would be destroyed
    // last, after the fields its function uses. CurlWeb joins it before letting go of its
    // reference.
    std::jthread thread;

private:
    void Fail(std::string error) {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        // Clearing the status keeps a transfer that broke off after "200 OK" from looking like a
        // success; the partial body goes as well.
        status_ = 0;
        body_.clear();
    }

    void AddReceived(const char* data, std::size_t size) {
        std::lock_guard lock(mutex_);
        received_ += size;
        // A download is only counted here, so a large file does not also fill memory.
        if (!options_.downloadTo) {
            body_.append(data, size);
        }
    }

    void RunFile(const std::string& url) {
        // Drops "file:". Both accepted forms must leave the path's leading slash:
        // "//localhost/tmp/a" loses 11 characters and "///tmp/a" loses 2, each giving "/tmp/a".
        // Another host name is refused.
        std::string_view rest = std::string_view(url).substr(5);
        if (rest.starts_with("//localhost/")) {
            rest.remove_prefix(11);
        } else if (rest.starts_with("///")) {
            rest.remove_prefix(2);
        } else {
            Fail("Unsupported file address: " + options_.url);
            return;
        }
        std::filesystem::path path = PercentDecode(rest);
        struct stat info{};
        // Folders and devices count as not found, since their size says nothing about what a read
        // would give.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            std::lock_guard lock(mutex_);
            status_ = 404;
            statusLine_ = "HTTP/1.1 404 Not Found";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::lock_guard lock(mutex_);
            status_ = 403;
            statusLine_ = "HTTP/1.1 403 Forbidden";
            return;
        }
        {
            std::lock_guard lock(mutex_);
            status_ = 200;
            statusLine_ = "HTTP/1.1 200 OK";
            // Set before the loop so that Progress has a total, and compared with the bytes read
            // at the end.
            expected_ = static_cast<std::uint64_t>(info.st_size);
            headers_.emplace_back("Content-Length", std::to_string(info.st_size));
            headers_.emplace_back("Last-Modified", HttpDate(info.st_mtim.tv_sec));
        }
        if (options_.method == device::WebMethod::Head) {
            // The headers above are the whole answer to a HEAD request.
            return;
        }
        std::ofstream out;
        std::filesystem::path partial;
        if (options_.downloadTo) {
            partial = PartialPath(*options_.downloadTo);
            out.open(partial, std::ios::binary | std::ios::trunc);
            if (!out) {
                Fail("Cannot write " + options_.downloadTo->string());
                return;
            }
        }
        std::vector<char> buffer(kFileChunk);
        while (in) {
            // Checked once a chunk, so a cancel waits for at most one 64 KiB read and write.
            if (cancelled_) {
                if (out.is_open()) {
                    Place(out, partial, false, {});
                }
                Fail("Request aborted");
                return;
            }
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read comes up short and ends the loop, but its bytes still count: 150000
            // bytes arrive as 65536, 65536 and 18928.
            auto got = static_cast<std::size_t>(in.gcount());
            if (out.is_open()) {
                out.write(buffer.data(), static_cast<std::streamsize>(got));
            }
            AddReceived(buffer.data(), got);
        }
        // A file that shrank or grew since stat gives a different count, and the copy is refused.
        std::string error =
            BytesReceived() == expected_ ? std::string() : "The file changed while it was read";
        if (out.is_open()) {
            // Read before the move: the order in which arguments are made is not fixed.
            const bool complete = error.empty();
            error = Place(out, partial, complete, std::move(error));
        }
        if (!error.empty()) {
            Fail(std::move(error));
        }
    }

    // Moves a complete download into place, or leaves no file behind. Answers the error, if any.
    std::string Place(std::ofstream& out, const std::filesystem::path& partial, bool keep,
                      std::string error) {
        // Closing flushes the last buffered bytes, so a write that fails only now still shows in
        // the fail() test below.
        out.close();
        std::error_code failure;
        if (keep && !out.fail()) {
            std::filesystem::rename(partial, *options_.downloadTo, failure);
            if (!failure) {
                return error;
            }
            error = "Cannot write " + options_.downloadTo->string() + ": " + failure.message();
        } else if (keep) {
            error = "Cannot write " + options_.downloadTo->string();
        }
        // Reached when the file is not wanted or could not be moved. The result of the removal is
        // ignored, so the first error is the one reported.
        std::filesystem::remove(partial, failure);
        return error;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* request = static_cast<CurlRequest*>(self);
        std::string_view line(data, size * count);
        std::lock_guard lock(request->mutex_);
        // curl hands over one header line per call, starting with the status line of each
        // response.
        if (line.starts_with("HTTP/")) {
            // A new response of a redirect chain: only the last one's headers count.
            request->headers_.clear();
            request->statusLine_ = std::string(Trim(line));
            auto space = line.find(' ');
            // The three characters after the first space are the code, so "HTTP/2 200" and
            // "HTTP/1.1 200 OK" both give 200.
            request->status_ = space == std::string_view::npos
                                   ? 0
                                   : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            request->headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                           std::string(Trim(line.substr(colon + 1))));
        }
        // curl takes any other count as a failure and ends the transfer, so lines that are
        // skipped, such as the blank last one, count as handled too.
        return size * count;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* request = static_cast<CurlRequest*>(self);
        std::size_t bytes = size * count;
        if (request->out_.is_open()) {
            request->out_.write(data, static_cast<std::streamsize>(bytes));
            if (!request->out_) {
                return 0;  // a full disk ends the transfer
            }
        }
        request->AddReceived(data, bytes);
        return bytes;
    }

    // Called at least once a second. curl's own low-speed limit averages over several seconds, so
    // a stall is measured here: no new byte for the stall time ends the transfer.
    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* request = static_cast<CurlRequest*>(self);
        // The total is 0 until curl knows the length, and must not overwrite a known one.
        if (total > 0) {
            std::lock_guard lock(request->mutex_);
            request->expected_ = static_cast<std::uint64_t>(total);
        }
        auto clock = std::chrono::steady_clock::now();
        // A default time point marks the first call, which starts the clock. It therefore runs
        // before any byte has come, and a server that accepts but never answers also counts as
        // stalled.
        if (now != request->lastBytes_ || request->lastChange_ == std::chrono::steady_clock::time_point{}) {
            request->lastBytes_ = now;
            request->lastChange_ = clock;
        } else if (clock - request->lastChange_ > request->options_.stallTimeout) {
            request->stalled_ = true;
            // A non-zero answer makes curl stop with CURLE_ABORTED_BY_CALLBACK; stalled_ lets
            // RunCurl tell this from a cancel.
            return 1;
        }
        return request->cancelled_ ? 1 : 0;
    }

    void RunCurl(const std::string& url) {
        CURL* curl = curl_easy_init();
        if (!curl) {
            Fail("Cannot start a web request");
            return;
        }
        char errorText[CURL_ERROR_SIZE] = "";
        // curl takes whole seconds here, so the time is rounded up: 1500 ms becomes 2. The minimum
        // of 1 matters because 0 would switch the limit off.
        auto stall = std::max<long>(
            1, static_cast<long>(std::chrono::ceil<std::chrono::seconds>(options_.stallTimeout).count()));
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited as well, so a web server cannot send the request on to a local
        // file.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // curl calls the progress function only when this is off; without it neither cancelling
        // nor the stall check would work.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lark");
        if (options_.method == device::WebMethod::Head) {
            // Without this curl would send a GET and fetch the body.
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        }
        std::filesystem::path partial;
        if (options_.downloadTo && options_.method == device::WebMethod::Get) {
            partial = PartialPath(*options_.downloadTo);
            out_.open(partial, std::ios::binary | std::ios::trunc);
            if (!out_) {
                // The handle has no owner object, so each way out after curl_easy_init has to
                // release it.
                curl_easy_cleanup(curl);
                Fail("Cannot write " + options_.downloadTo->string());
                return;
            }
        }
        // Blocks this thread until the transfer ends, with the callbacks above running on it. A
        // 404 still gives CURLE_OK, since curl is not told to fail on HTTP errors; the status
        // carries it.
        CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        std::string error;
        if (result == CURLE_ABORTED_BY_CALLBACK && stalled_) {
            error =
                "The transfer stalled for longer than " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::milliseconds>(options_.stallTimeout).count()) +
                " ms";
        } else if (result == CURLE_ABORTED_BY_CALLBACK) {
            error = "Request aborted";
        } else if (result != CURLE_OK) {
            // curl fills the buffer with details for some errors only; if it is still empty, the
            // general text for the code is used.
            error = *errorText ? std::string(errorText) : std::string(curl_easy_strerror(result));
        }
        if (out_.is_open()) {
            error = Place(out_, partial, error.empty() && Status() < 400, std::move(error));
        }
        if (!error.empty()) {
            Fail(std::move(error));
        }
    }

    device::WebRequestOptions options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    bool done_ = false;
    int status_ = 0;
    std::string statusLine_;
    std::string error_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    std::uint64_t received_ = 0;
    std::uint64_t expected_ = 0;
    std::atomic<bool> cancelled_{false};
    std::ofstream out_;
    // Touched only by the transfer's own thread.
    curl_off_t lastBytes_ = 0;
    // Steady time, so setting the system clock cannot cause or hide a stall.
    std::chrono::steady_clock::time_point lastChange_;
    bool stalled_ = false;
};

CurlWeb::CurlWeb() {
    // Done here, before any request thread exists, because curl's global setup should not race
    // with its use.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlWeb::~CurlWeb() {
    std::vector<std::shared_ptr<CurlRequest>> running;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined outside it, since joining may wait for a transfer to
        // notice its cancel.
        running.swap(running_);
    }
    for (auto& request : running) {
        // All are cancelled before the first join, so they wind down together rather than one
        // after another.
        request->Cancel();
    }
    for (auto& request : running) {
        if (request->thread.joinable()) {
            request->thread.join();
        }
    }
}

std::shared_ptr<device::WebRequest> CurlWeb::Start(device::WebRequestOptions options) {
    auto request = std::make_shared<CurlRequest>(std::move(options));
    {
        std::lock_guard lock(mutex_);
        // Finished requests leave the list here, so that it does not grow.
        std::erase_if(running_, [](const auto& r) {
            if (!r->IsDone()) {
                return false;
            }
            if (r->thread.joinable()) {
                // Done is set at the end of Run, so this join is short even though the lock is
                // held.
                r->thread.join();
            }
            return true;
        });
        running_.push_back(request);
        // The thread may use a plain pointer because the list keeps the request alive until its
        // thread is joined, even if the caller drops the returned one. Starting it under the lock
        // keeps another Start from looking at the thread before it is assigned.
        request->thread = std::jthread([raw = request.get()] { raw->Run(); });
    }
    return request;
}

}  // namespace lark::desktop
