#pragma once
// The small results of the download service: a bundle download's outcome, a download size in the
// units the dialogs show, a background picture's header record, and the fetched media.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/bundles/asset_bundle_manager.h"
#include "platform/assets/picture.h"
#include "platform/core/date_time.h"
#include "platform/core/json.h"

namespace lark::content {

struct DownloadAssetBundleCallback {
    bool isSuccessful = false;
    // Null whenever isSuccessful is false.
    AssetBundle downloadedAssetBundle;

    DownloadAssetBundleCallback() = default;
    DownloadAssetBundleCallback(bool successful, AssetBundle bundle)
        : isSuccessful(successful && bundle),
          downloadedAssetBundle(isSuccessful ? std::move(bundle) : nullptr) {}
};

struct DownloadSizeAndTime {
    static constexpr double kBytesPerSecond = 395264;
    static constexpr double kBytesPerMegaByte = 1048576;

    std::int64_t sizeInBytes = 0;
    float sizeInMegaBytes = 0;
    int estimateDownloadTime = 0;  // seconds, rounded up

    explicit DownloadSizeAndTime(std::int64_t bytes);
};

// What the content server says about one background picture.
struct HaikeiInfo {
    std::optional<std::string> contentLength;
    std::optional<std::string> lastModified;
    std::optional<std::string> url;

    static HaikeiInfo Failed() { return {std::string(), std::string(), std::string()}; }
    bool isFailed() const { return !contentLength || contentLength->empty(); }
    // The picture's file name, which names the background and its stored picture.
    std::string bundleID() const;
    std::int64_t FileSizeInBytes() const;
    // The minimum date when the header does not parse.
    DateTime uploadedDate() const;
    std::string ToString() const;
    friend bool operator==(const HaikeiInfo&, const HaikeiInfo&) = default;
};

void to_json(Json& json, const HaikeiInfo& info);
void from_json(const Json& json, HaikeiInfo& info);

// A fetched picture, named after its file.
using Texture = std::shared_ptr<Picture>;

// A fetched WAV clip: its name and its bytes, as the server sent them.
struct AudioClipData {
    std::string name;
    std::string bytes;
};
using AudioClip = std::shared_ptr<AudioClipData>;

// Parses an HTTP date ("Tue, 15 Nov 1994 08:12:31 GMT" and its two older forms); nothing otherwise.
std::optional<DateTime> ParseHttpDate(std::string_view text);

}  // namespace lark::content
