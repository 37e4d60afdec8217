#pragma once
// A running application on the fake device with a content server of its own: a table of
// addresses, a private folder per test, and functions that publish bundles and catalogues.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_settings.h"
#include "content/s3.h"
#include "platform/assets/bundle_archive.h"
#include "support/driver.h"
#include "support/fake_preferences.h"
#include "support/fake_web.h"

namespace lark::content::testing {

namespace fs = std::filesystem;
using ::lark::testing::FakeWebResponse;

inline constexpr const char* kServer = "http://content.test";
inline constexpr const char* kVersion = "1.0.0";
inline constexpr const char* kDate = "Tue, 01 Dec 2026 00:00:00 GMT";
inline constexpr const char* kLaterDate = "Wed, 02 Dec 2026 00:00:00 GMT";

// A folder of its own for each test, removed at the end.
fs::path MakeTestFolder();

// A bundle archive of that name holding one text asset.
std::string MakeBundle(const std::string& name, const std::string& text = "lines");

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Publishes a bundle and its record at the content server's address of that kind.
    AssetBundleInfo Publish(const std::string& name, S3::Address kind, const std::string& bytes);
    // Ships a bundle inside the application: its record and its file.
    AssetBundleInfo Ship(const std::string& name, const std::string& bytes);
    void ServeText(const std::string& url, const std::string& body, const std::string& lastModified = kDate);
    void WriteFile(const fs::path& path, const std::string& bytes);
    std::size_t CallsTo(const std::string& url);
    // Runs frames until the flag is set.
    bool RunUntilSet(const bool& flag);

    fs::path root;
    ::lark::testing::FakeDevice device;
    ::lark::testing::FakePreferences& prefs = device.preferences;
    ::lark::testing::FakeWeb& web = device.web;
    std::unique_ptr<::lark::testing::Driver> app;
};

}  // namespace lark::content::testing
