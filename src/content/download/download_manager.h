#pragma once
// The one service through which the application fetches content and shows download progress.
// Every fetch runs as a routine on the service object, which lives for the whole run, so a fetch
// that a screen started goes on when that screen is replaced. Fetches come in pairs: an operation
// that starts the routine and returns at once, and the routine itself ("...Routine"), which a
// caller may run inside its own routine. A routine calls its callback exactly once.
//
// The service owns the modal progress window (a frame, a fill bar, a percentage and the remaining
// time) and empties the file cache whenever the application is paused.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/bundles/asset_bundle_info.h"
#include "content/download/download_types.h"
#include "platform/core/event.h"
#include "platform/device/web.h"
#include "platform/scene/component.h"

namespace lark::ui {
class Image;
class Text;
}  // namespace lark::ui

namespace lark::content {

struct CharacterAssetList;
struct AppSettings;
class ItemData;

class DownloadManager : public Component {
public:
    static constexpr const char* CHARACTER_ASSET_LIST_LAST_MODIFIED_KEY =
        "CHARACTER_ASSET_LIST_LAST_MODIFIED";
    static constexpr const char* LAST_MODIFIED = "LAST_MODIFIED";
    static constexpr double kFinishPause = 0.3;
    static constexpr double kSecondsPerMinute = 60;

    // The service of this run; made on first use on an object that survives scene loads.
    static DownloadManager& Instance();
    static DownloadManager* instance();

    // Set by the window's layout.
    SceneObject* backframe = nullptr;
    ui::Image* fillBar = nullptr;
    ui::Text* percentage = nullptr;
    ui::Text* estimateTime = nullptr;
    ui::Text* title = nullptr;

    // ---- The window.
    void ShowWindow(bool fake = false);
    void HideWindow(bool invokeEvent, bool eventParam);
    bool IsWindowShown() const;
    void SetPercentage(float value, bool calcTimeRemaining);
    void SetTimeRemaining(float forceTimeRemaining);
    SceneObject* GetBackFrameGO() const { return backframe; }
    void ListenDownloadEvent(std::function<void(bool)> downloadAction);
    Event<bool>& DownloadEvent() { return downloadEvent_; }

    // ---- Checksums.
    std::int64_t DownloadedCRC() const { return downloadedCRC_; }
    void SetDownloadedCRC(std::int64_t value) { downloadedCRC_ = value; }
    void DownloadCRC(std::string url);
    Routine LoadCRCFromRemoteFile(std::string url);

    // ---- Header queries and file dates.
    static std::string FileDateKey(std::string_view fileName);
    static std::optional<std::string> GetFileLastModified(std::string_view fileName);
    static void SetFileLastModified(std::string_view fileName, std::string_view value);
    // With storeDate false the date is only reported; callers that fetch the file store it once
    // the fresh copy is safely written.
    Routine GetDownloadFileLastModified(std::string url,
                                        std::function<void(std::optional<std::string>)> onCompleted,
                                        bool storeDate = true);
    void GetDownloadFileSize(std::string url, std::function<void(std::int64_t)> fileSizeCallback);
    Routine GetDownloadFileSizeRoutine(std::string url, std::function<void(std::int64_t)> fileSizeCallback);
    void DownloadAndGetHaikeiInfo(std::string url, std::function<void(HaikeiInfo)> callback);
    Routine DownloadAndGetHaikeiInfoRoutine(std::string url, std::function<void(HaikeiInfo)> callback);

    // ---- Bundles.
    void DownloadAssetBundle(AssetBundleInfo bundleInfo,
                             std::function<void(DownloadAssetBundleCallback)> callback, bool showDialog,
                             bool unloadIfAlreadyLoaded);
    Routine DownloadAssetBundleRoutine(AssetBundleInfo bundleInfo,
                                       std::function<void(DownloadAssetBundleCallback)> callback,
                                       bool showDialog, bool unloadIfAlreadyLoaded);
    static bool IsBundleCached(const AssetBundleInfo& bundleInfo, bool& isSameCacheExist);
    void DownloadAssetBundleInfo(std::string bundleURL, std::function<void(AssetBundleInfo)> infoCallback);
    Routine DownloadAssetBundleInfoRoutine(std::string bundleURL,
                                           std::function<void(AssetBundleInfo)> infoCallback);
    // Runs on the caller's component: connection check, size question, download, retry notice.
    Routine ShowDownloadDialogRoutine(std::shared_ptr<ItemData> itemData, std::string url,
                                      std::function<void()> onComleted);

