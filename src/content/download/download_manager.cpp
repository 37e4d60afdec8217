/*
 * Runs the content downloads as routines on one service object, which also drives the progress
 * window. A call such as DownloadFile starts a routine that fetches over HTTP, stores what arrived
 * and hands the result to a callback, where a failure shows as null, false, -1 or an empty record.
 * Dates kept in the preferences are compared with the server's Last-Modified header to decide
 * whether a stored copy still serves, so the download routines save a date only after the bytes
 * are written. The window, its event and the last progress value are shared by downloads that run
 * at the same time.
 */
#include "content/download/download_manager.h"

#include <cmath>

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_device.h"
#include "content/content_settings.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/app_settings.h"
#include "content/download/download_window_layout.h"
#include "content/download/temp_files_manager.h"
#include "content/s3.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/reachability.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::content {
namespace fs = std::filesystem;
namespace {

// The live service, set by Instance or OnCreate and cleared in OnDestroy. It is a plain pointer,
// so that reset is what keeps a destroyed service from being handed out.
PerRun<DownloadManager*> serviceInstance{nullptr};
constexpr const char* kWindowObjectName = "DownloadWindow";
constexpr float kFull = 1.0f;
constexpr float kPercent = 100.0f;

// Turns an exception from Start into a null request, so callers have a single failure path:
// RequestFailed counts null as failed. GET, HEAD and file downloads all pass through here and so
// share the stall timeout from the settings.
std::shared_ptr<device::WebRequest> StartRequest(device::WebRequestOptions options) {
    options.stallTimeout = Settings().stallTimeout;
    try {
        return WebClient().Start(std::move(options));
    } catch (const std::exception& error) {
        log::Warning("DownloadManager - the request could not start | URL : {} | Message : {}", options.url,
                     error.what());
        return nullptr;
    }
}

std::shared_ptr<device::WebRequest> Get(const std::string& url) {
    device::WebRequestOptions options;
    options.url = url;
    return StartRequest(std::move(options));
}

std::shared_ptr<device::WebRequest> Head(const std::string& url) {
    device::WebRequestOptions options;
    options.url = url;
    options.method = device::WebMethod::Head;
    return StartRequest(std::move(options));
}

// Has to come before any use of Body or Header, because the request may be null when it could not
// even start.
bool RequestFailed(const std::shared_ptr<device::WebRequest>& request) {
    return !request || request->Failed();
}

std::string RequestError(const std::shared_ptr<device::WebRequest>& request) {
    return request ? request->Error() : std::string("the request could not start");
}

// Gives null when there is no picture device, when the bytes are empty or when they do not decode.
// The download routines use that null to decide that the bytes must not be kept as a copy.
Texture DecodeTexture(const std::string& name, const std::string& bytes) {
    if (!Dev().pictures || bytes.empty()) {
        return nullptr;
    }
    try {
        const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
        return std::make_shared<Picture>(name, *Dev().pictures,
                                         std::span<const std::byte>(data, bytes.size()));
    } catch (const std::exception& error) {
        log::Warning("DownloadManager - not a picture | Name : {} | Message : {}", name, error.what());
        return nullptr;
    }
}

}  // namespace

// ---- The service and its window.

DownloadManager* DownloadManager::instance() {
    return serviceInstance.Get();
}

// Creates the service on first use and returns the same one afterwards. The object is kept across
// scene loads, so running downloads and their window survive a change of scene.
DownloadManager& DownloadManager::Instance() {
    if (DownloadManager* existing = serviceInstance.Get()) {
        return *existing;
    }
    Runtime& runtime = Runtime::Current();
    SceneObject& object = runtime.CreateObject(kWindowObjectName);
    runtime.KeepAcrossLoads(object);
    auto& service = object.AddComponent<DownloadManager>();
    BuildDownloadWindow(object, service);
    serviceInstance = &service;
    // HideWindow touches nothing while backframe is null, so this call has to follow the building
    // of the window. It raises no event, as no download has ended.
    service.HideWindow(false, false);
    return service;
}

void DownloadManager::OnCreate() {
    // A second service removes its whole object and leaves before it registers anything, so the
    // first one stays in charge.
    if (serviceInstance.Get() && serviceInstance.Get() != this) {
        Object().OwnerRuntime().Destroy(Object());
        return;
    }
    serviceInstance = this;
    HideWindow(false, false);
    // The back key waits while the window is shown.
    foundation::BackButton::AddBlockingCondition("DownloadManager.Window", [] {
        // The service is looked up on each query instead of being captured, so the condition stays
        // valid after the service is destroyed and then simply does not block.
        const DownloadManager* service = DownloadManager::instance();
        return service && service->IsWindowShown();
    });
}

void DownloadManager::OnDestroy() {
    // A duplicate that OnCreate turned away is destroyed too, and it must not clear the pointer to
    // the service that stays.
    if (serviceInstance.Get() == this) {
        serviceInstance = nullptr;
    }
}

void DownloadManager::OnPause(bool paused) {
    // Runs on going to the background, not on coming back. A temporary copy that is gone
    // afterwards fails the Exists checks of the picture routines and is fetched again.
    if (paused) {
        TempFilesManager::DeleteAll();
    }
}

void DownloadManager::ShowWindow(bool /*fake*/) {
    if (backframe) {
        backframe->SetActive(true);
    }
}

// The window is switched off before the event is raised, so a listener already sees IsWindowShown
// as false and may show the window again.
void DownloadManager::HideWindow(bool invokeEvent, bool eventParam) {
    if (backframe) {
        backframe->SetActive(false);
    }
    if (invokeEvent) {
        downloadEvent_.Raise(eventParam);
    }
}

