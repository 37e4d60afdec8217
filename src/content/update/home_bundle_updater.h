#pragma once
// The home screen's content update: compares the current character's bundles and backgrounds
// with the content server, tests the speech-engine files, and offers one download of everything
// outdated or missing. While the updater exists an update is pending or running.
#include <functional>
#include <memory>
#include <vector>

#include "content/bundles/asset_bundle_info.h"
#include "content/download/download_types.h"
#include "platform/scene/component.h"

namespace lark::content {

class Home_BundleUpdater : public Component {
public:
    static constexpr const char* kObjectName = "Home_BundleUpdater";

    // The updater of this scene, made on first use; making it starts nothing.
    static Home_BundleUpdater& Instance();
    static Home_BundleUpdater* instance();

    // Starts the check, or gives the one already running. The check ends the updater.
    bool CheckForUpdate();
    bool IsChecking() const { return checking_; }

protected:
    void OnDestroy() override;

private:
    Routine CheckForUpdateRoutine();
    Routine ShowDialog(std::vector<AssetBundleInfo> bundles, std::vector<HaikeiInfo> haikeis, bool dicExists,
                       bool voiceExists);
    Routine DownloadBundles(std::vector<AssetBundleInfo> bundles, std::shared_ptr<bool> failed);
    Routine DownloadHaikeis(std::vector<HaikeiInfo> haikeis);
    void ReloadScript();

    bool checking_ = false;
};

// Finds the current character's outdated bundles and hands over the server's records of them.
class BundleUpdater : public Component {
public:
    static constexpr const char* kObjectName = "BundleUpdater";
    static constexpr double kRetryDelay = 0.5;

    static BundleUpdater& CreateInstance(std::function<void(std::vector<AssetBundleInfo>)> outdatedBundles);
    static BundleUpdater* Instance();

protected:
    void OnDestroy() override;

private:
    Routine CheckForUpdateRoutine();
    std::function<void(std::vector<AssetBundleInfo>)> outdatedBundles_;
};

// Loads the current character's basic voice bundle when its screen starts.
class BundleLoader : public Component {
protected:
    void OnStart() override;
};

}  // namespace lark::content
