// A table of faults, applied in turn to every request of a character download from a loopback
// HTTP server: the user is told, Retry succeeds once the server is well, nothing corrupt is kept,
// and the current character still works.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "content/characters/character_initialization.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "content_fixture.h"
#include "foundation/save_data/user_settings.h"
#include "loopback_http_server.h"
#include "platform/desktop/web_curl.h"

namespace lark::content::testing {
namespace {

// Set by the build. Below it, "server" holds what the loopback server hands out and "shipped" what
// comes with the application.
const fs::path kPacked = LARK_PACKED_DIR;
using ::lark::testing::LoopbackResponse;

// Returns the bytes unchanged, as the stream is opened in binary mode. A file that can't be opened
// gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One way for an answer to go wrong. The name appears in the trace of a failing check.
struct Fault {
    const char* name;
    // Makes the bad answer from the good one; none means the path is not served at all.
    std::function<std::optional<LoopbackResponse>(const LoopbackResponse&)> spoil;
};

// Built once and kept, so references to its entries stay valid. The test picks entries by
// position, so a new fault changes which request meets which fault.
const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"no server", [](const LoopbackResponse&) { return std::nullopt; }},
        {"404", [](const LoopbackResponse&) { return LoopbackResponse{404, "", {}, {}, {}}; }},
        {"500", [](const LoopbackResponse&) { return LoopbackResponse{500, "", {}, {}, {}}; }},
        {"truncation",
         [](const LoopbackResponse& good) {
             LoopbackResponse bad = good;
             // The body stays whole in the response and just the cut position is set: 500 for a
             // body of 1000 bytes. The stall below is set at a third, 333 for the same body.
             bad.cutAfter = good.body.size() / 2;
             return std::optional(bad);
         }},
        {"stall",
         [](const LoopbackResponse& good) {
             LoopbackResponse bad = good;
             bad.stallAfter = good.body.size() / 3;
             return std::optional(bad);
         }},
        {"garbage",
         [](const LoopbackResponse& good) {
             LoopbackResponse bad = good;
             // Status and headers are still those of the good answer, so nothing but the content
             // shows that this is the wrong file.
             bad.body = "<html><body>Please sign in to the hotel network</body></html>";
             return std::optional(bad);
         }},
        {"hostile name",
         [](const LoopbackResponse& good) {
             // The name and the address climb upwards with "../" while the hash has the form of a
             // real one, so the record reads well up to the point where a path is made from it.
             LoopbackResponse bad = good;
             // Records name their bundle; other files carry garbage of the same shape.
             bad.body = R"({"bundleName": "../../../etc/lark", "hash": "00112233445566778899aabbccddeeff",)"
                        R"( "url": "/VoiceData/../../../etc/lark"})";
             return std::optional(bad);
         }},
    };
    return faults;
}

// Replaces the fake web with real transfers from a loopback server that holds a copy of the packed
// tree. The good answers are kept in a map, so that a test can spoil one path and put it right
// again with Heal.
class DownloadFaults : public ContentTest {
protected:
    void SetUp() override {
        if (!fs::exists(kPacked / "server" / "dummy.txt")) {
            // Skips before the base SetUp runs, so no application or folder exists; TearDown copes
            // with that.
            GTEST_SKIP() << "the packed content tree is not built";
        }
        // Set before the base SetUp starts the application, so that its requests can go to the
        // real transfers from the start.
        device.realWeb = &curl;
        ContentTest::SetUp();
        // The base SetUp has just stored its own version, so this assignment has to come after it.
        device.system.version = LARK_APP_VERSION;
        ContentSettings settings;
        settings.shippedFolder = kPacked / "shipped";
        settings.bundleCacheFolder = root / "bundles";
        // Keeps the stall fault short: a transfer without progress is given up after 300
        // milliseconds.
        settings.stallTimeout = std::chrono::milliseconds(300);
        for (const auto& entry : fs::recursive_directory_iterator(kPacked / "server")) {
            if (entry.is_regular_file()) {
                LoopbackResponse response;
                response.body = ReadAll(entry.path());
                response.headers = {{"Last-Modified", kDate}};
                // The key is the path below "server" with a slash in front, so server/dummy.txt is
                // served as "/dummy.txt".
                good["/" + fs::relative(entry.path(), kPacked / "server").string()] = response;
            }
        }
        Heal();
        settings.serverRoot = server.Url("");
        SetSettings(settings);
        ContentNeighbours services;
        // Voice data counts as present, in line with the test leaving voice and dictionary entries
        // out of its list of requests.
        services.isTTSDataExist = [](const std::string&) { return true; };
        InstallNeighbours(services);
    }

    // Overwrites the paths held in the map and no others, so a fault has to be placed on a path
    // from that map to be undone here.
    void Heal() {
        for (const auto& [path, response] : good) {
            server.Serve(path, response);
        }
    }

    // Cuts the server's root off the front. The address must begin with that root, since this is
    // done by length and not by comparison.
    std::string PathOf(const std::string& url) { return url.substr(server.Url("").size()); }