bool DownloadManager::IsWindowShown() const {
    return backframe && backframe->ActiveSelf();
}

// Takes a share from 0 to 1. A negative value draws nothing and is only remembered as the starting
// point for the next speed calculation.
void DownloadManager::SetPercentage(float value, bool calcTimeRemaining) {
    if (value < 0) {
        lastFramePercentage_ = value;
        return;
    }
    if (fillBar) {
        fillBar->fillAmount = value;
    }
    if (percentage) {
        // The cast cuts the fraction off, so 0.999 shows as 99 and the text reaches 100 only when
        // the value does.
        percentage->text = std::to_string(static_cast<int>(value * kPercent)) + "％";
    }
    const double frame = Runtime::Current().Time().delta;
    // Speed is the gain since the last call divided by the time of one frame, so progress has to
    // be reported once a frame. Going from 0.4 to 0.5 in a frame of 0.1 seconds is 1.0 per second,
    // which leaves 0.5 seconds for the rest. A zero frame time gives speed 0 and avoids the
    // division.
    const double speed = frame > 0 ? (value - lastFramePercentage_) / frame : 0;
    lastFramePercentage_ = value;
    // Without progress in this frame there is no usable speed, so the estimate already on screen
    // stays.
    if (speed > 0 && calcTimeRemaining) {
        SetTimeRemaining(static_cast<float>((kFull - value) / speed));
    }
    Runtime::Current().MarkChanged();
}

void DownloadManager::SetTimeRemaining(float forceTimeRemaining) {
    const bool minutes = forceTimeRemaining > kSecondsPerMinute;
    const int number =
        static_cast<int>(minutes ? forceTimeRemaining / kSecondsPerMinute : forceTimeRemaining);
    // Japanese whatever the menu language, as the window has always been.
    if (estimateTime) {
        estimateTime->text = "（あと約　" + std::to_string(number) + " " + (minutes ? "分" : "秒") + "）";
    }
}

void DownloadManager::ListenDownloadEvent(std::function<void(bool)> downloadAction) {
    // There is one listener at a time: a new one replaces the old, and an empty function just
    // removes it.
    downloadEvent_.Clear();
    if (downloadAction) {
        downloadEvent_.Subscribe(std::move(downloadAction));
    }
}

// Fetches an address, showing its progress in the window when asked, until the answer is whole.
Routine DownloadManager::FetchShowingProgress(std::string url, bool showDialog,
                                              std::shared_ptr<device::WebRequest>* request) {
    *request = Get(url);
    // The pointer leads to a local of the awaiting routine, which stays alive while that routine
    // is suspended here. A request that could not start is null and ends the loop at once; judging
    // the outcome is left to the caller.
    while (*request && !(*request)->IsDone()) {
        if (showDialog) {
            SetPercentage((*request)->Progress(), true);
        }
        co_await NextFrame();
    }
}

// On failure this closes the window and logs, but it does not know the caller's callback. A
// routine that gets true must still report its own empty result and stop.
bool DownloadManager::FetchFailed(const std::shared_ptr<device::WebRequest>& request, bool showDialog,
                                  std::string_view routine, const std::string& url) {
    if (!RequestFailed(request)) {
        return false;
    }
    if (showDialog) {
        HideWindow(true, true);
    }
    log::Warning("{} -> Error! | URL : {} | Message : {}", routine, url, RequestError(request));
    return true;
}

Routine DownloadManager::FinishWindowDownload() {
    // A quick download can end before a frame has drawn the full bar, so the bar is completed
    // here. A bar that is already full, or a missing one, skips both the drawing and the pause.
    if (fillBar && fillBar->fillAmount < kFull) {
        fillBar->fillAmount = kFull;
        if (percentage) {
            percentage->text = "100%";
        }
        // The pause lets the user see the full bar; with the window hidden nobody would.
        if (IsWindowShown()) {
            co_await Seconds(kFinishPause);
        }
    }
}

// ---- Checksums.

void DownloadManager::DownloadCRC(std::string url) {
    StartRoutine(LoadCRCFromRemoteFile(std::move(url)));
}

Routine DownloadManager::LoadCRCFromRemoteFile(std::string url) {
    // Cleared before the request, so a failed load leaves 0 and not the checksum of an earlier
    // address.
    downloadedCRC_ = 0;
    auto request = Get(url);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    bool outcome = false;
    long long value = 0;
    // The failure test comes first because Body needs a request that exists. The body is trimmed,
    // so a line break after the number does no harm.
    if (!RequestFailed(request) && text::TryParseInt(text::Trim(request->Body()), value)) {
        downloadedCRC_ = value;
        outcome = true;
    } else {
        log::Warning("DownloadManager.LoadCRCFromRemoteFile - Failed | URL : {} | Message : {}", url,
                     RequestError(request));
    }
    // This routine has no callback: the outcome reaches the listener set with ListenDownloadEvent,
    // which can then read the stored checksum.
    HideWindow(true, outcome);
}

// ---- Header queries and file dates.

std::string DownloadManager::FileDateKey(std::string_view fileName) {
    // The key is built from the bare file name, without address or folder, so reading and writing
    // a date must both use the name that FileNameOf gives.
    return std::string(LAST_MODIFIED) + "_" + std::string(fileName);
}