    // ---- Pictures and sounds.
    void DownloadTexture2D(std::string url, std::function<void(Texture)> OnDownloadCompleted, bool showDialog,
                           bool forceOverwrite, bool dontDownloadIfExistOnTempFilesManager,
                           bool writeToTempFilesManagerAfterDownload, std::string savePath);
    Routine DownloadTexture2DRoutine(std::string url, std::function<void(Texture)> OnDownloadCompleted,
                                     bool showDialog, bool forceOverwrite,
                                     bool dontDownloadIfExistOnTempFilesManager,
                                     bool writeToTempFilesManagerAfterDownload, std::string saveDirPath);
    void DownloadSprite(std::string url, std::function<void(Texture)> OnDownloadCompleted, bool showDialog,
                        bool forceOverwrite);
    Routine DownloadSpriteRoutine(std::string url, std::function<void(Texture)> OnDownloadCompleted,
                                  bool showDialog, bool forceOverwrite);
    void DownloadAudioClip(std::string url, std::function<void(AudioClip)> OnDownloadCompleted,
                           std::string saveDirPath, bool showDialog, bool forceOverwrite,
                           bool dontDownloadIfExistOnTempFilesManager,
                           bool writeToTempFilesManagerAfterDownload);
    Routine DownloadAudioClipRoutine(std::string url, std::function<void(AudioClip)> OnDownloadCompleted,
                                     std::string saveDirPath, bool showDialog, bool forceOverwrite,
                                     bool dontDownloadIfExistOnTempFilesManager,
                                     bool writeToTempFilesManagerAfterDownload);
    Routine LoadTextureFromPhone(std::string path, std::function<void(Texture)> onLoadCompleted);
    // The picture store: PNG data under "<id>.jpg" in the private picture folder.
    static void SaveTexture2DToPhoneStorage(std::string fileName, const Texture& tex2d, bool overwrite);
    static Texture LoadTexture2DFromPhoneStorage(std::string fileName, std::string extension = ".jpg",
                                                 std::string filePath = {});
    static bool IsTexture2DExistOnPhoneStorage(std::string fileName);
    static std::string GetTextureWritePath();

    // ---- Files, texts and catalogues.
    void DownloadFile(std::string url, std::function<void(bool)> onDownloadCompleted, std::string writePath);
    Routine DownloadFileRoutine(std::string url, std::function<void(bool)> onDownloadCompleted,
                                std::string writePath);
    Routine DownloadTextFile(std::string url, std::function<void(std::optional<std::string>)> onCompleted);
    void DownloadCharacterMaster(std::function<void(std::optional<CharacterAssetList>)> onFinished);
    Routine DownloadCharacterMasterRoutine(std::function<void(std::optional<CharacterAssetList>)> onFinished);
    Routine DownloadAndGetCharacterAssetList(std::function<void()> onComleted);
    void DownloadAppSettings(std::function<void(std::optional<AppSettings>)> onDownloaded);
    Routine DownloadAppSettingsRoutine(std::function<void(std::optional<AppSettings>)> onDownloaded);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;

private:
    // Sets the bar to full and pauses briefly, unless it stands full already.
    Routine FinishWindowDownload();
    // True when the fetch failed: then the progress window it showed is closed and the failure logged.
    bool FetchFailed(const std::shared_ptr<device::WebRequest>& request, bool showDialog,
                     std::string_view routine, const std::string& url);
    // The request in *request, the window following its progress when showDialog.
    Routine FetchShowingProgress(std::string url, bool showDialog,
                                 std::shared_ptr<device::WebRequest>* request);

    Event<bool> downloadEvent_;
    float lastFramePercentage_ = 0;
    std::int64_t downloadedCRC_ = 0;
};

}  // namespace lark::content
