#pragma once
// What voice output needs of the loaded content bundles: clips by name, whether a bundle is
// loaded, the loaded bundles in load order and the line lists of one bundle. The bundle registry
// installs its access when it loads the first bundle; a test may install its own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/audio.h"

namespace lark::voice {

class KakinFlag;

class BundleAccess {
public:
    virtual ~BundleAccess() = default;
    // The clip named clipName in the loaded bundle, or null. Main thread.
    virtual device::ClipHandle GetClip(std::string_view bundleName, std::string_view clipName) = 0;
    virtual bool IsBundleLoaded(std::string_view bundleName) = 0;
    // The names of the loaded bundles, in the order they were loaded. Main thread.
    virtual std::vector<std::string> LoadedBundles() = 0;
    // Every line list of the loaded bundle, the same objects on every call while it stays
    // loaded; none when it is not loaded. Main thread.
    virtual std::vector<std::shared_ptr<KakinFlag>> LineLists(std::string_view bundleName) = 0;
};

// The installed access, or null before any bundle was loaded. Main thread.
BundleAccess* Bundles();
// Installs the access for this run (null removes it); the caller keeps it alive.
void SetBundles(BundleAccess* access);

}  // namespace lark::voice