// No value means that no date was ever stored, which the comparisons in the picture and file
// routines treat as different from any date the server sends.
std::optional<std::string> DownloadManager::GetFileLastModified(std::string_view fileName) {
    const std::string key = FileDateKey(fileName);
    if (!Prefs().HasKey(key)) {
        return std::nullopt;
    }
    return Prefs().GetString(key);
}

void DownloadManager::SetFileLastModified(std::string_view fileName, std::string_view value) {
    Prefs().SetString(FileDateKey(fileName), value);
}

// Asks for the headers only, so no body is transferred. The callback gets no value both when the
// request fails and when the server sends no date, and callers cannot tell the two apart.
Routine DownloadManager::GetDownloadFileLastModified(
    std::string url, std::function<void(std::optional<std::string>)> onCompleted, bool storeDate) {
    auto request = Head(url);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    if (RequestFailed(request)) {
        if (onCompleted) {
            onCompleted(std::nullopt);
        }
        log::Warning("GetDownloadFileLastModified -> Error! | Message : {} | URL : {}", RequestError(request),
                     url);
        co_return;
    }
    const std::optional<std::string> header = request->Header("Last-Modified");
    // A date is stored only if it parses, but in the server's own wording, because later checks
    // compare the texts for equality. It is stored before the callback runs, so the callback can
    // already read it.
    if (storeDate && header && ParseHttpDate(*header)) {
        SetFileLastModified(FileNameOf(url), *header);
    }
    if (onCompleted) {
        onCompleted(header);
    }
}

void DownloadManager::GetDownloadFileSize(std::string url,
                                          std::function<void(std::int64_t)> fileSizeCallback) {
    StartRoutine(GetDownloadFileSizeRoutine(std::move(url), std::move(fileSizeCallback)));
}

// Answers with the size in bytes, or -1 when the request failed or the length could not be read.
// Zero is a valid size, so callers have to test for a negative value.
Routine DownloadManager::GetDownloadFileSizeRoutine(std::string url,
                                                    std::function<void(std::int64_t)> fileSizeCallback) {
    log::Info("GetDownloadFileSizeRoutine -> URL : {}", url);
    auto request = Head(url);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    if (RequestFailed(request)) {
        if (fileSizeCallback) {
            fileSizeCallback(-1);
        }
        log::Warning("GetDownloadFileSizeRoutine -> Error! | Message : {} | URL : {}", RequestError(request),
                     url);
        co_return;
    }
    // A missing header becomes an empty text here and takes the same path through the parser as a
    // malformed one.
    const std::string sizeText = request->Header("Content-Length").value_or("");
    long long size = 0;
    if (!text::TryParseInt(text::Trim(sizeText), size)) {
        log::Warning("GetDownloadFileSizeRoutine -> Failed to parse from string to long. | SizeString : {}",
                     sizeText);
        size = -1;
    }
    if (fileSizeCallback) {
        fileSizeCallback(size);
    }
}

void DownloadManager::DownloadAndGetHaikeiInfo(std::string url, std::function<void(HaikeiInfo)> callback) {
    StartRoutine(DownloadAndGetHaikeiInfoRoutine(std::move(url), std::move(callback)));
}

Routine DownloadManager::DownloadAndGetHaikeiInfoRoutine(std::string url,
                                                         std::function<void(HaikeiInfo)> callback) {
    auto request = Head(url);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    // Starts as the failed record and is replaced only after a good answer, so the callback is
    // called once on either path. Even a good record may lack the size or the date if the server
    // left the header out.
    HaikeiInfo info = HaikeiInfo::Failed();
    if (RequestFailed(request)) {
        log::Warning("DownloadAndGetHaikeiInfoRoutine -> Error! | Message : {} | URL : {}",
                     RequestError(request), url);
    } else {
        info = HaikeiInfo{request->Header("Content-Length"), request->Header("Last-Modified"), url};
    }
    if (callback) {
        callback(info);
    }
}

// ---- Bundles.

void DownloadManager::DownloadAssetBundle(AssetBundleInfo bundleInfo,
                                          std::function<void(DownloadAssetBundleCallback)> callback,
                                          bool showDialog, bool unloadIfAlreadyLoaded) {
    // The arguments are moved into the routine because it goes on running after this call has
    // returned and cannot rely on the caller's objects.
    StartRoutine(DownloadAssetBundleRoutine(std::move(bundleInfo), std::move(callback), showDialog,
                                            unloadIfAlreadyLoaded));
}

bool DownloadManager::IsBundleCached(const AssetBundleInfo& bundleInfo, bool& isSameCacheExist) {
    isSameCacheExist = AssetBundleManager::IsBundleCached(bundleInfo);
    return isSameCacheExist;
}

