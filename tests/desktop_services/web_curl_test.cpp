// Web requests against a loopback server that answers, fails, cuts short and stalls, and against
// file addresses, which answer with the same headers.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "loopback_http_server.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/web_curl.h"

namespace lark::desktop {
namespace {

using namespace std::chrono_literals;

// The server and the client are members, so a test starts with fresh ones. Members are destroyed
// in reverse order, which ends web_ before the server it talks to. TearDown runs earlier still, so
// a test should finish its requests before it returns, or one could write into a directory being
// removed.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("lark-web-test-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        server_.Serve("/hello.txt",
                      {200, "hello", {{"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}}, {}, {}});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Waits for the end of a request and hands the same pointer back, so the call can wrap the one
    // that starts it. A true Wait means ended, not succeeded: the failing requests below pass
    // through here as well.
    std::shared_ptr<device::WebRequest> Finish(std::shared_ptr<device::WebRequest> request) {
        EXPECT_TRUE(request->Wait());
        return request;
    }

    std::filesystem::path dir_;
    testing::LoopbackHttpServer server_;
    CurlWeb web_;
};

TEST_F(WebTest, GetHeadAndDownloadAnswerBodyStatusAndHeaders) {
    auto get = Finish(web_.Get(server_.Url("/hello.txt")));
    EXPECT_FALSE(get->Failed()) << get->Error();
    EXPECT_EQ(get->Status(), 200);
    EXPECT_EQ(get->Body(), "hello");
    // Asked for in lower case here and in mixed case below: header names are matched without
    // regard to case.
    EXPECT_EQ(get->Header("content-length"), "5");
    EXPECT_EQ(get->Header("Last-Modified"), "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(get->Progress(), 1.0f);

    auto head = Finish(web_.Head(server_.Url("/hello.txt")));
    EXPECT_FALSE(head->Failed());
    EXPECT_EQ(head->Body(), "");
    // A HEAD answer has no body, yet still tells the length that a GET would bring.
    EXPECT_EQ(head->Header("Content-Length"), "5");

    auto target = dir_ / "hello.txt";
    auto download = Finish(web_.Download(server_.Url("/hello.txt"), target));
    EXPECT_FALSE(download->Failed());
    // The bytes of a download go to the target file, so Body stays empty.
    EXPECT_EQ(download->Body(), "");
    EXPECT_EQ(posix::ReadFile(target), "hello");
    // One entry per call, in order. A download that first probed the address with a request of its
    // own would show up here.
    EXPECT_EQ(server_.Requests(),
              (std::vector<std::string>{"GET /hello.txt", "HEAD /hello.txt", "GET /hello.txt"}));
}

TEST_F(WebTest, ErrorStatusesFailAndKeepNoDownload) {
    server_.Serve("/broken", {500, "oops", {}, {}, {}});
    auto target = dir_ / "kept.txt";
    // The target exists beforehand, so a download that opened or truncated it before knowing the
    // status would be noticed.
    std::ofstream(target) << "earlier copy";
    for (const char* path : {"/missing", "/broken"}) {
        SCOPED_TRACE(path);
        auto get = Finish(web_.Get(server_.Url(path)));
        EXPECT_TRUE(get->Failed());
        EXPECT_EQ(get->Status(), std::string(path) == "/missing" ? 404 : 500);
        EXPECT_NE(get->Error().find(std::to_string(get->Status())), std::string::npos) << get->Error();
        auto download = Finish(web_.Download(server_.Url(path), target));
        EXPECT_TRUE(download->Failed());
        EXPECT_EQ(posix::ReadFile(target), "earlier copy");
    }
    // The default-made iterator marks the end, so this counts directory entries. The one expected
    // is kept.txt itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "a partial file was left";
}

TEST_F(WebTest, AShortBodyIsAnError) {
    // The status is 200 and the headers arrive, but the body ends early. Success must depend on
    // the whole body, not on the status alone.
    server_.Serve("/short", {200, std::string(10000, 'x'), {}, 100, {}});
    auto get = Finish(web_.Get(server_.Url("/short")));
    EXPECT_TRUE(get->Failed());
    EXPECT_FALSE(get->Error().empty());
    auto target = dir_ / "short.bin";
    auto download = Finish(web_.Download(server_.Url("/short"), target));
    EXPECT_TRUE(download->Failed());
    // Nothing existed under this name before, so a truncated body must not appear there either.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(WebTest, AStalledTransferTimesOutAndCanBeCancelled) {
    server_.Serve("/stall", {200, std::string(10000, 'x'), {}, {}, 10});
    device::WebRequestOptions options;
    options.url = server_.Url("/stall");
    options.stallTimeout = 1s;
    auto started = std::chrono::steady_clock::now();
    // Start is used because it takes the options, and with them the time-out; Get is given just an
    // address.
    auto stalled = Finish(web_.Start(options));
    EXPECT_TRUE(stalled->Failed());
    // The given time-out ended it, not the default one.
    EXPECT_LT(std::chrono::steady_clock::now() - started, device::WebRequestOptions::kDefaultStallTimeout);

    auto target = dir_ / "stall.bin";
    auto cancelled = web_.Download(server_.Url("/stall"), target);
    // Gives the transfer time to get under way, so that Cancel meets a running request and not one
    // still about to begin.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(cancelled->IsDone());
    cancelled->Cancel();
    // The wait after Cancel makes sure the request has ended before the directory is counted. Zero
    // entries then means that neither the target nor a partial file remains.
    Finish(cancelled);
    EXPECT_TRUE(cancelled->Failed());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

// The first redirect is relative, so it is resolved against the server and the final 200 is
// reported, not the 302. The second leads to a file address: such addresses work when asked for
// directly, but a server may not send the client to one.
TEST_F(WebTest, RedirectsGoOnlyToWebAddresses) {
    server_.Serve("/moved", {302, "", {{"Location", "/hello.txt"}}, {}, {}});
    server_.Serve("/to-file", {302, "", {{"Location", "file:///etc/passwd"}}, {}, {}});
    auto moved = Finish(web_.Get(server_.Url("/moved")));
    EXPECT_EQ(moved->Status(), 200);
    EXPECT_EQ(moved->Body(), "hello");
    auto toFile = Finish(web_.Get(server_.Url("/to-file")));
    EXPECT_TRUE(toFile->Failed());
    EXPECT_EQ(toFile->Body().find("root:"), std::string::npos);
}

TEST_F(WebTest, NonAsciiNamesAreEscaped) {
    // The server knows the path in its escaped form: 名 is the three UTF-8 bytes E5 90 8D, and the
    // space is 20.
    server_.Serve("/%E5%90%8D%20x.txt", {200, "named", {}, {}, {}});
    auto get = Finish(web_.Get(server_.Url("/名 x.txt")));
    EXPECT_EQ(get->Body(), "named") << get->Error();
    // An existing escape such as %20 is left alone and not turned into %2520, and the query's '?'
    // and '=' keep their meaning.
    EXPECT_EQ(EscapeAddress("http://h/a%20b/é?q=1"), "http://h/a%20b/%C3%A9?q=1");
    // A percent sign not followed by two hex digits is no escape, so it becomes %25 itself.
    EXPECT_EQ(EscapeAddress("http://h/100%"), "http://h/100%25");
}

TEST_F(WebTest, FileAddressesAnswerAsAServerWould) {
    auto source = dir_ / "名前.txt";
    std::ofstream(source) << "local body";
    // A fixed time makes Last-Modified comparable as exact text. from_sys converts it because the
    // file clock may count from another epoch than the system clock.
    std::filesystem::last_write_time(
        source, std::filesystem::file_time_type::clock::from_sys(
                    std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::December / 1 / 2026}}));
    auto url = "file://" + source.string();
    auto get = Finish(web_.Get(url));
    EXPECT_FALSE(get->Failed()) << get->Error();
    EXPECT_EQ(get->Status(), 200);
    EXPECT_EQ(get->Body(), "local body");
    EXPECT_EQ(get->Header("Content-Length"), "10");
    EXPECT_EQ(get->Header("Last-Modified"), "Tue, 01 Dec 2026 00:00:00 GMT");

    auto head = Finish(web_.Head(url));
    EXPECT_EQ(head->Body(), "");
    EXPECT_EQ(head->Header("Content-Length"), "10");

    auto copy = dir_ / "copy.txt";
    Finish(web_.Download(url, copy));
    EXPECT_EQ(posix::ReadFile(copy), "local body");

    auto missing = Finish(web_.Get("file://" + (dir_ / "none.txt").string()));
    EXPECT_TRUE(missing->Failed());
    // A missing file is reported with a server's 404, so callers need no special case for local
    // content.
    EXPECT_EQ(missing->Status(), 404);
}

TEST_F(WebTest, ProgressGrowsDuringALargeDownload) {
    server_.Serve("/big", {200, std::string(8 << 20, 'b'), {}, {}, {}});
    auto target = dir_ / "big.bin";
    auto request = Finish(web_.Download(server_.Url("/big"), target));
    EXPECT_FALSE(request->Failed());
    // 8 << 20 is 8,388,608 bytes. The counter must cover bytes that went to the file, and the file
    // must have the same size.
    EXPECT_EQ(request->BytesReceived(), 8u << 20);
    EXPECT_EQ(std::filesystem::file_size(target), 8u << 20);
}

TEST_F(WebTest, AServerThatNeverAnswersTimesOut) {
    testing::UnansweredPort port;
    device::WebRequestOptions options;
    options.url = port.Url("/never");
    // Limits the connection phase, unlike the stall time-out used above for a transfer that has
    // already begun.
    options.connectTimeout = 500ms;
    auto started = std::chrono::steady_clock::now();
    auto request = Finish(web_.Start(options));
    EXPECT_TRUE(request->Failed());
    // The given time-out ended it, not the default one.
    EXPECT_LT(std::chrono::steady_clock::now() - started, device::WebRequestOptions::kDefaultConnectTimeout);
}

TEST_F(WebTest, HttpsRefusesACertificateNobodyVouchesFor) {
    const std::string openssl = "/usr/bin/openssl";
    if (!std::filesystem::exists(openssl)) {
        GTEST_SKIP() << "needs openssl to stand up a TLS server";
    }
    auto key = (dir_ / "key.pem").string();
    auto certificate = (dir_ / "certificate.pem").string();
    // Makes a self-signed certificate whose alternative name is the very address used below. The
    // name therefore matches, which leaves the missing trust as the reason to refuse it. The key
    // is written without a passphrase, so nothing waits for input.
    posix::ChildProcess make({openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                              "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(make.Wait(30s), 0);
    // A port of its own, from the run's clock, above the ones the system hands out.
    int port = 40000 + static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count() % 20000);
    posix::ChildProcess server({openssl, "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                                certificate, "-key", key, "-www", "-quiet"});
    std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    std::shared_ptr<device::WebRequest> request;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The server needs a moment before it listens. An error containing "onnect", which matches
    // both "Connect" and "connect", counts as not ready and is tried again after 50 ms, for up to
    // 10 seconds; another outcome ends the loop.
    do {
        std::this_thread::sleep_for(50ms);
        request = Finish(web_.Get(url));
    } while (request->Error().find("onnect") != std::string::npos &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(request->Failed());
    // The failure has to be about the certificate. Without this check, a server that never started
    // would pass as a refusal.
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Body(), "");
}

TEST_F(WebTest, AnUnreachableServerFails) {
    auto request = Finish(web_.Get("http://127.0.0.1:1/none"));
    EXPECT_TRUE(request->Failed());
    // No answer arrived, so there is no status to report and it stays 0; the reason is in the
    // error text.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->Error().empty());
    // A scheme that is neither web nor file must end as a failed request, not as an exception.
    EXPECT_TRUE(Finish(web_.Get("gopher://127.0.0.1/"))->Failed());
}

}  // namespace
}  // namespace lark::desktop