    // A stalled transfer ends on the real clock, which fake frames can outrun: wait in real time.
    bool RunUntilReal(const std::function<bool()>& condition) {
        constexpr auto kLimit = std::chrono::seconds(60);
        const auto start = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() - start > kLimit) {
                ADD_FAILURE() << "timed out";
                return false;
            }
            app->Frame();
            // Gives the transfer real time between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The device holds a pointer to this member. TearDown destroys the application before the
    // fixture's members go.
    desktop::CurlWeb curl;
    ::lark::testing::LoopbackHttpServer server;
    std::map<std::string, LoopbackResponse> good;
};

// Spoils one request per round, runs the whole download into the error dialog, checks the cache,
// then heals the server and taps Retry. The rounds share one application, so a round also starts
// from what the earlier ones left behind.
TEST_F(DownloadFaults, EveryRequestOfACharacterDownloadFailsSafelyAndRetrySucceeds) {
    foundation::SaveData::UserSettings::SetUserName("たろう");
    CharacterAssetInitializeCharacterAssetAsyncOperation start;
    ASSERT_TRUE(app->RunUntil([&] { return !start.keepWaiting(); }));
    ItemCatalog& catalog = ItemCatalog::singleton();
    ASSERT_TRUE(app->RunUntil([&] { return catalog.IsCatalogReady(); }));
    const CharacterAsset c002 = *CharacterAssetList::Find("c002");
    const auto entries = CharacterSelection_CharacterAssetValidator(c002).ReadOnlyAssetDataInfoList();

    // Every request the download makes: a bundle's record and its body, or a picture.
    std::vector<std::string> requests;
    // A picture is a single request, while a bundle needs its record and its body, so it adds two.
    for (const auto& entry : entries) {
        if (entry.adress == S3::Address::Haikei) {
            requests.push_back(PathOf(entry.url));
        } else if (entry.adress != S3::Address::TTS_Voice && entry.adress != S3::Address::TTS_Dictionary) {
            requests.push_back(PathOf(entry.url) + ".json");
            requests.push_back(PathOf(entry.url));
        }
    }
    // The table has seven faults, so at least ten requests mean that each of them is used.
    ASSERT_GE(requests.size(), 10u);

    for (std::size_t k = 0; k < requests.size(); ++k) {
        // Goes round the table: requests 0 and 7 both get the first fault.
        const Fault& fault = Faults()[k % Faults().size()];
        SCOPED_TRACE(std::string(fault.name) + " at " + requests[k]);
        // Clears what earlier rounds stored for c002, since a cached bundle would not be requested
        // and the fault would not be met. Bundles of c001 stay, as the check of the current
        // character needs them.
        for (const std::string& name : AssetBundleManager::Cache().CachedNames()) {
            if (name.starts_with("c002")) {
                AssetBundleManager::Cache().RemoveAll(name);
            }
        }
        ASSERT_TRUE(good.contains(requests[k]));
        if (auto bad = fault.spoil(good[requests[k]])) {
            server.Serve(requests[k], *bad);
        } else {
            server.Serve(requests[k], LoopbackResponse{404, "", {}, {}, {}});
        }

        auto downloader =
            std::make_shared<CharacterSelection_CharacterAssetDownloader>(std::nullopt, entries);
        std::vector<CharacterSelection_CharacterAssetDownloader::DownloadResult> results;
        downloader->OnDownloadCompletedEvent.Subscribe([&](const auto& r) { results = r; });
        downloader->Execute();
        ASSERT_TRUE(RunUntilReal([] { return ErrorBandleDownload::Instance().IsOpen(); }));
        // The completion event has to wait while the error dialog is open, so that a failed run is
        // not reported as finished.
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(DownloadManager::Instance().IsWindowShown());

        // Whatever is cached now reads whole and is the version it claims to be.
        for (const std::string& name : AssetBundleManager::Cache().CachedNames()) {
            for (const auto& hash : AssetBundleManager::Cache().CachedVersions(name)) {
                EXPECT_TRUE(AssetBundleManager::Cache().Load(name, hash)) << name;
            }
        }
        EXPECT_FALSE(fs::exists(root / "etc"));
        // The current character still speaks.
        EXPECT_TRUE(
            AssetBundleManager::GetAsset("c001_f_voice_script", "ScriptData", assets::AssetType::LineList) ||
            AssetBundleManager::IsBundleLoaded("c001_f_voice_script"));

        // Must come before the tap, or the retry would meet the same fault again.
        Heal();
        app->Tap(ErrorBandleDownload::TEMPLATE_NAME + std::string("/Shade/Panel/Retry"));
        ASSERT_TRUE(RunUntilReal([&] { return !results.empty(); }));
        for (const auto& result : results) {
            EXPECT_TRUE(result.isDownloadSuccess) << result.ToString();
        }
    }
}

}  // namespace
}  // namespace lark::content::testing