Routine DownloadManager::DownloadAssetBundleRoutine(AssetBundleInfo bundleInfo,
                                                    std::function<void(DownloadAssetBundleCallback)> callback,
                                                    bool showDialog, bool unloadIfAlreadyLoaded) {
    const std::string name = bundleInfo.bundleName;
    // The lambdas here capture by reference, which works because the parameters live in the
    // routine's own frame for as long as it runs. Each way out of the routine reports exactly
    // once.
    auto report = [&callback](bool ok, AssetBundle bundle) {
        if (callback) {
            callback(DownloadAssetBundleCallback(ok, std::move(bundle)));
        }
    };
    auto fail = [&](const std::string& reason) {
        if (showDialog) {
            HideWindow(true, true);
        }
        log::Warning("DownloadAssetBundleRoutine({}) -> Error! | Reason : {}", name, reason);
        report(false, nullptr);
    };
    if (showDialog) {
        ShowWindow();
    }
    // The name becomes part of cache and file lookups, so one that carries a path is refused
    // before anything is read or written.
    if (!IsPlainFileName(name)) {
        fail("the bundle name is not a plain file name.");
        co_return;
    }
    // A loaded bundle with the requested hash answers at once, without cache or network. If the
    // hash differs, the loaded version is unloaded here, and the routine goes on to get the new
    // one.
    if (AssetBundleManager::IsBundleLoaded(name) && !unloadIfAlreadyLoaded) {
        if (AssetBundleManager::LoadAssetBundleInfo(name).Hash() == bundleInfo.Hash()) {
            if (showDialog) {
                HideWindow(true, true);
            }
            log::Info("DownloadAssetBundleRoutine({}) -> Success! (AssetBundle already loaded)", name);
            report(true, AssetBundleManager::GetAssetBundle(name));
            co_return;
        }
        AssetBundleManager::Unload(name, true, true);
    }
    assets::BundleCache& cache = AssetBundleManager::Cache();
    const assets::Hash128 hash = bundleInfo.Hash();
    std::optional<assets::BundleArchive> archive;
    if (AssetBundleManager::IsBundleCached(bundleInfo)) {
        // Other versions under this name are dropped before the wanted one is read. Load may still
        // come back empty; archive then stays unset, and the bundle is fetched as if it had not
        // been cached.
        cache.RemoveOthers(name, hash);
        archive = cache.Load(name, hash);
    }
    if (!archive) {
        const std::string url = bundleInfo.URL();
        // URL signals a bad link through a marker text instead of an exception, so the marker has
        // to be caught before it is used as an address.
        if (url == AssetBundleInfo::kLinkParseError) {
            fail("Failed to download bundle. | URL : " + url);
            co_return;
        }
        std::string bytes;
        if (AssetBundleManager::IsShippedPath(url, name)) {
            // The copy inside the application is read in place.
            std::string_view path = url;
            if (text::StartsWith(path, "file://")) {
                path.remove_prefix(std::string_view("file://").size());
            }
            auto shipped = TempFilesManager::ReadFile(std::string(path));
            if (!shipped) {
                fail("Failed to read the shipped bundle. | URL : " + url);
                co_return;
            }
            bytes = std::move(*shipped);
        } else {
            std::shared_ptr<device::WebRequest> request;
            co_await FetchShowingProgress(url, showDialog, &request);
            if (RequestFailed(request)) {
                fail("Failed to download bundle. | URL : " + url +
                     " | ErrorMessage : " + RequestError(request));
                co_return;
            }
            bytes = request->Body();
        }
        // Shipped and downloaded bytes both go through the cache, so a later call can find either
        // there. Store throws when it cannot make a bundle of the bytes, and that ends as a failed
        // download.
        try {
            archive = cache.Store(name, hash, std::move(bytes));
        } catch (const std::exception& error) {
            fail(std::string("AssetBundle is null (") + error.what() + ")");
            co_return;
        }
    }
    co_await FinishWindowDownload();
    // The archive moves into a shared, read-only object, so the bundle manager and the callback
    // hold the same bundle and not two copies.
    auto bundle = std::make_shared<const assets::BundleArchive>(std::move(*archive));
    // The record is written only if there is none for this name or its hash is another one. The
    // loaded-bundle check at the top compares against this record, so it has to match the bundle
    // added below.
    if (!AssetBundleManager::IsKeyExist(name) ||
        AssetBundleManager::LoadAssetBundleInfo(name).Hash() != hash) {
        AssetBundleManager::SaveAssetBundleInfo(bundleInfo);
    }
    AssetBundleManager::AddLoadedBundle(bundle);
    // The window closes before the callback gets the bundle, so whatever the callback opens is not
    // covered by it.
    if (showDialog) {
        HideWindow(true, true);
    }
    log::Info("DownloadAssetBundleRoutine({}) -> Success!", name);
    report(true, bundle);
}

void DownloadManager::DownloadAssetBundleInfo(std::string bundleURL,
                                              std::function<void(AssetBundleInfo)> infoCallback) {
    StartRoutine(DownloadAssetBundleInfoRoutine(std::move(bundleURL), std::move(infoCallback)));
}

Routine DownloadManager::DownloadAssetBundleInfoRoutine(std::string bundleURL,
                                                        std::function<void(AssetBundleInfo)> infoCallback) {
    // Accepts the address of the bundle or of its record: "rooms/a" becomes "rooms/a.json", while
    // an address that already ends that way is left alone.
    const std::string address = text::EndsWith(bundleURL, ".json") ? bundleURL : bundleURL + ".json";
    auto request = Get(address);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    if (RequestFailed(request)) {
        log::Warning("DownloadAssetBundleInfoRoutine -> Failed! Error : {} | URL : {}", RequestError(request),
                     address);
        if (infoCallback) {
            infoCallback(AssetBundleInfo::Empty());
        }
        co_return;
    }
    // The parsed name and hash are used later for files and for comparing versions, so both are
    // checked here. Callers only have to test the record for being empty.
    auto info = ParseAssetBundleInfo(request->Body());
    // A record that does not name a plain bundle and a valid version is no record.
    if (!info || !IsPlainFileName(info->bundleName) || !assets::Hash128::FromHex(info->hash)) {
        log::Warning("DownloadAssetBundleInfoRoutine -> Failed! Error : not a bundle record | URL : {}",
                     address);
        if (infoCallback) {
            infoCallback(AssetBundleInfo::Empty());
        }
        co_return;
    }
    log::Info("DownloadAssetBundleInfoRoutine -> Success! | BundleName : {} | Hash : {}", info->bundleName,
              info->hash);
    if (infoCallback) {
        infoCallback(*info);
    }
}

