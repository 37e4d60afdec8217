// End to end against the packed content tree, as a client would see it: over file addresses, and
// over a loopback HTTP server that serves the same tree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/characters/character_initialization.h"
#include "content/characters/character_switch.h"
#include "content/characters/character_validation.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "content/version/version_updater.h"
#include "content_fixture.h"
#include "foundation/save_data/user_settings.h"
#include "loopback_http_server.h"
#include "platform/desktop/web_curl.h"

namespace lark::content::testing {
namespace {

const fs::path kPacked = LARK_PACKED_DIR;

// Binary mode keeps bundle bytes unchanged where text mode would translate line endings. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

enum class Transport { File, Http };

// Runs each test once per transport against the same tree. The server pointer stays null for File,
// and the cache test uses that to tell the two apart.
class PackedTree : public ContentTest, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        // One known file stands for the whole tree. Without it the test is skipped before any
        // other set-up is done.
        if (!fs::exists(kPacked / "server" / "dummy.txt")) {
            GTEST_SKIP() << "the packed content tree is not built";
        }
        // Set before the base set-up runs, so the real web client is already in place for whatever
        // is built there.
        device.realWeb = &curl;
        ContentTest::SetUp();
        // The first test ends by expecting VersionIsUpToDate, which needs the device to report the
        // version this build was made with.
        device.system.version = LARK_APP_VERSION;
        ContentSettings settings;
        settings.shippedFolder = kPacked / "shipped";
        // The bundle cache lies in the test's own folder, apart from the packed tree, so cached
        // downloads do not mix with the source files.
        settings.bundleCacheFolder = root / "bundles";
        if (GetParam() == Transport::File) {
            settings.serverRoot = "file://" + (kPacked / "server").string();
        } else {
            server = std::make_unique<::lark::testing::LoopbackHttpServer>();
            for (const auto& entry : fs::recursive_directory_iterator(kPacked / "server")) {
                if (entry.is_regular_file()) {
                    // The path is taken relative to the server folder, so server/a/b.txt is served
                    // as /a/b.txt. The part after the server root is then the same for both
                    // transports.
                    const std::string path = "/" + fs::relative(entry.path(), kPacked / "server").string();
                    ::lark::testing::LoopbackResponse response;
                    response.body = ReadAll(entry.path());
                    response.headers = {{"Last-Modified", kDate}};
                    server->Serve(path, std::move(response));
                }
            }
            settings.serverRoot = server->Url("");
        }
        SetSettings(settings);
        ContentNeighbours services;
        // Speech files count as present and no speech download is installed, so what these tests
        // fetch for a character is its bundles.
        services.isTTSDataExist = [](const std::string&) { return true; };
        services.addLinesFromBundle = [this](const std::string& name) { lines.push_back(name); };
        InstallNeighbours(services);
    }

    desktop::CurlWeb curl;
    std::unique_ptr<::lark::testing::LoopbackHttpServer> server;
    std::vector<std::string> lines;
};

TEST_P(PackedTree, TheFirstCharacterStartsFromTheShippedBundlesAndTheCataloguesArrive) {
    // The name has to be set before the operation is created, because without a user name start-up
    // ends at once and loads nothing.
    foundation::SaveData::UserSettings::SetUserName("たろう");
    CharacterAssetInitializeCharacterAssetAsyncOperation start;
    ASSERT_TRUE(app->RunUntil([&] { return !start.keepWaiting(); }));
    // An exact match: start-up passes on the voice script once, and the free talk script is not
    // passed on.
    EXPECT_EQ(lines, std::vector<std::string>{"c001_f_voice_script"});

    ItemCatalog& catalog = ItemCatalog::singleton();
    ASSERT_TRUE(app->RunUntil([&] { return catalog.IsCatalogReady(); }));
    EXPECT_FALSE(ItemCatalog::GetAllItemData().empty());

    bool done = false;
    DownloadManager::Instance().StartRoutine(
        DownloadManager::Instance().DownloadAndGetCharacterAssetList([&] { done = true; }));
    ASSERT_TRUE(RunUntilSet(done));
    // A lower bound, so the packed tree may gain characters without breaking this test.
    EXPECT_GE(CharacterAssetList::Load().CharacterList.size(), 3u);
    EXPECT_TRUE(fs::exists(fs::path(device.system.dataFolder) / "imgs" / "c002_icon.png"));

    VersionUpdater& updater = BuildVersionUpdater(app->Engine().CreateObject("VersionUpdater"));
    ASSERT_TRUE(app->RunUntil(
        [&] { return updater.VersionUpdateState() == VersionUpdater::State::VersionIsUpToDate; }));
}

