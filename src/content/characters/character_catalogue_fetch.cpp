/*
 * Fetches the list of characters, either for a caller's callback or as a refresh of the stored
 * copy, and then the voice, portrait and icon files its entries point to. The refresh compares the
 * server's last-modified answer with the one kept in the preferences, downloads the list when they
 * differ and otherwise works from the stored list. The routines suspend on a request or on a
 * shared counter and go on once it is done.
 */
#include <memory>

#include "content/characters/character_asset.h"
#include "content/characters/character_downloads.h"
#include "content/content_device.h"
#include "content/download/app_settings.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "content/s3.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/device/web.h"

namespace lark::content {

// The counter is set to three per character before the first request goes out: two characters give
// 6, an empty list gives 0 and so counts as finished at once.
CharacterAssetDownloadMetafilesAsyncOperation::CharacterAssetDownloadMetafilesAsyncOperation(
    const CharacterAssetList& list)
    : remaining_(std::make_shared<int>(static_cast<int>(3 * list.CharacterList.size()))) {
    DownloadManager& service = DownloadManager::Instance();
    // The success flag is ignored, so a failed file counts down like a good one and cannot hold up
    // the waiting routine. The lambda owns a share of the counter and may run after the operation
    // is gone.
    auto countDown = [remaining = remaining_](bool) { --*remaining; };
    for (const CharacterAsset& character : list.CharacterList) {
        service.DownloadFile(character.OnSelectAudioUrl(), countDown, TempFilesManager::SoundsPath());
        service.DownloadFile(character.DefaultLive2DModelImageURL(), countDown, TempFilesManager::ImgsPath());
        service.DownloadFile(character.IconImageURL(), countDown, TempFilesManager::ImgsPath());
    }
}

void DownloadManager::DownloadCharacterMaster(
    std::function<void(std::optional<CharacterAssetList>)> onFinished) {
    StartRoutine(DownloadCharacterMasterRoutine(std::move(onFinished)));
}

Routine DownloadManager::DownloadCharacterMasterRoutine(
    std::function<void(std::optional<CharacterAssetList>)> onFinished) {
    std::shared_ptr<device::WebRequest> request;
    try {
        request = ContentGet(S3::CharacterMaster());
    } catch (const std::exception&) {
        // A request that throws becomes a null one, so the code below still reaches the callback,
        // with an empty optional.
        request = nullptr;
    }
    if (request) {
        co_await Until([request] { return request->IsDone(); });
    }
    std::optional<CharacterAssetList> list;
    if (request && !request->Failed()) {
        list = CharacterAssetList::Parse(request->Body());
    }
    if (onFinished) {
        onFinished(list);
    }
}

Routine DownloadManager::DownloadAndGetCharacterAssetList(std::function<void()> onComleted) {
    const std::string url = S3::CharacterMaster();
    const std::string old = Prefs().GetString(CHARACTER_ASSET_LIST_LAST_MODIFIED_KEY);
    std::optional<std::string> fresh;
    // The answer is written by reference into a local of this coroutine, whose frame stays in
    // place while it is suspended here.
    co_await GetDownloadFileLastModified(url,
                                         [&fresh](std::optional<std::string> answer) { fresh = answer; });
    std::optional<CharacterAssetList> taken;
    // No answer about the date counts as a change, so the list is fetched then too. Equal dates
    // skip the download and leave taken empty.
    if (!fresh || *fresh != old) {
        std::shared_ptr<device::WebRequest> request;
        try {
            request = ContentGet(url);
        } catch (const std::exception&) {
            request = nullptr;
        }
        if (request) {
            co_await Until([request] { return request->IsDone(); });
        }
        if (request && !request->Failed()) {
            // A body that is not a catalogue never replaces the stored one.
            if (auto list = CharacterAssetList::Parse(request->Body());
                list && !list->CharacterList.empty()) {
                // Without a date the old one stays stored, and the next call compares against
                // that.
                if (fresh) {
                    Prefs().SetString(CHARACTER_ASSET_LIST_LAST_MODIFIED_KEY, *fresh);
                }
                CharacterAssetList::Save(*list);
                taken = std::move(list);
            } else {
                log::Warning(
                    "DownloadAndGetCharacterAssetList - the catalogue does not read; keeping the stored "
                    "one.");
            }
        }
    }
    // Reached with nothing taken when the dates match, the request fails or the body does not
    // read.
    if (!taken) {
        taken = CharacterAssetList::Load();
    }
    CharacterAssetDownloadMetafilesAsyncOperation metafiles(*taken);
    co_await While([&metafiles] { return metafiles.keepWaiting(); });
    if (onComleted) {
        onComleted();
    }
}

}  // namespace lark::content