Routine DownloadManager::ShowDownloadDialogRoutine(std::shared_ptr<ItemData> /*itemData*/, std::string url,
                                                   std::function<void()> onComleted) {
    // 1 to 3: the connection and the size, with retries as long as the user asks for them. A size
    // that could not be had is no size to offer: it fails like the connection.
    std::int64_t size = -1;
    while (true) {
        const Task<bool> check = foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
        co_await Until([check] { return check.IsDone(); });
        // The faulted state is tested before the result is read, so a check that broke counts as
        // no connection.
        if (!check.IsFaulted() && check.Result()) {
            size = -1;
            // The routine is awaited directly and not started on the side, so the callback has run
            // before size is read, and the reference to the local stays valid.
            co_await GetDownloadFileSizeRoutine(url, [&size](std::int64_t answer) { size = answer; });
            if (size >= 0) {
                break;
            }
        }
        // Holds 0 while the notice is open, 1 for retry and 2 for close. It is shared because the
        // dialog keeps the two actions and may outlive this routine.
        auto choice = std::make_shared<int>(0);
        DownloadFailed::Instance().Open([choice] { *choice = 1; }, [choice] { *choice = 2; });
        co_await Until([choice] { return *choice != 0; });
        // Giving up ends the routine without calling onComleted, which runs only after a
        // successful download.
        if (*choice == 2) {
            co_return;
        }
    }
    auto answer = std::make_shared<int>(0);
    DownloadDialog& dialog = DownloadDialog::Instance();
    const DownloadSizeAndTime sizeAndTime(size);
    // Both values are set before the dialog opens, so it does not come up with the figures of an
    // earlier question.
    dialog.SetSizeInMegaBytes(sizeAndTime.sizeInMegaBytes);
    dialog.SetEstimateTimeInSecods(sizeAndTime.estimateDownloadTime);
    dialog.Open([answer] { *answer = 1; }, [answer] { *answer = 2; });
    // Closed without an answer, by the back key, counts as No: nothing waits on a closed question.
    Ref<DownloadDialog> question(&dialog);
    co_await Until([answer, question] { return *answer != 0 || !question || !question->IsOpen(); });
    if (*answer != 1) {
        co_return;
    }
    // 4 to 6: the download, and a notice with retry when it fails.
    while (true) {
        // Fresh flags for each attempt: a late answer from an earlier one changes its own pair and
        // cannot end the new wait.
        auto finished = std::make_shared<bool>(false);
        auto failed = std::make_shared<bool>(false);
        Ref<DownloadManager> self(this);
        // Each retry asks for the record again and not only for the bundle, so it picks up a
        // version published in the meantime. The connection and size questions are not repeated.
        DownloadAssetBundleInfo(url, [self, finished, failed, onComleted](const AssetBundleInfo& record) {
            // The record arrives in a later frame, when the service may be gone. The Ref is
            // therefore tested before it is used, and a lost service counts as a failure.
            if (record.IsEmpty() || !self) {
                *failed = true;
                return;
            }
            self->DownloadAssetBundle(
                record,
                [finished, failed, onComleted](const DownloadAssetBundleCallback& result) {
                    *finished = true;
                    // On success onComleted runs inside this callback, so it has returned before
                    // the waiting routine wakes up.
                    if (result.isSuccessful) {
                        if (onComleted) {
                            onComleted();
                        }
                    } else {
                        *failed = true;
                    }
                },
                true, false);
        });
        // An empty record sets only failed, while a bundle that fails sets both flags in one
        // callback. Waiting for either covers both cases, and failed alone then decides whether to
        // offer a retry.
        co_await Until([finished, failed] { return *finished || *failed; });
        if (!*failed) {
            co_return;
        }
        auto choice = std::make_shared<int>(0);
        DownloadFailed::Instance().Open([choice] { *choice = 1; }, [choice] { *choice = 2; });
        co_await Until([choice] { return *choice != 0; });
        if (*choice == 2) {
            co_return;
        }
    }
}

// ---- Pictures and sounds.

void DownloadManager::DownloadTexture2D(std::string url, std::function<void(Texture)> OnDownloadCompleted,
                                        bool showDialog, bool forceOverwrite,
                                        bool dontDownloadIfExistOnTempFilesManager,
                                        bool /*writeToTempFilesManagerAfterDownload*/, std::string savePath) {
    StartRoutine(DownloadTexture2DRoutine(std::move(url), std::move(OnDownloadCompleted), showDialog,
                                          forceOverwrite, dontDownloadIfExistOnTempFilesManager, true,
                                          std::move(savePath)));
}

