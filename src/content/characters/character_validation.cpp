/*
 * Finds out which files of a character are missing on the device, adds up their download size and
 * fetches them. The validator builds the list of missing files in its constructor; the size
 * operation and the downloader both work from such a list. The downloader runs as a coroutine that
 * takes the files one after another and the two speech archives together at the end. Each single
 * download reports its result first and then sets a shared flag, on which the coroutine waits.
 */
#include "content/characters/character_validation.h"

#include "content/characters/character_downloads.h"

#include <fmt/format.h>

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_settings.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/log.h"

namespace lark::content {
namespace {

using Entry = CharacterAsset::AssetDataInfo;
using S3::Address;

// Name of the background that counts as present without a stored picture.
constexpr const char* kBuiltInBackground = "all_f_bg_basic";

// A settings read that throws is taken as no name, which selects the first-run branches below.
bool UserNameStored() {
    try {
        return !foundation::SaveData::UserSettings::UserName().empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Decides by kind of file where to look: bundles in the cache or inside the application, speech
// data with the speech engine, backgrounds in the picture store. An address of a kind not handled
// here counts as missing.
bool IsPresent(const CharacterAsset& character, const Entry& entry) {
    const std::string name = FileNameWithoutExtension(entry.url);
    switch (entry.adress) {
        case Address::Live2D:
        case Address::VoiceData:
        case Address::ScriptData:
            return AssetBundleManager::IsBundleCached(name) ||
                   AssetBundleManager::IsBundleExistOnStreamingAssetsFolder(name);
        case Address::TTS_Voice:
        case Address::TTS_Dictionary:
            return neighbour::IsTTSDataExist(name);
        case Address::Haikei: {
            const HaikeiInfo chosen = neighbour::CurrentHaikeiInfo(character.characterID);
            // A background recorded for the character takes precedence: its picture is looked for,
            // whatever default address the entry carries.
            if (chosen != HaikeiInfo::Failed()) {
                return DownloadManager::IsTexture2DExistOnPhoneStorage(chosen.bundleID());
            }
            return name == kBuiltInBackground ||
                   DownloadManager::IsTexture2DExistOnPhoneStorage(FileNameOf(entry.url));
        }
    }
    return false;
}

}  // namespace

// ---- Size.

CharacterAssetDownloadSizeAsyncOperation::CharacterAssetDownloadSizeAsyncOperation(
    const std::vector<Entry>& entries, std::function<void(Result)> onProcessCompleted)
    : state_(std::make_shared<State>()) {
    // The count covers all the requests before the first one starts, so an answer inside the call
    // cannot end the operation early.
    state_->remaining = static_cast<int>(entries.size());
    // An empty list succeeds with size 0, and its callback runs before the constructor returns.
    if (entries.empty()) {
        if (onProcessCompleted) {
            onProcessCompleted({true, 0});
        }
        return;
    }
    for (const Entry& entry : entries) {
        DownloadManager::Instance().GetDownloadFileSize(
            entry.url, [state = state_, onProcessCompleted](std::int64_t size) {
                // A negative size stands for a failed query; one of them makes the whole result
                // unsuccessful.
                if (size < 0) {
                    state->isSuccessful = false;
                }
                state->totalSize += size;
                // With three files the count goes 3, 2, 1, 0 and the third answer delivers the
                // result, whichever file it belongs to.
                if (--state->remaining == 0 && onProcessCompleted) {
                    onProcessCompleted({state->isSuccessful, state->totalSize});
                }
            });
    }
}

// ---- Validation.

CharacterSelection_CharacterAssetValidator::CharacterSelection_CharacterAssetValidator(
    CharacterAsset characterAsset)
    : characterAsset_(std::move(characterAsset)) {
    std::vector<Entry> entries = characterAsset_.AllAssetsURL();
    // Adds the voice bundle of the character's first matching voice set; the break keeps further
    // sets of this type out. Without item data the list stays as it is.
    if (const auto sets = ItemCatalog::GetAllItemDataByType<VoiceSet>()) {
        for (const auto& set : *sets) {
            if (set->characterID == characterAsset_.characterID &&
                set->ItemType() == ItemMaster::ItemType::Getsugaku) {
                entries.push_back({S3::GetVoiceData(set->bundleName, set->characterID), Address::VoiceData});
                break;
            }
        }
    }
    // The speech-data download needs the voice archive's address to fetch the dictionary, so a
    // missing dictionary keeps the voice entry too.
    const auto isSpeech = [](const Entry& entry) {
        return entry.adress == Address::TTS_Voice || entry.adress == Address::TTS_Dictionary;
    };
    // This takes a pass of its own, because the voice entry may stand before the dictionary in the
    // list and would be judged too early.
    bool dictionaryMissing = false;
    for (const Entry& entry : entries) {
        if (entry.adress == Address::TTS_Dictionary && !IsPresent(characterAsset_, entry)) {
            dictionaryMissing = true;
        }
    }
    for (const Entry& entry : entries) {
        // A missing dictionary keeps both speech entries even if the voice is there; a missing
        // voice with the dictionary in place keeps just the voice.
        if ((dictionaryMissing && isSpeech(entry)) || !IsPresent(characterAsset_, entry)) {
            downloadAssetList_.push_back(entry);
        }
    }
    if (downloadAssetList_.empty()) {
        log::Info("ダウンロードできるバンドルがありません！");
    }
}

// The validator must be owned by a shared_ptr. The callback holds it until the sizes are in, while
// the operation is a temporary that ends with this statement. Listeners have to be added
// beforehand, as an empty list raises the event within the call.
void CharacterSelection_CharacterAssetValidator::StartGetAssetsContentLength() {
    auto self = shared_from_this();
    CharacterAssetDownloadSizeAsyncOperation(downloadAssetList_,
                                             [self](CharacterAssetDownloadSizeAsyncOperation::Result result) {
                                                 self->OnGetAssetsContentLengthProcessCompleted.Raise(result);
                                             });
}

// ---- Download.

std::string CharacterSelection_CharacterAssetDownloader::DownloadResult::ToString() const {
    return fmt::format("isDownloadSuccess : {0} | {1}", isDownloadSuccess, assetDataInfo.ToString());
}

CharacterSelection_CharacterAssetDownloader::CharacterSelection_CharacterAssetDownloader(
    std::optional<SelectionScreen> characterSelection, std::vector<Entry> assetList)
    : characterSelection_(std::move(characterSelection)), assetList_(std::move(assetList)) {}

void CharacterSelection_CharacterAssetDownloader::Execute() {
    // The routine is given its own shared pointer, so the downloader lives as long as the routine
    // does.
    DownloadManager::Instance().StartRoutine(Run(shared_from_this()));
}

void CharacterSelection_CharacterAssetDownloader::Retry() {
    log::Info("Retry");
    // Old results go first, since the run starts again from the top of the list and would
    // otherwise report files twice, along with the earlier failure.
    downloadResults_.clear();
    Execute();
}

void CharacterSelection_CharacterAssetDownloader::CancelDownload() {
    log::Info("Cancel");
    // Dropping the listeners means nobody hears of a cancelled download. Without a selection
    // screen, as in the closet's flow, this is all that happens.
    OnDownloadCompletedEvent.Clear();
    if (UserNameStored() && characterSelection_ && characterSelection_->reopen) {
        characterSelection_->reopen();
    }
}

void CharacterSelection_CharacterAssetDownloader::OnDownloadeCompleted(const DownloadResult& result) {
    downloadResults_.push_back(result);
    // Holds the latest result, not a sum of them; Run reads it after each file.
    isDownloadSuccess_ = result.isDownloadSuccess;
    DownloadManager& service = DownloadManager::Instance();
    if (result.isDownloadSuccess) {
        service.ShowWindow(false);
        service.SetPercentage(0, true);
        return;
    }
    log::Warning("Download Faild");
    service.HideWindow(false, true);
    auto self = shared_from_this();
    // The dialog's callbacks hold the downloader, so it is still there for a retry after its
    // routine has ended.
    ErrorBandleDownload::Instance().Open([self] { self->CancelDownload(); }, [self] { self->Retry(); });
    if (!UserNameStored() && characterSelection_ && characterSelection_->openFirstRun) {
        characterSelection_->openFirstRun();
    }
}

Routine CharacterSelection_CharacterAssetDownloader::Run(
    std::shared_ptr<CharacterSelection_CharacterAssetDownloader> self) {
    std::optional<Entry> voice;
    std::optional<Entry> dictionary;
    DownloadManager& service = DownloadManager::Instance();
    service.ShowWindow(false);
    service.SetPercentage(0, true);
    // Set back here because a retry comes in with the failure of the previous run.
    self->isDownloadSuccess_ = true;
    // Speech entries are put aside, whatever their place in the list, and the other files are
    // fetched one at a time.
    for (const Entry& entry : self->assetList_) {
        if (entry.adress == Address::TTS_Voice) {
            voice = entry;
            continue;
        }
        if (entry.adress == Address::TTS_Dictionary) {
            dictionary = entry;
            continue;
        }
        const auto deliver = [self](const DownloadResult& result) { self->OnDownloadeCompleted(result); };
        if (entry.adress == Address::Haikei) {
            // The operation is a local of the coroutine and outlasts the wait, so the lambda may
            // refer to it.
            CharacterAssetDownloadHaikeiAsyncOperation operation(entry, deliver);
            co_await While([&operation] { return operation.keepWaiting(); });
        } else {
            CharacterAssetDownloadAssetBundleAsyncOperation operation(entry, deliver);
            co_await While([&operation] { return operation.keepWaiting(); });
        }
        // Stops at the first failed file without raising the completion event; the error dialog
        // has been opened by then.
        if (!self->isDownloadSuccess_) {
            co_return;
        }
    }
    // The speech data: also when only the dictionary is missing.
    if (voice || dictionary) {
        // If the dictionary is not in the list, a flag constant goes in place of its address.
        const Entry dic = dictionary.value_or(Entry{kTtsDicIsFileExistFlag, Address::TTS_Dictionary});
        const Entry vox = voice.value_or(Entry{"", Address::TTS_Voice});
        CharacterAssetDownloadTTSDataAsyncOperation operation(
            dic, vox, [self](const DownloadResult& result) { self->OnDownloadeCompleted(result); });
        co_await While([&operation] { return operation.keepWaiting(); });
    }
    service.HideWindow(false, true);
    // A failed speech download gets here too, so listeners must look at the single results and not
    // take the event as success.
    self->OnDownloadCompletedEvent.Raise(self->downloadResults_);
    // After a failure the listeners stay, so that a retry can still reach them.
    if (self->isDownloadSuccess_) {
        self->OnDownloadCompletedEvent.Clear();
    }
}

// ---- Single downloads.

CharacterAssetDownloadAssetBundleAsyncOperation::CharacterAssetDownloadAssetBundleAsyncOperation(
    Entry assetDataInfo, CharacterDownloadResultCallback resultCallback) {
    // Works in two steps: the bundle's record is fetched first, and the bundle itself is then
    // downloaded from that record.
    DownloadManager::Instance().DownloadAssetBundleInfo(
        assetDataInfo.url, [entry = assetDataInfo, resultCallback = std::move(resultCallback),
                            done = isDownloadProcessDone_](const AssetBundleInfo& record) {
            // Common end for all outcomes. The result goes out before the flag is set, because Run
            // checks the outcome as soon as its wait ends.
            auto give = [resultCallback, entry, done](bool ok) {
                if (resultCallback) {
                    resultCallback({entry, ok});
                }
                *done = true;
            };
            // An empty record ends the operation as failed, without a bundle download.
            if (record.IsEmpty()) {
                give(false);
                return;
            }
            DownloadManager::Instance().DownloadAssetBundle(
                record,
                [give, name = record.bundleName](const DownloadAssetBundleCallback& result) {
                    if (result.isSuccessful) {
                        // Only the cached copy is wanted here.
                        AssetBundleManager::Unload(name, true, true);
                    }
                    give(result.isSuccessful);
                },
                true, false);
        });
}

// The download counts as successful when a picture arrives; a null picture is the failure.
CharacterAssetDownloadHaikeiAsyncOperation::CharacterAssetDownloadHaikeiAsyncOperation(
    Entry assetDataInfo, CharacterDownloadResultCallback resultCallback) {
    DownloadManager::Instance().DownloadTexture2D(
        assetDataInfo.url,
        [entry = assetDataInfo, resultCallback = std::move(resultCallback),
         done = isDownloadProcessDone_](Texture picture) {
            if (resultCallback) {
                resultCallback({entry, picture != nullptr});
            }
            if (picture) {
                // Stored under the file name taken from the address, the same name IsPresent looks
                // for. The flag is set after this, so the waiting routine does not go on before
                // the store call is made.
                DownloadManager::SaveTexture2DToPhoneStorage(FileNameOf(entry.url), picture, false);
            }
            *done = true;
        },
        false, false, false, false, "");
}

// The two archives come as one download with one answer, which is handed on as two results with
// the same outcome, so each entry of the list gets its own.
CharacterAssetDownloadTTSDataAsyncOperation::CharacterAssetDownloadTTSDataAsyncOperation(
    Entry ttsDictionaryURL, Entry ttsVoiceURL, CharacterDownloadResultCallback resultCallback) {
    neighbour::DownloadSpeechData(
        ttsDictionaryURL.url, ttsVoiceURL.url,
        [dic = ttsDictionaryURL, vox = ttsVoiceURL, resultCallback = std::move(resultCallback),
         done = isDownloadProcessDone_](bool ok) {
            if (resultCallback) {
                resultCallback({dic, ok});
                resultCallback({vox, ok});
            }
            *done = true;
        });
}

}  // namespace lark::content
