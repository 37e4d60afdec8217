/*
 * Builds the surroundings a content test runs in: a private folder tree, an application on the
 * fake device, and a web table that answers for the content server. SetUp has to come first,
 * because the helpers write below root or serve addresses that the settings made there point to.
 * Publish and ServeText fill the web table, while Ship fills the shipped folder.
 */
#include "content_fixture.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <fstream>

#include "content/download/download_manager.h"

namespace lark::content::testing {

fs::path MakeTestFolder() {
    // The process id separates test programs running at once, and the counter separates folders
    // within one program.
    static std::atomic<int> counter{0};
    // One level, so that removing it leaves nothing (a parameterised test's name holds a slash).
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    const fs::path folder = fs::temp_directory_path() / ("lark-content-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(counter++) + "-" + name);
    // Process ids come round again, so a leftover folder of the same name is emptied first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string MakeBundle(const std::string& name, const std::string& text) {
    assets::BundleWriter writer(name);
    writer.Add(assets::AssetType::Text, "ScriptData", text);
    return writer.Build();
}

void ContentTest::SetUp() {
    root = MakeTestFolder();
    device.system.cacheFolder = (root / "cache").string();
    device.system.dataFolder = (root / "data").string();
    device.system.version = kVersion;
    app = std::make_unique<::lark::testing::Driver>(
        device, std::map<std::string, SceneBuilder>{{"HomeScene", [](Scene&) {}}, {"Other", [](Scene&) {}}});
    app->Start("Other");
    ContentSettings settings;
    settings.serverRoot = kServer;
    settings.shippedFolder = root / "shipped";
    settings.bundleCacheFolder = root / "bundles";
    SetSettings(settings);
}

void ContentTest::TearDown() {
    // The application goes before its folder, so nothing still running can write there. The error
    // code keeps a failed removal from throwing. After a skipped SetUp, app is null and root
    // empty, and both steps do nothing.
    app.reset();
    std::error_code error;
    fs::remove_all(root, error);
}

AssetBundleInfo ContentTest::Publish(const std::string& name, S3::Address kind, const std::string& bytes) {
    const std::string id = AssetBundleManager::GetCharaterIDFromBundleName(name);
    // Hash, checksum and size are taken from the same bytes that are served, so record and body
    // agree.
    const std::string url = S3::GetURL(name, id, kind);
    AssetBundleInfo info(name, assets::Hash128::Of(bytes), assets::Crc32(bytes),
                         static_cast<std::int64_t>(bytes.size()), url);
    web.Serve(url, {200, bytes, {{"Last-Modified", kDate}}});
    web.Serve(url + ".json", {200, ToJsonText(info), {}});
    return info;
}

AssetBundleInfo ContentTest::Ship(const std::string& name, const std::string& bytes) {
    AssetBundleInfo info(name, assets::Hash128::Of(bytes), 0, static_cast<std::int64_t>(bytes.size()),
                         "shipped");
    WriteFile(root / "shipped" / "resources" / "AssetBundles" / "Android" / (name + ".json"),
              ToJsonText(info));
    WriteFile(AssetBundleManager::StreamingAssetsPath(name), bytes);
    return info;
}

void ContentTest::ServeText(const std::string& url, const std::string& body,
                            const std::string& lastModified) {
    web.Serve(url, {200, body, {{"Last-Modified", lastModified}}});
}

void ContentTest::WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::size_t ContentTest::CallsTo(const std::string& url) {
    std::size_t count = 0;
    for (const auto& call : web.Calls()) {
        // Compares the whole address, so a bundle and its ".json" record are counted apart,
        // whatever the request method.
        count += call.url == url ? 1 : 0;
    }
    return count;
}

bool ContentTest::RunUntilSet(const bool& flag) {
    return app->RunUntil([&flag] { return flag; }, 30);
}

}  // namespace lark::content::testing