Routine DownloadManager::DownloadTexture2DRoutine(std::string url,
                                                  std::function<void(Texture)> OnDownloadCompleted,
                                                  bool showDialog, bool forceOverwrite,
                                                  bool dontDownloadIfExistOnTempFilesManager,
                                                  bool /*writeToTempFilesManagerAfterDownload*/,
                                                  std::string saveDirPath) {
    auto done = [&OnDownloadCompleted](Texture texture) {
        if (OnDownloadCompleted) {
            OnDownloadCompleted(std::move(texture));
        }
    };
    // An empty address is answered with null before the window is shown, so nothing has to be
    // closed again.
    if (url.empty()) {
        done(nullptr);
        co_return;
    }
    const std::string name = FileNameOf(url);
    if (!IsPlainFileName(name)) {
        log::Warning("DownloadTexture2DRoutine -> Error! | not a plain file name | URL : {}", url);
        done(nullptr);
        co_return;
    }
    if (showDialog) {
        ShowWindow();
        SetPercentage(0, false);
    }
    // There are two places for a copy: the temporary files when no folder is given, otherwise the
    // given folder. The temporary files are not searched when a folder was named.
    const bool inCache = saveDirPath.empty() && TempFilesManager::Exists(name);
    const fs::path localPath = saveDirPath.empty() ? fs::path() : fs::path(saveDirPath) / name;
    const bool hasCopy = inCache || (!saveDirPath.empty() && fs::exists(localPath));
    // A copy is considered only if overwriting is not forced and the caller allows reuse.
    // Otherwise the routine goes straight to the download, without asking for the date.
    if (!forceOverwrite && dontDownloadIfExistOnTempFilesManager && hasCopy) {
        const auto old = GetFileLastModified(name);
        std::optional<std::string> fresh;
        // The new date is only read here, not stored. Were it stored now and the download then
        // failed, the old bytes would carry the new date and pass as current from then on.
        co_await GetDownloadFileLastModified(
            url, [&fresh](std::optional<std::string> answer) { fresh = answer; }, false);
        // Without a date from the server, as when offline, the copy is used. With one, it must
        // equal the stored text, so a copy that has no stored date is downloaded again as soon as
        // the server names one.
        if (!fresh || fresh == old) {
            Texture texture =
                inCache ? TempFilesManager::Load(name) : TempFilesManager::TextureFromFile(localPath);
            if (!texture) {
                if (showDialog) {
                    HideWindow(true, true);
                }
                done(nullptr);
                co_return;
            }
            done(texture);
            if (showDialog) {
                HideWindow(true, true);
            }
            co_return;
        }
    }
    std::shared_ptr<device::WebRequest> request;
    co_await FetchShowingProgress(url, showDialog, &request);
    if (FetchFailed(request, showDialog, "DownloadTexture2DRoutine", url)) {
        done(nullptr);
        co_return;
    }
    co_await FinishWindowDownload();
    const std::string bytes = request->Body();
    Texture texture = DecodeTexture(name, bytes);
    // Only a picture is kept: bytes that do not decode would count as a good copy later.
    bool written = false;
    if (texture) {
        if (saveDirPath.empty()) {
            // The original bytes are written and not the decoded picture, so the copy is the same
            // as the server's file.
            TempFilesManager::Write(name, bytes);
            written = TempFilesManager::Exists(name);
        } else {
            written = TempFilesManager::WriteToCustomPath(localPath, bytes);
        }
    }
    if (showDialog) {
        HideWindow(true, true);
    }
    // The date is fetched and stored only once the picture is on disk. This takes a second header
    // request, made after the window has closed, and the callback waits until it is answered.
    if (written) {
        co_await GetDownloadFileLastModified(url, {}, true);
    }
    done(texture);
}

void DownloadManager::DownloadSprite(std::string url, std::function<void(Texture)> OnDownloadCompleted,
                                     bool showDialog, bool forceOverwrite) {
    StartRoutine(
        DownloadSpriteRoutine(std::move(url), std::move(OnDownloadCompleted), showDialog, forceOverwrite));
}

Routine DownloadManager::DownloadSpriteRoutine(std::string url,
                                               std::function<void(Texture)> OnDownloadCompleted,
                                               bool showDialog, bool forceOverwrite) {
    auto done = [&OnDownloadCompleted](Texture texture) {
        if (OnDownloadCompleted) {
            OnDownloadCompleted(std::move(texture));
        }
    };
    const std::string name = FileNameOf(url);
    if (showDialog) {
        ShowWindow();
        SetPercentage(0, false);
    }
    if (!IsPlainFileName(name)) {
        if (showDialog) {
            HideWindow(true, true);
        }
        log::Warning("DownloadSpriteRoutine -> Error! | not a plain file name | URL : {}", url);
        done(nullptr);
        co_return;
    }
    // Unlike DownloadTexture2DRoutine, this one asks for no date: a copy with the right name is
    // taken as it is, and only forceOverwrite replaces it.
    if (TempFilesManager::Exists(name) && !forceOverwrite) {
        Texture texture = TempFilesManager::Load(name);
        done(texture);
        if (showDialog) {
            HideWindow(true, true);
        }
        co_return;
    }
    std::shared_ptr<device::WebRequest> request;
    co_await FetchShowingProgress(url, showDialog, &request);
    if (FetchFailed(request, showDialog, "DownloadSpriteRoutine", url)) {
        done(nullptr);
        co_return;
    }
    co_await FinishWindowDownload();
    const std::string bytes = request->Body();
    Texture texture = DecodeTexture(name, bytes);
    // Bytes that are not a picture are left out of the temporary files, since the name check above
    // would accept them on the next call.
    if (texture) {
        TempFilesManager::Write(name, bytes);
    }
    if (showDialog) {
        HideWindow(true, true);
    }
    done(texture);
}

void DownloadManager::DownloadAudioClip(std::string url, std::function<void(AudioClip)> OnDownloadCompleted,
                                        std::string saveDirPath, bool showDialog, bool forceOverwrite,
                                        bool dontDownloadIfExistOnTempFilesManager,
                                        bool writeToTempFilesManagerAfterDownload) {
    StartRoutine(DownloadAudioClipRoutine(
        std::move(url), std::move(OnDownloadCompleted), std::move(saveDirPath), showDialog, forceOverwrite,
        dontDownloadIfExistOnTempFilesManager, writeToTempFilesManagerAfterDownload));
}