TEST_P(PackedTree, AnotherCharacterIsDownloadedThenSwitchedToAndTheCacheServesItAfterwards) {
    ItemCatalog& catalog = ItemCatalog::singleton();
    ASSERT_TRUE(app->RunUntil([&] { return catalog.IsCatalogReady(); }));
    const auto c002 = CharacterAssetList::Find("c002");
    ASSERT_TRUE(c002);
    auto validator = std::make_shared<CharacterSelection_CharacterAssetValidator>(*c002);
    // Part of c002 must be missing here. Otherwise the downloader would get an empty list and the
    // wait for results could not be met.
    ASSERT_FALSE(validator->IsEveryAssetsExistOnLocalStorage());
    std::optional<CharacterAssetDownloadSizeAsyncOperation::Result> size;
    // Subscribed before the query starts, so the answer cannot be missed.
    validator->OnGetAssetsContentLengthProcessCompleted.Subscribe([&](auto r) { size = r; });
    validator->StartGetAssetsContentLength();
    ASSERT_TRUE(app->RunUntil([&] { return size.has_value(); }));
    EXPECT_TRUE(size->isSuccessful);
    EXPECT_GT(size->downloadSize, 0);

    auto downloader = std::make_shared<CharacterSelection_CharacterAssetDownloader>(
        std::nullopt, validator->ReadOnlyAssetDataInfoList());
    std::vector<CharacterSelection_CharacterAssetDownloader::DownloadResult> results;
    downloader->OnDownloadCompletedEvent.Subscribe([&](const auto& r) { results = r; });
    downloader->Execute();
    // An empty list means the run has not completed yet. The explicit limit of 120 replaces the
    // default one, as several bundles are fetched.
    ASSERT_TRUE(app->RunUntil([&] { return !results.empty(); }, 120));
    for (const auto& result : results) {
        EXPECT_TRUE(result.isDownloadSuccess) << result.ToString();
    }
    // Uses a new validator, because the first one was built from the state before the download.
    EXPECT_TRUE(CharacterSelection_CharacterAssetValidator(*c002).IsEveryAssetsExistOnLocalStorage());

    bool switched = false;
    auto handler = std::make_shared<CharacterSelection_ChangeCharacterHandler>(
        *c002, *CharacterAsset::CurrentCharacter());
    handler->OnCompletedEvent.Subscribe([&] { switched = true; });
    handler->Execute();
    ASSERT_TRUE(RunUntilSet(switched));
    EXPECT_EQ(CharacterAsset::CurrentCharacter()->characterID, "c002");
    EXPECT_TRUE(AssetBundleManager::IsBundleLoaded(c002->FunctionBundleScriptName()));

    // Unloaded and asked again: the cache answers, the server is not asked for the bundle.
    AssetBundleManager::Unload(c002->FunctionBundleName(), true, true);
    if (server) {
        // Counted after the unload and compared after the load. Equal numbers mean that no request
        // at all was made, not even for a checksum.
        const auto before = server->Requests().size();
        bool loaded = false;
        AssetBundleManager::LoadAssetBundle(c002->FunctionBundleName(), c002->FunctionVoiceURL(),
                                            [&](AssetBundle b) { loaded = b != nullptr; });
        ASSERT_TRUE(app->RunUntil([&] { return loaded; }));
        EXPECT_EQ(server->Requests().size(), before);
    }
}

// The generated names end in /File or /Http, so one transport can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Transports, PackedTree, ::testing::Values(Transport::File, Transport::Http),
                         [](const auto& info) { return info.param == Transport::File ? "File" : "Http"; });

}  // namespace
}  // namespace lark::content::testing