Routine DownloadManager::DownloadAudioClipRoutine(std::string url,
                                                  std::function<void(AudioClip)> OnDownloadCompleted,
                                                  std::string saveDirPath, bool showDialog,
                                                  bool forceOverwrite,
                                                  bool dontDownloadIfExistOnTempFilesManager,
                                                  bool writeToTempFilesManagerAfterDownload) {
    auto done = [&OnDownloadCompleted](AudioClip clip) {
        if (OnDownloadCompleted) {
            OnDownloadCompleted(std::move(clip));
        }
    };
    const std::string name = FileNameOf(url);
    if (url.empty() || !IsPlainFileName(name)) {
        done(nullptr);
        co_return;
    }
    std::error_code error;
    fs::create_directories(saveDirPath, error);
    // A folder is required here, as sounds have no fallback to the temporary files. It is created
    // before any request, so an unusable folder costs no network traffic.
    if (error || saveDirPath.empty()) {
        done(nullptr);
        co_return;
    }
    const fs::path filePath = fs::path(saveDirPath) / name;
    const std::string old = GetFileLastModified(name).value_or("");
    std::optional<std::string> answer;
    co_await GetDownloadFileLastModified(url, [&answer](std::optional<std::string> a) { answer = a; }, false);
    // A server that gives no date counts as unchanged: with a stored date "A" and no answer, both
    // sides are "A" and the file is reused.
    const std::string fresh = answer.value_or(old);
    // Two empty dates are equal but prove nothing, so that case downloads. A stored "A" against an
    // answer "B" downloads too. Reuse also needs the caller's consent and a file that is really
    // there.
    if (old == fresh && !(old.empty() && fresh.empty()) && !forceOverwrite &&
        dontDownloadIfExistOnTempFilesManager && fs::exists(filePath)) {
        AudioClip clip;
        // The clip is passed on in the next statement, so this relies on the callback running
        // before the call returns.
        TempFilesManager::LoadAudioClipWithHostWebRequest(filePath,
                                                          [&clip](AudioClip loaded) { clip = loaded; });
        done(clip);
        co_return;
    }
    std::shared_ptr<device::WebRequest> request;
    co_await FetchShowingProgress(url, showDialog, &request);
    if (FetchFailed(request, showDialog, "DownloadAudioClipRoutine", url)) {
        done(nullptr);
        co_return;
    }
    if (showDialog) {
        co_await FinishWindowDownload();
    }
    // The clip carries the bytes as they came, without decoding. It is handed to the caller even
    // if writing the file fails or was not wanted.
    AudioClip clip = std::make_shared<AudioClipData>(AudioClipData{name, request->Body()});
    // The order of the tests matters: the file is written first, and only if that worked and the
    // server gave a date that parses is the date stored.
    if (writeToTempFilesManagerAfterDownload && TempFilesManager::WriteToCustomPath(filePath, clip->bytes) &&
        answer && ParseHttpDate(*answer)) {
        SetFileLastModified(name, *answer);
    }
    if (showDialog) {
        HideWindow(true, true);
    }
    done(clip);
}

Routine DownloadManager::LoadTextureFromPhone(std::string path,
                                              std::function<void(Texture)> onLoadCompleted) {
    Texture texture = TempFilesManager::TextureFromFile(path);
    if (texture) {
        log::Info("LoadTexture from : {}", path);
    } else {
        log::Warning("DownloadManager.LoadTextureFromPhone - cannot load | Path : {}", path);
    }
    if (onLoadCompleted) {
        onLoadCompleted(texture);
    }
    // Nothing in this body waits, so this statement is what makes the function a coroutine that
    // can return a Routine.
    co_return;
}

std::string DownloadManager::GetTextureWritePath() {
    return TempFilesManager::rootPath() + "/imgs";
}

void DownloadManager::SaveTexture2DToPhoneStorage(std::string fileName, const Texture& tex2d,
                                                  bool overwrite) {
    if (!tex2d) {
        log::Warning("DownloadManager.SaveTexture2DToPhoneStorage - tex2d is null. fileName : {}", fileName);
        return;
    }
    // The same ending is added in IsTexture2DExistOnPhoneStorage, so both accept a name with or
    // without it: "room" and "room.jpg" mean the same file.
    if (!text::EndsWith(fileName, ".jpg")) {
        fileName += ".jpg";
    }
    if (!IsPlainFileName(fileName)) {
        log::Warning("DownloadManager.SaveTexture2DToPhoneStorage - not a plain file name. fileName : {}",
                     fileName);
        return;
    }
    const fs::path path = fs::path(GetTextureWritePath()) / fileName;
    // An existing file is kept silently unless overwriting was asked for. The test comes before
    // the encoding, which would be wasted work.
    if (fs::exists(path) && !overwrite) {
        return;
    }
    std::vector<std::byte> png;
    try {
        png = Dev().pictures->EncodePng(tex2d->Id());
    } catch (const std::exception& error) {
        log::Warning("DownloadManager.SaveTexture2DToPhoneStorage - cannot encode | Path : {} | Message : {}",
                     path.string(), error.what());
        return;
    }
    // The length is passed explicitly because picture data contains zero bytes, which would
    // otherwise end the text early.
    const std::string bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!TempFilesManager::WriteToCustomPath(path, bytes)) {
        log::Warning("DownloadManager.SaveTexture2DToPhoneStorage - write failed | Path : {} | Bytes : {}",
                     path.string(), bytes.size());
    }
}

Texture DownloadManager::LoadTexture2DFromPhoneStorage(std::string fileName, std::string extension,
                                                       std::string filePath) {
    if (!text::EndsWith(fileName, extension)) {
        fileName += extension;
    }
    if (!IsPlainFileName(fileName)) {
        return nullptr;
    }
    // An empty filePath means the folder SaveTexture2DToPhoneStorage writes to, so a picture saved
    // there is found by its name alone.
    const fs::path path = fs::path(filePath.empty() ? GetTextureWritePath() : filePath) / fileName;
    if (!fs::exists(path)) {
        log::Info("DownloadManager.LoadTexture2DFromPhoneStorage - the file does not exist | Path : {}",
                  path.string());
        return nullptr;
    }
    return TempFilesManager::TextureFromFile(path);
}

bool DownloadManager::IsTexture2DExistOnPhoneStorage(std::string fileName) {
    if (!text::EndsWith(fileName, ".jpg")) {
        fileName += ".jpg";
    }
    // The name is checked before the disk is touched, so a name with a path in it simply counts as
    // not existing.
    return IsPlainFileName(fileName) && fs::exists(fs::path(GetTextureWritePath()) / fileName);
}

// ---- Files, texts and catalogues.

void DownloadManager::DownloadFile(std::string url, std::function<void(bool)> onDownloadCompleted,
                                   std::string writePath) {
    StartRoutine(DownloadFileRoutine(std::move(url), std::move(onDownloadCompleted), std::move(writePath)));
}

// The callback hears whether a new file was written, not whether one is present: false covers
// failures as well as a copy that is already current.
Routine DownloadManager::DownloadFileRoutine(std::string url, std::function<void(bool)> onDownloadCompleted,
                                             std::string writePath) {
    auto done = [&onDownloadCompleted](bool written) {
        if (onDownloadCompleted) {
            onDownloadCompleted(written);
        }
    };
    const std::string name = FileNameOf(url);
    if (!IsPlainFileName(name)) {
        log::Warning("DownloadFileRoutine -> Error! | not a plain file name | URL : {}", url);
        done(false);
        co_return;
    }
    const auto old = GetFileLastModified(name);
    std::optional<std::string> fresh;
    co_await GetDownloadFileLastModified(
        url, [&fresh](std::optional<std::string> answer) { fresh = answer; }, false);
    // This routine needs a date to work with. If the server cannot be reached or names none,
    // nothing is downloaded and an existing copy stays as it is.
    if (!fresh || fresh->empty()) {
        done(false);
        co_return;
    }
    const fs::path folder =
        writePath.empty() ? fs::path(TempFilesManager::TempFilesPath()) : fs::path(writePath);
    std::error_code error;
    // The form with an error code does not throw, so a folder that cannot be created does not
    // break off the routine here.
    fs::create_directories(folder, error);
    const fs::path path = folder / name;
    // Equal dates alone are not enough: the file may have been deleted since its date was stored,
    // and then it has to be fetched again.
    if (fs::exists(path) && old == fresh) {
        done(false);
        co_return;
    }
    device::WebRequestOptions options;
    options.url = url;
    // The body arrives under this name only once it is whole; a failure leaves the old copy.
    options.downloadTo = path;
    auto request = StartRequest(std::move(options));
    if (!request) {
        done(false);
        co_return;
    }
    co_await Until([request] { return request->IsDone(); });
    const bool ok = !request->Failed();
    // Stored only after the whole file has arrived, so a failed attempt leaves the old date beside
    // the old copy and the next call tries again.
    if (ok && ParseHttpDate(*fresh)) {
        SetFileLastModified(name, *fresh);
    }
    if (!ok) {
        log::Warning("DownloadFileRoutine -> Error! | URL : {} | Message : {}", url, request->Error());
    }
    done(ok);
}

Routine DownloadManager::DownloadTextFile(std::string url,
                                          std::function<void(std::optional<std::string>)> onCompleted) {
    auto request = Get(url);
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    // Stays without a value on failure, which lets the callback tell a failed request from a file
    // that is really empty.
    std::optional<std::string> body;
    if (RequestFailed(request)) {
        log::Warning("DownloadTextFile -> Error! | URL : {} | Message : {}", url, RequestError(request));
    } else {
        body = request->Body();
    }
    if (onCompleted) {
        onCompleted(body);
    }
}

void DownloadManager::DownloadAppSettings(std::function<void(std::optional<AppSettings>)> onDownloaded) {
    StartRoutine(DownloadAppSettingsRoutine(std::move(onDownloaded)));
}

Routine DownloadManager::DownloadAppSettingsRoutine(
    std::function<void(std::optional<AppSettings>)> onDownloaded) {
    auto request = Get(S3::AppSettings());
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    std::optional<AppSettings> settings;
    if (!RequestFailed(request)) {
        // The body comes from the server and may not fit the record. The parser's exception is
        // caught here, so the callback still runs, with no settings.
        try {
            settings = FromJsonText<AppSettings>(request->Body());
        } catch (const std::exception& error) {
            log::Warning("DownloadAppSettingsRoutine -> not a settings record | Message : {}", error.what());
        }
    }
    if (onDownloaded) {
        onDownloaded(settings);
    }
}

}  // namespace lark::content
